// A click anywhere on a drawn road names it, in the program: the road window's own hit test
// over the map-point table of real imports, clicked at every 5 % of every drawn segment at
// zoom 1 and 5, as a user clicks the pixel under the road.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "databases/queryscan.h"
#include "mapdata/mappoints.h"
#include "mapdata/record.h"
#include "mapview/roadpick.h"
#include "tests/support/tempdir.h"
#include "tests/tools/toolsupport.h"

namespace {

const std::filesystem::path kSource = TERRAVEX_SOURCE_DIR;

// The pixel under a world coordinate at zoom z, with no scrolling.
int PixelOf(int world, int z) {
    return world >= 0 ? world / z : -((-world + z - 1) / z);
}

// The clicks at every 5 % of every drawn segment of the road file at `path` that do not name
// the segment's road at zoom z, described; `clicks` counts the clicks made.
std::vector<std::string> Misses(const std::string& path, int z, std::size_t& clicks) {
    std::vector<mapdata::MapPoint> table;
    EXPECT_EQ(mapdata::LoadRoadFile(path, table), mapdata::RoadLoad::Loaded) << path;
    const databases::query::RecordScan scan =
        databases::query::ScanRecordFile(path, mapdata::RecordType::MultiPoint);
    std::map<std::uint32_t, std::string> names;
    for (const databases::query::ListedRecord& r : scan.records)
        names[r.offset] = r.name;
    std::vector<std::string> misses;
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i].tag != 'L')
            continue;  // the step to a move is not drawn
        const mapdata::WorldPoint a = table[i - 1].point;
        const mapdata::WorldPoint b = table[i].point;
        const std::string& name = names[table[i].record];
        for (int step = 0; step <= 20; ++step) {
            const double f = step / 20.0;
            const int sx = PixelOf(static_cast<int>(a.x + (b.x - a.x) * f), z);
            const int sy = PixelOf(static_cast<int>(a.y + (b.y - a.y) * f), z);
            // The road window's world point of the clicked pixel.
            const mapdata::WorldPoint click{static_cast<std::int16_t>(sx * z),
                                            static_cast<std::int16_t>(sy * z)};
            const mapview::RoadHits hits = mapview::RoadsUnderClick(table, click, 2 * z);
            ++clicks;
            bool named = false;
            std::string shown;
            for (const mapview::RoadHit& hit : hits.found()) {
                named = named || names[hit.record] == name;
                shown += " \"" + names[hit.record] + "\"";
            }
            if (!named) {
                misses.push_back(name + " at " + std::to_string(step * 5) + " % from (" +
                                 std::to_string(a.x) + "," + std::to_string(a.y) + ") to (" +
                                 std::to_string(b.x) + "," + std::to_string(b.y) + "), zoom " +
                                 std::to_string(z) + ", named" +
                                 (shown.empty() ? " nothing" : shown));
            }
        }
    }
    return misses;
}

void ExpectEveryClickNamesItsRoad(const std::string& path, const std::string& what) {
    for (const int z : {1, 5}) {
        std::size_t clicks = 0;
        const std::vector<std::string> misses = Misses(path, z, clicks);
        std::cout << what << ", zoom " << z << ": " << clicks << " clicks, " << misses.size()
                  << " did not name their road\n";
        EXPECT_GT(clicks, 0u);
        for (std::size_t i = 0; i < misses.size() && i < 20; ++i)
            ADD_FAILURE() << what << ": " << misses[i];
    }
}

TEST(PickClicks, EveryDrawnSegmentOfTheSampleWestOaklandNamesItsRoad) {
    ExpectEveryClickNamesItsRoad((kSource / "data" / "oak0.fil").string(), "oak");
}

TEST(PickClicks, EveryDrawnSegmentOfAGermanTownMadeAsTheReadmeSaysNamesItsRoad) {
    TempDir dir;
    const auto import = ImportGermanTown(dir.path().string());
    ASSERT_EQ(import.status, 0) << import.err;
    ExpectEveryClickNamesItsRoad(dir.File("gt0.fil"), "town");
}

}  // namespace
