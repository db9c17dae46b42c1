#pragma once
// Helpers for the tvx tests: fixture files and running a command in-process.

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
