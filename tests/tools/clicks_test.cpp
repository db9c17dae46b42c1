// A click anywhere on a drawn road names it: real sources imported as the sample maps are,
// then a click at every 5 % of every drawn segment, tried with the road window's own hit rule
// at zoom 1 and 5 and at the least zoom tvx import reports for the road.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "mapdata/record.h"
#include "tests/support/tempdir.h"
#include "tests/tools/toolsupport.h"
#include "tools/common/recordin.h"
#include "tools/gis/import/clickreach.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data/sources";

// The road window's test: the click on pixel (sx, sy) with no scrolling is the world point
// ((sx + 0) x z, (sy + 0) x z) in 16 bits, and a road point counts from 2z left of and above it
// to just under 2z right of and below it.
bool ClickNames(const tvx::OutRecord& road, int sx, int sy, int z) {
    const auto px = static_cast<std::int16_t>(sx * z);
    const auto py = static_cast<std::int16_t>(sy * z);
    const int h = 2 * z;
    for (const mapdata::WorldPoint& p : road.points) {
        if (px - h <= p.x && p.x < px + h && py - h <= p.y && p.y < py + h)
            return true;
    }
    return false;
}

// The clicks at every 5 % of every drawn segment of the road that do not name it at zoom z.
std::vector<std::string> Misses(const tvx::OutRecord& road, int z) {
    std::vector<std::string> misses;
    for (const auto& [first, end] : tvx::PiecesOf(road)) {
        for (std::size_t i = first + 1; i < end; ++i) {
            const mapdata::WorldPoint a = road.points[i - 1];
            const mapdata::WorldPoint b = road.points[i];
            for (int step = 0; step <= 20; ++step) {
                const double f = step / 20.0;
                // The pixel under the point of the drawn segment, at zoom z.
                const int sx = static_cast<int>(a.x + (b.x - a.x) * f) / z;
                const int sy = static_cast<int>(a.y + (b.y - a.y) * f) / z;
                if (!ClickNames(road, sx, sy, z)) {
                    misses.push_back(road.name + " " + std::to_string(step * 5) + " % from (" +
                                     std::to_string(a.x) + "," + std::to_string(a.y) + ") to (" +
                                     std::to_string(b.x) + "," + std::to_string(b.y) + ")");
                }
            }
        }
    }
    return misses;
}

// The least zoom tvx reports for the road: its pieces' least zoom.
int ReportedZoom(const tvx::OutRecord& road) {
    int zoom = 1;
    for (const auto& [first, end] : tvx::PiecesOf(road)) {
        const int z =
            tvx::gis::import::LeastClickZoom(std::span(road.points).subspan(first, end - first));
        if (z == 0)
            return 0;
        zoom = std::max(zoom, z);
    }
    return zoom;
}

// Imports the road layer and checks every click; returns the import's summary.
std::string ImportAndClick(const std::vector<std::string>& options, bool one_record_a_name) {
    TempDir dir;
    std::vector<std::string> words{"ck", "--dir", dir.path().string()};
    words.insert(words.end(), options.begin(), options.end());
    const CommandRun run = RunTool(tvx::RunImport, words);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string error;
    const auto roads =
        tvx::ReadRecordFileWhole(dir.File("ck0.fil"), mapdata::RecordType::MultiPoint, error);
    EXPECT_TRUE(roads && !roads->empty()) << error;
    if (!roads)
        return run.out;
    std::map<int, std::size_t> reported;  // roads by their least zoom
    for (const tvx::OutRecord& road : *roads) {
        const int zoom = ReportedZoom(road);
        ++reported[zoom];
        if (zoom == 0)
            continue;
        // From the zoom reported for it up, every click names it.
        for (int z : {1, zoom, 5}) {
            if (z < zoom)
                continue;
            const auto misses = Misses(road, z);
            EXPECT_TRUE(misses.empty())
                << "zoom " << z << ": " << misses.size() << " misses, " << misses.front();
        }
    }
    // The summary says what was measured: at every zoom, or how many roads from which zoom.
    std::map<int, std::size_t> said;
    if (run.out.find("names it at every zoom") != std::string::npos) {
        said[1] = roads->size();
    } else {
        const std::regex from("from zoom ([1-5]) on ([0-9]+)");
        for (std::sregex_iterator m(run.out.begin(), run.out.end(), from), e; m != e; ++m)
            said[std::stoi((*m)[1])] = std::stoul((*m)[2]);
        const std::regex none("at no zoom on ([0-9]+)");
        if (std::smatch m; std::regex_search(run.out, m, none))
            said[0] = std::stoul(m[1]);
    }
    if (one_record_a_name) {
        EXPECT_EQ(said, reported) << run.out;
    } else {
        // Records split from one line share its zoom; "at every zoom" holds for each.
        EXPECT_EQ(reported.size(), said.size()) << run.out;
    }
    return run.out;
}

