// The road network drawn from a real road file through the map-point table.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "mapdata/draw.h"
#include "mapdata/mappoints.h"
#include "mapdata/recordops.h"
#include "mapdata/session.h"
#include "platform/dc.h"
#include "platform/surface.h"
#include "tests/mapdata/draw_fixture.h"
#include "tests/support/tempdir.h"

namespace {

using namespace mapdata;
using drawtest::Column;
using drawtest::Row;
using drawtest::SurfaceShows;
using drawtest::Union;

class DrawRoadsFilesTest : public drawtest::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // Set after the base SetUp, which replaces the whole session. The code begins the record
        // file names: the roads, database 0, lie in tst0.fil.
        mapdata::Session().code = "tst";
    }

    // Appends one road to database 0, the file LoadMapPoints reads afterwards. The points must fit
    // in record.points, since the loop indexes it without growing it.
    static void WriteRoad(const char* name, std::vector<mapdata::WorldPoint> points) {
        mapdata::RecordBuffer record;
        record.name = name;
        for (std::size_t i = 0; i < points.size(); ++i)
            record.points[i] = points[i];
        mapdata::WriteRecord(0, 0, kAppendRecord, static_cast<int>(points.size()), record);
    }

    TempDir dir_;
    // Declared after dir_, whose path it needs; destruction runs in reverse, so cwd_ ends before
    // the directory object does.
    ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(DrawRoadsFilesTest, EveryRoadOfTheFileAsAPolyline) {
    WriteRoad("Main Street", {{20, 20}, {100, 20}, {100, 60}});
    WriteRoad("Side Street", {{40, 80}, {40, 100}});
    LoadMapPoints();
    ASSERT_TRUE(reporter_.fatals.empty());
    mapdata::Session().extent = {200, 200};
    platform::Surface surface(100, 100, drawtest::kBlack);
    platform::DrawingContext dc(surface, platform::Rect{0, 0, 100, 100});
    ASSERT_EQ(DrawRoads(dc, DrawingView::Screen(2, 0, 0), mapdata::Session(), MapPoints(),
                        {100, 100}, kRoadsOnScreen),
              1);
    // At zoom 2: (10, 10) to (50, 10) to (50, 30); the second road starts afresh at (20, 40).
    const drawtest::PixelSet roads =
        Union(Union(Row(10, 10, 49), Column(50, 10, 29)), Column(20, 40, 49));
    // A leg leaves out its end pixel and the next leg starts on it: the corner (50, 10) comes from
    // the second leg, while (50, 30) and (20, 50) stay white.
    EXPECT_TRUE(SurfaceShows(surface, roads, kRoadColor, drawtest::kWhite));
}

TEST_F(DrawRoadsFilesTest, EmptyRoadFileGivesTheWhiteMap) {
    // A new map whose only road was deleted and compacted away: the road file is empty.
    WriteRoad("Only Road", {{5, 5}, {30, 5}});
    ASSERT_EQ(mapdata::WriteRecord(0, 0, kDeleteRecord, 0, mapdata::RecordBuffer{}), kNoOffset);
    mapdata::Restructure(0);
    // Makes sure the case is a truly empty file, not one that still holds the deleted record.
    ASSERT_EQ(std::filesystem::file_size(dir_.File("tst0.fil")), 0u);
    LoadMapPoints();
    // Without road points, a loaded session is what separates a blank map from the fatal "no map"
    // case, where DrawRoads returns 0.
    mapdata::Session().loaded = true;
    mapdata::Session().extent = {60, 40};
    platform::Surface surface(60, 40, drawtest::kBlack);
    platform::DrawingContext dc(surface, platform::Rect{0, 0, 60, 40});
    EXPECT_EQ(DrawRoads(dc, DrawingView::Screen(1, 0, 0), mapdata::Session(), MapPoints(), {60, 40},
                        kRoadsOnScreen),
              1);
    EXPECT_TRUE(reporter_.fatals.empty());
    EXPECT_TRUE(SurfaceShows(surface, {}, drawtest::kWhite, drawtest::kWhite));
}

}  // namespace
