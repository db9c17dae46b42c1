// tvx and a Terravex on one map: every tvx command that writes a map (import, index, shrink
// into one of its files, render of its painted picture) refuses while a Terravex shows that
// map, names the process, and leaves the map as it was; other maps of the folder are free.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mapdata/maplock.h"
#include "tests/support/record_bytes.h"
#include "tests/support/tempdir.h"
#include "tests/tools/program.h"

namespace {

const std::string kProj = "+proj=tmerc +lon_0=10 +lat_0=50 +datum=WGS84 +units=m";

std::string Streets() {
    std::vector<std::string> features;
    for (int r = 0; r < 3; ++r) {
        std::vector<std::pair<double, double>> pts;
        for (int i = 0; i < 10; ++i)
            pts.push_back({10 + i * 9.0 / 71696.0, 50 + (r * 50.0) / 111229.0});
        features.push_back(LineFeature("Street " + std::to_string(r), pts));
    }
    return FeatureCollection(features);
}

std::vector<std::string> Import(const std::string& code) {
    return {"import",          code,      "--proj", kProj,        "--scale", "1", "--roads",
            "streets.geojson", "--label", "name",   "--overwrite"};
}

TEST(OpenMap, TvxRefusesToWriteAMapThatTerravexShows) {
    TempDir dir;
    const std::string folder = dir.path().string();
    WriteText(dir.File("streets.geojson"), Streets());
    ASSERT_EQ(RunProgram(TVX_PROGRAM, Import("tt"), folder).status, 0);
    ASSERT_EQ(RunProgram(TVX_PROGRAM, Import("uu"), folder).status, 0);
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        if (e.path().filename().string().starts_with("tt"))
            before.emplace_back(e.path().filename().string(), ReadText(e.path().string()));
    }

    // This test process stands for the Terravex that shows map tt.
    std::optional<mapdata::MapLock> shown = mapdata::MapLock::Take(folder, "tt");
    ASSERT_EQ(shown->hold(), mapdata::MapHold::Writer);
    const std::string open =
        "map tt is open in Terravex, process " + std::to_string(::getpid()) + "\n";
    struct Case {
        const char* what;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"import", Import("tt")},
        {"index", {"index", "tt"}},
        {"shrink", {"shrink", "uu0.fil", "tt1.fil", "--by", "2"}},
        {"render", {"render", "tt", "--out", "ttmap.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = RunProgram(TVX_PROGRAM, c.words, folder);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.err, "tvx " + std::string(c.what) + ": " + open);
    }
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(ReadText(dir.File(name)), bytes) << name;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "tt1.fil"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ttmap.bmp"));
    // Another map of the folder is free, and so is this one once it is no longer shown.
    EXPECT_EQ(RunProgram(TVX_PROGRAM, Import("uu"), folder).status, 0);
    shown.reset();
    EXPECT_EQ(RunProgram(TVX_PROGRAM, Import("tt"), folder).status, 0);
}

}  // namespace