TEST(Clicks, EveryDrawnStreetOfWestOaklandNamesItselfFromTheZoomTvxReports) {
    // The streets of the sample map oak, as scripts/make-sample-maps.sh imports them: a foot a
    // world unit, one record a street, at most 199 points each: the long ones hold too few for
    // a click at zoom 1 everywhere, and tvx says which.
    const std::string out = ImportAndClick(
        {"--unit", "100 feet", "--scale", "100", "--fit=-122.30258,37.80615,-122.29825,37.80914",
         "--proj", "+proj=tmerc +lat_0=37.8076 +lon_0=-122.3004 +k=1 +datum=WGS84 +units=m",
         "--roads", (kSources / "west-oakland.osm").string(), "--layer", "lines", "--where",
         "highway IS NOT NULL AND name IS NOT NULL", "--label", "name", "--join-gap", "200"},
        true);
    EXPECT_NE(out.find("a record holds too few points for more"), std::string::npos) << out;
}

TEST(Clicks, EveryStateLineOfTheUnitedStatesNamesItselfAtEveryZoom) {
    // usc's state lines, a mile a world unit: split into records of their own, the road file
    // has room for a point every few miles.
    const std::string out = ImportAndClick(
        {"--unit", "100 miles", "--scale", "100", "--proj",
         "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=37.5 +lon_0=-96 +datum=WGS84 +units=m",
         "--roads", (kSources / "states-10m.json").string(), "--layer", "states", "--where",
         "id NOT IN ('02','15','60','66','69','72','78')", "--boundaries", "--split-names",
         "--label", "name"},
        false);
    EXPECT_NE(out.find("names it at every zoom"), std::string::npos) << out;
}

TEST(Clicks, EveryStreetOfAGermanTownNamesItselfAtEveryZoom) {
    const std::string out = ImportAndClick(GermanTownRoadOptions(), true);
    EXPECT_NE(out.find("names it at every zoom"), std::string::npos) << out;
}

TEST(Clicks, TheEndsOfASegmentAnswerEveryClickOnIt) {
    // At zoom 1 a point answers clicks from 1 left of it to 2 right of it (and so on the other
    // axis): a step of 4 along an axis or down and right leaves no gap; up and right, where the
    // squares of its ends lie apart, a step of 3 does, and a step of 2 does not.
    struct Case {
        mapdata::WorldPoint a, b;
        int zoom;
        bool answers;
    } cases[] = {
        {{100, 100}, {104, 100}, 1, true}, {{100, 100}, {105, 100}, 1, false},
        {{100, 100}, {100, 104}, 1, true}, {{100, 100}, {104, 96}, 1, false},
        {{100, 100}, {103, 97}, 1, false}, {{100, 100}, {102, 98}, 1, true},
        {{100, 100}, {103, 103}, 1, true}, {{100, 100}, {104, 104}, 1, true},
        {{100, 100}, {120, 100}, 5, true}, {{100, 100}, {141, 100}, 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tvx::gis::import::ClickFindsEnds(c.a, c.b, c.zoom), c.answers)
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y << " at zoom " << c.zoom;
        EXPECT_EQ(tvx::gis::import::ClickFindsEnds(c.b, c.a, c.zoom), c.answers) << "turned round";
    }
    // Points added for zoom 1 answer there and at every zoom above.
    const std::vector<mapdata::WorldPoint> line{{10, 10}, {300, 220}, {40, 500}};
    const auto dense = tvx::gis::import::AddPointsForClicks(line, 1);
    EXPECT_EQ(tvx::gis::import::LeastClickZoom(dense), 1);
    EXPECT_EQ(tvx::gis::import::LeastClickZoom(line), 0);
}

}  // namespace
