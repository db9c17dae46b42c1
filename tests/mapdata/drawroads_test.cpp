/*
 * Checks how DrawingView turns world points into pixels and what DrawRoads paints from the
 * map-point table. The drawing tests set the session's extent, fill the table through LoadRoads,
 * draw on a black surface and compare pixels, so white shows the area that was filled and black
 * what was left alone. DrawRoads returns 1 when it has finished, even with nothing to paint, and 0
 * after a fatal report. Expected runs stop one pixel short of a line's end, because the end pixel
 * is not drawn.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "mapdata/draw.h"
#include "mapdata/mappoints.h"
#include "mapdata/session.h"
#include "platform/dc.h"
#include "platform/surface.h"
#include "tests/mapdata/draw_fixture.h"

namespace {

using namespace mapdata;

using drawtest::kBlack;
using drawtest::kWhite;
using drawtest::PixelSet;
using drawtest::Row;
using drawtest::SurfaceShows;
using drawtest::Union;

// A map point without its record number, which LoadRoads works out, so that a test lists only tags
// and positions.
struct RoadPoint {
    char tag;
    std::int16_t x;
    std::int16_t y;
};

class DrawRoadsTest : public drawtest::DrawingTest {
protected:
    // Replaces the table's points and marks it loaded, even for an empty list; the session's own
    // loaded flag is left as it is.
    void LoadRoads(std::initializer_list<RoadPoint> points) {
        mapdata::MapPointTable& table = mapdata::MapPoints();
        table.loaded = true;
        table.points.clear();
        std::uint32_t record = 0;
        for (const RoadPoint& p : points) {
            // A point that is not an 'L' begins a new record, so the tags M, L, M, L get the
            // record numbers 20, 20, 40, 40.
            if (p.tag != 'L')
                record += 20;
            table.points.push_back(mapdata::MapPoint{p.tag, mapdata::WorldPoint{p.x, p.y}, record});
        }
    }
    // A surface that shows which pixels DrawRoads filled: black until drawn on.
    static platform::Surface BlackSurface(int width, int height) {
        return platform::Surface(width, height, kBlack);
    }
    // Draws through a context that spans the whole surface, whatever `area` says, so that pixels
    // beyond the area can show whether DrawRoads kept within it. Hands back the result of
    // DrawRoads.
    int Draw(platform::Surface& surface, const DrawingView& view, platform::Size area,
             int mode = kRoadsOnScreen) {
        platform::DrawingContext dc(surface,
                                    platform::Rect{0, 0, surface.width(), surface.height()});
        return DrawRoads(dc, view, mapdata::Session(), mapdata::MapPoints(), area, mode);
    }
    // The view at zoom factor 1 without offsets.
    static DrawingView Plain() { return DrawingView::Screen(1, 0, 0); }
};

TEST(DrawingView, DividesTruncatingTowardZeroThenSubtractsOffsets) {
    const DrawingView zoom2 = DrawingView::Screen(2, 10, 20);
    // 100 / 2 is 50, less the offsets 10 and 20.
    EXPECT_EQ(zoom2(mapdata::WorldPoint{100, 100}), (platform::Point{40, 30}));
    // -3 / 2 is -1, and the offsets make it -11 and -21; rounding down would give -12 and -22.
    EXPECT_EQ(zoom2(mapdata::WorldPoint{-3, -3}), (platform::Point{-11, -21}));
    // Different divisors show that each axis uses its own: 101 / 2 - 10 is 40 and 99 / 3 - 20 is
    // 13.
    const DrawingView uneven{2, 3, 10, 20, {}};
    EXPECT_EQ(uneven(mapdata::WorldPoint{101, 99}), (platform::Point{40, 13}));
}

TEST(DrawingView, PrintFactorsIgnoreDivisorsAndOffsets) {
    const DrawingView page{3, 3, 10, 20, PrintFactors{2.5, 0.5}};
    // 10 * 2.5 is 25 and 40 * 0.5 is 20. Had the divisors and offsets been used, x would be 10 / 3
    // - 10, that is -7.
    EXPECT_EQ(page(mapdata::WorldPoint{10, 40}), (platform::Point{25, 20}));
    // Truncated toward zero: -7.5 is -7, -1.5 is -1.
    EXPECT_EQ(page(mapdata::WorldPoint{-3, -3}), (platform::Point{-7, -1}));
    // The products 81917.5 and 16383.5 are cut to whole pixels. The first exceeds 16 bits, so page
    // coordinates need a wider type than world coordinates.
    EXPECT_EQ(DrawingView::Page({2.5, 0.5})(mapdata::WorldPoint{32767, 32767}),
              (platform::Point{81917, 16383}));
}

TEST(DrawingView, AbsurdPrintFactorsStayInRange) {
    // -2 * 1e300 does not fit an int, and C++ leaves such a conversion undefined, as it does for
    // NaN. The mapping therefore limits the value to -(1 << 30) and turns NaN into 0.
    const DrawingView page = DrawingView::Page({1e300, std::numeric_limits<double>::quiet_NaN()});
    const platform::Point p = page(mapdata::WorldPoint{-2, 5});
    EXPECT_EQ(p.x, -(1 << 30));
    EXPECT_EQ(p.y, 0);
}

TEST(DrawingView, ScreenAndFittedViewsKeepTheirDivisorsAboveZero) {
    struct Case {
        DrawingView view;
        int divisor_x;
        int divisor_y;
    };
    // In the first thumbnail 1660 / 160 is 10.375 and 1351 / 160 about 8.4, giving 10 and 8. 30 /
    // 5000 would be 0, and a target side of 0 could not be divided by at all; both end as 1, so
    // mapping a point never divides by zero.
    const Case cases[] = {
        {DrawingView::Screen(3, 0, 0), 3, 3},
        {DrawingView::Screen(0, 0, 0), 1, 1},
        {DrawingView::Screen(-2, 0, 0), 1, 1},
        // A thumbnail: the world units of a pixel, rounded down; never below one.
        {DrawingView::Fitted({1660, 1351}, {160, 160}), 10, 8},
        {DrawingView::Fitted({30, 20}, {5000, 5000}), 1, 1},
        {DrawingView::Fitted({0, 0}, {40, 30}), 1, 1},
        {DrawingView::Fitted({40, 30}, {0, -5}), 1, 1},
        {DrawingView{0, -4, 0, 0, {}}.Checked(), 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.view.divisor_x, c.divisor_x);
        EXPECT_EQ(c.view.divisor_y, c.divisor_y);
        EXPECT_EQ(c.view.scroll_x, 0);
        EXPECT_FALSE(c.view.print.Printing());
    }
}

TEST_F(DrawRoadsTest, LeavesTheContextsPenAsItFoundIt) {
    mapdata::Session().extent = {20, 20};
    LoadRoads({{'M', 1, 1}, {'L', 8, 1}});
    platform::Surface surface = BlackSurface(20, 20);
    platform::DrawingContext dc(surface, platform::Rect{0, 0, 20, 20});
    // A style and colour that the road drawing does not use, so a pen left selected by DrawRoads
    // would differ from it.
    const platform::Pen pen{platform::PenStyle::Dot, 1, platform::Rgb{1, 2, 3}};
    dc.SelectPen(pen);
    ASSERT_EQ(
        DrawRoads(dc, Plain(), mapdata::Session(), mapdata::MapPoints(), {20, 20}, kRoadsOnScreen),
        1);
    EXPECT_EQ(dc.pen(), pen);
    // The current position is where the last road point put it.
    EXPECT_EQ(dc.CurrentPosition(), (platform::Point{8, 1}));
}

TEST_F(DrawRoadsTest, ZoomTwoWithOffsets) {
    mapdata::Session().extent = {400, 400};
    // (100, 100) is pixel (40, 30); the line ends one pixel before (60, 30).
    LoadRoads({{'M', 100, 100}, {'L', 140, 100}});
    platform::Surface surface = BlackSurface(120, 60);
    // The area is larger than the 120 x 60 surface, so every pixel of the surface is expected to
    // be filled and none stays black.
    ASSERT_EQ(Draw(surface, DrawingView::Screen(2, 10, 20), {200, 200}), 1);
    PixelSet road = Row(30, 40, 59);
    EXPECT_TRUE(SurfaceShows(surface, road, kRoadColor, kWhite));
}

TEST_F(DrawRoadsTest, NegativeWorldPointsTruncateTowardZero) {
    // The map must be at least as large as the area passed to Draw, since DrawRoads limits the
    // area to the map at this zoom: 400 / 2 is 200.
    mapdata::Session().extent = {400, 400};
    // Negative offsets bring the world's negative side into view: -3 / 2 is -1, not -2.
    LoadRoads({{'M', -3, -3}, {'L', 9, -3}, {'M', -5, 0}, {'L', -5, 7}});
    platform::Surface surface = BlackSurface(40, 40);
    ASSERT_EQ(Draw(surface, DrawingView::Screen(2, -20, -30), {200, 200}), 1);
    // (-3, -3) -> (19, 29), (9, -3) -> (24, 29); (-5, 0) -> (18, 30), (-5, 7) -> (18, 33).
    PixelSet roads = Union(Row(29, 19, 23), drawtest::Column(18, 30, 32));
    EXPECT_TRUE(SurfaceShows(surface, roads, kRoadColor, kWhite));
}

TEST_F(DrawRoadsTest, MapOf1660AtZoomThreeHasWidth553AndDivisorThree) {
    mapdata::Session().extent = {1660, 90};
    LoadRoads({{'M', 1500, 30}, {'L', 1560, 30}});
    platform::Surface surface = BlackSurface(600, 30);
    // 1660 / 3 is 553 with a remainder of 1, and that last world column gets no pixel of its own.
    ASSERT_EQ(Draw(surface, DrawingView::Screen(3, 0, 0), {1660 / 3, 90 / 3}), 1);
    // Pixels right of the 553 filled columns keep their black.
    for (int y = 0; y < 30; ++y) {
        EXPECT_EQ(surface.Color(552, y), kWhite);
        EXPECT_EQ(surface.Color(553, y), kBlack);
    }
    for (int x = 0; x < 553; ++x) {
        // 1500 / 3 is 500 and 1560 / 3 is 520, the end pixel that stays white.
        const bool on_road = x >= 500 && x < 520;
        EXPECT_EQ(surface.Color(x, 10), on_road ? kRoadColor : kWhite) << "x " << x;
    }
}

TEST_F(DrawRoadsTest, WidthAndHeightAreLimitedToTheMap) {
    mapdata::Session().extent = {30, 20};
    LoadRoads({{'M', 2, 2}, {'L', 12, 2}});
    platform::Surface surface = BlackSurface(50, 40);
    // The requested 5000 x 5000 is cut to the map's 30 x 20, which leaves the remaining columns
    // and rows of the surface black.
    ASSERT_EQ(Draw(surface, Plain(), {5000, 5000}), 1);
    // Divisor 1: the road is at its world position; only the map's 30 x 20 pixels are filled.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            platform::Rgb want = kBlack;
            if (x < 30 && y < 20)
                want = (y == 2 && x >= 2 && x < 12) ? kRoadColor : kWhite;
            ASSERT_EQ(surface.Color(x, y), want) << x << "," << y;
        }
    }
}

TEST_F(DrawRoadsTest, ThumbnailDivisorsAndColour) {
    mapdata::Session().extent = {400, 300};
    LoadRoads({{'M', 40, 60}, {'L', 120, 60}});
    platform::Surface surface = BlackSurface(100, 100);
    // 400 / 100 = 4 and 300 / 100 = 3: (40, 60) -> (10, 20), (120, 60) -> (30, 20).
    ASSERT_EQ(
        Draw(surface, DrawingView::Fitted({400, 300}, {100, 100}), {100, 100}, kRoadsThumbnail), 1);
    EXPECT_TRUE(SurfaceShows(surface, Row(20, 10, 29), kThumbnailRoadColor, kWhite));
}

TEST_F(DrawRoadsTest, EveryTagButLStartsANewPolyline) {
    for (const char tag : {'M', 'X', 'l', '\0', '!'}) {
        mapdata::Session().extent = {60, 10};
        // The third point's tag is the one under test. Were it taken for an 'L', the run from 15
        // to 24 would be drawn as well.
        LoadRoads({{'M', 5, 5}, {'L', 15, 5}, {tag, 25, 5}, {'L', 35, 5}});
        platform::Surface surface = BlackSurface(60, 10);
        ASSERT_EQ(Draw(surface, Plain(), {60, 10}), 1);
        // 15 to 25 is not drawn: the third point only moves.
        EXPECT_TRUE(SurfaceShows(surface, Union(Row(5, 5, 14), Row(5, 25, 34)), kRoadColor, kWhite))
            << "tag " << int(tag);
    }
}

TEST_F(DrawRoadsTest, PrintFactorsMapWorldToPagePixels) {
    mapdata::Session().extent = {100, 100};
    // 51 * 0.5 is 25.5, cut to 25, so the horizontal road's last drawn pixel is 24.
    LoadRoads({{'M', 10, 5}, {'L', 51, 5}, {'M', 90, 1}, {'L', 90, 6}});
    platform::Surface surface = BlackSurface(60, 60);
    // Printing passes the page side; it is limited to the map size as on screen. Divisors and
    // offsets play no part on a page.
    ASSERT_EQ(Draw(surface, DrawingView{4, 4, 33, 44, PrintFactors{0.5, 2.0}}, {60, 60}), 1);
    // (10, 5) -> (5, 10); (51, 5) -> (25, 10); (90, 1) -> (45, 2); (90, 6) -> (45, 12).
    PixelSet roads = Union(Row(10, 5, 24), drawtest::Column(45, 2, 11));
    EXPECT_TRUE(SurfaceShows(surface, roads, kRoadColor, kWhite));
    // The wait pointer belongs to drawing on screen; printing must not begin one.
    EXPECT_EQ(reporter_.waits_begun, 0);
}

TEST_F(DrawRoadsTest, WaitPointerShownOnScreen) {
    mapdata::Session().extent = {10, 10};
    LoadRoads({});
    platform::Surface surface = BlackSurface(10, 10);
    ASSERT_EQ(Draw(surface, Plain(), {10, 10}), 1);
    EXPECT_EQ(reporter_.waits_begun, 1);
    // Zero after the call means that the wait begun was also ended.
    EXPECT_EQ(reporter_.wait_depth, 0);
}

TEST_F(DrawRoadsTest, MapWithoutRoadsIsDrawnWhite) {
    // The road loader leaves no table for an empty road file (a new map whose only road was
    // deleted); a table released with the road window keeps a stale count of points.
    mapdata::Session().extent = {40, 30};
    // Tells this case apart from the fatal one: with a map loaded, missing road points mean a map
    // without roads.
    mapdata::Session().loaded = true;
    mapdata::MapPointTable released;
    // These points stay in a table whose loaded flag is not set, so DrawRoads must go by the flag
    // and not by the number of points; a road here would lower the white count below.
    released.points = {{'M', {1, 1}, 0}, {'L', {20, 1}, 0}};
    for (const mapdata::MapPointTable& table : {mapdata::MapPointTable{}, released}) {
        mapdata::MapPoints() = table;
        platform::Surface surface = BlackSurface(50, 40);
        EXPECT_EQ(Draw(surface, Plain(), {40, 30}), 1);
        EXPECT_TRUE(reporter_.fatals.empty());
        // Together with the two pixels checked next, the count of 1200 shows that the map's area
        // is filled and the fill ends at its right edge.
        EXPECT_EQ(drawtest::PixelsOf(surface, kWhite).size(), 40u * 30u);
        EXPECT_EQ(surface.Color(39, 29), kWhite);
        EXPECT_EQ(surface.Color(40, 29), kBlack);
    }
}

TEST_F(DrawRoadsTest, LoadedTableWithoutPointsIsDrawnWhite) {
    mapdata::Session().extent = {40, 30};
    LoadRoads({});
    platform::Surface surface = BlackSurface(40, 30);
    EXPECT_EQ(Draw(surface, Plain(), {40, 30}), 1);
    EXPECT_TRUE(reporter_.fatals.empty());
    // With no pixels expected, the whole surface is compared with the background, the last
    // argument.
    EXPECT_TRUE(SurfaceShows(surface, {}, kWhite, kWhite));
}

TEST_F(DrawRoadsTest, NoMapLoadedAtAllIsFatalAndDrawsNothing) {
    mapdata::Session().extent = {40, 30};
    mapdata::Session().loaded = false;
    mapdata::MapPoints() = mapdata::MapPointTable{};
    platform::Surface surface = BlackSurface(40, 30);
    EXPECT_EQ(Draw(surface, Plain(), {40, 30}), 0);
    ASSERT_EQ(reporter_.fatals.size(), 1u);
    EXPECT_EQ(reporter_.fatals[0], "Problem...Please Reselect");
    // Still black: the failure is found before the background is filled.
    EXPECT_TRUE(SurfaceShows(surface, {}, kWhite, kBlack));
    // The failing path, too, must leave no wait pending.
    EXPECT_EQ(reporter_.wait_depth, 0);
}

TEST_F(DrawRoadsTest, AreaWithoutPixelsDrawsNothingAndNeverDividesByZero) {
    struct Case {
        platform::Size extent;
        int width;
        int height;
    };
    // Zero and negative sides, in the requested area or in the map, leave nothing to fill.
    for (const Case& c : {Case{{40, 30}, 0, 30}, Case{{40, 30}, 40, 0}, Case{{0, 0}, 40, 30},
                          Case{{40, 30}, -5, -5}, Case{{-10, 30}, 40, 30}}) {
        mapdata::Session().extent = c.extent;
        LoadRoads({{'M', 1, 1}, {'L', 8, 1}});
        platform::Surface surface = BlackSurface(20, 20);
        // The view is built from the same sizes, so a zero or negative side passes through Fitted,
        // where the division would happen, before it reaches DrawRoads.
        EXPECT_EQ(
            Draw(surface, DrawingView::Fitted(c.extent, {c.width, c.height}), {c.width, c.height}),
            1);
        EXPECT_TRUE(SurfaceShows(surface, {}, kWhite, kBlack))
            << c.extent.width << "x" << c.extent.height << " at " << c.width << "x" << c.height;
        // An empty area is no error: the result stays 1 and nothing is reported.
        EXPECT_TRUE(reporter_.fatals.empty());
    }
}

}  // namespace
