#pragma once
// Helpers for the tvx tests: fixture files and running a command in-process.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/commands.h"

struct CommandRun {
    int status = 0;
    std::string out;
    std::string err;
};

inline CommandRun RunTool(int (*command)(tvx::Args, std::ostream&, std::ostream&),
                          const std::vector<std::string>& words) {
    std::vector<std::string_view> views(words.begin(), words.end());
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run;
    run.status = command(tvx::Args(views), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The German town fixture: a few streets of a small town, OpenStreetMap (ODbL).
inline std::string GermanTownSource() {
    return (std::filesystem::path(TERRAVEX_FIXTURES) / "osm" / "town-10.068-48.135.osm").string();
}
// Its map options as "Making maps" gives them: its named streets as the road file, at 100 world
// units to 100 feet.
inline std::vector<std::string> GermanTownRoadOptions() {
    const std::string osm = GermanTownSource();
    return {"--unit",  "100 feet", "--scale",
            "100",     "--proj",   "+proj=tmerc +lat_0=48.136 +lon_0=10.0695 +datum=WGS84",
            "--roads", osm,        "--layer",
            "lines",   "--where",  "highway IS NOT NULL AND name IS NOT NULL",
            "--label", "name"};
}
// tvx import of that town as map `gt`, "Town", into `dir`.
inline CommandRun ImportGermanTown(const std::string& dir) {
    std::vector<std::string> words = {"gt", "--dir", dir, "--name", "Town"};
    const std::vector<std::string> options = GermanTownRoadOptions();
    words.insert(words.end(), options.begin(), options.end());
    return RunTool(tvx::RunImport, words);
}

inline void WriteText(const std::string& path, std::string_view text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A GeoJSON feature collection of the given features (each a JSON object text).
inline std::string FeatureCollection(const std::vector<std::string>& features) {
    std::string s = R"({"type":"FeatureCollection","features":[)";
    for (std::size_t i = 0; i < features.size(); ++i) {
        if (i > 0)
            s += ",";
        s += features[i];
    }
    return s + "]}";
}

inline std::string LineFeature(const std::string& name,
                               const std::vector<std::pair<double, double>>& pts) {
    std::ostringstream s;
    s.precision(12);
    s << R"({"type":"Feature","properties":{"name":")" << name
      << R"("},"geometry":{"type":"LineString","coordinates":[)";
    for (std::size_t i = 0; i < pts.size(); ++i) {
        s << (i ? "," : "") << "[" << pts[i].first << "," << pts[i].second << "]";
    }
    s << "]}}";
    return s.str();
}
