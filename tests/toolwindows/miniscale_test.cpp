// The mini view's arithmetic between thumbnail pixels, world units and scroll offsets.
#include <gtest/gtest.h>

#include "toolwindows/miniscale.h"

using platform::Rect;
using platform::Size;

namespace {

TEST(MiniScale, RatiosAndRectangleForAKnownMap) {
    struct Case {
        const char* what;
        Size thumbnail;
        Size world;
        int zoom;
        Size reference;
        int rx, ry;
        float rw, rh;
    };
    // The ratios drop their fraction, 1351 / 160 = 8.44 giving 8, and are at least 1, so a map of
    // 100 units on 160 pixels gives 1 and not 0, which later divisions could not take. One empty
    // side of the thumbnail is enough to set both ratios to 1 and both sizes to 0: the case
    // without rows expects rx 1 although 1660 / 160 would give 10.
    const Case cases[] = {
        // 1660 world units over 160 pixels: 10 a pixel; 160 / 1660 x 2 x 640 = 123.37.
        {"known map at zoom 2",
         {160, 160},
         {1660, 1351},
         2,
         {640, 480},
         10,
         8,
         160.0f / 1660.0f * 2.0f * 640.0f,
         160.0f / 1351.0f * 2.0f * 480.0f},
        {"a map smaller than its thumbnail",
         {160, 120},
         {100, 50},
         1,
         {640, 360},
         1,
         1,
         160.0f / 100.0f * 640.0f,
         120.0f / 50.0f * 360.0f},
        {"no thumbnail", {0, 0}, {1660, 1351}, 1, {640, 480}, 1, 1, 0.0f, 0.0f},
        {"a thumbnail without rows", {160, 0}, {1660, 1351}, 1, {640, 0}, 1, 1, 0.0f, 0.0f},
        {"a map without extent", {160, 160}, {0, 0}, 1, {640, 480}, 1, 1, 160.0f, 160.0f},
        {"a zero reference client", {1, 1}, {1660, 1351}, 1, {0, 0}, 1660, 1351, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const toolwindows::miniview::Scale s =
            toolwindows::miniview::ComputeScale(c.thumbnail, c.world, c.zoom, c.reference);
        EXPECT_EQ(s.rx, c.rx);
        EXPECT_EQ(s.ry, c.ry);
        // The sizes keep their fraction, and the order of the float operations may change the last
        // bits, so they are compared within a few units of the last place.
        EXPECT_FLOAT_EQ(s.rw, c.rw);
        EXPECT_FLOAT_EQ(s.rh, c.rh);
    }
}

TEST(MiniScale, TheRectangleDividesFirstAndTruncatesItsSize) {
    const toolwindows::miniview::Scale s =
        toolwindows::miniview::ComputeScale({160, 160}, {1660, 1351}, 2, {640, 480});
    // 100 / 10 x 2 puts the left edge at 20. The size, 123.37 by 113.69, is cut to 123 by 113 and
    // added to the corner.
    EXPECT_EQ(toolwindows::miniview::ViewRectangle(s, 100, 0, 2), (Rect{20, 0, 143, 113}));
    // 15 / 8 is 1 before the zoom factor doubles it.
    EXPECT_EQ(toolwindows::miniview::ViewRectangle(s, 19, 15, 2), (Rect{2, 2, 125, 115}));
    EXPECT_TRUE(toolwindows::miniview::RectangleShown(s));
}

TEST(MiniScale, TheRectangleIsShownOnlyWhenItFitsBothWays) {
    struct Case {
        Size world;
        int zoom;
        bool shown;
    };
    // A 160 x 160 thumbnail of a main window 640 x 480 at the last full load.
    for (const Case c :
         {Case{{1660, 1351}, 1, true}, Case{{1660, 1351}, 5, false}, Case{{640, 4000}, 1, false},
          Case{{4000, 480}, 1, false}, Case{{641, 481}, 1, true}, Case{{0, 0}, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.world.width << " x " << c.world.height);
        const toolwindows::miniview::Scale s =
            toolwindows::miniview::ComputeScale({160, 160}, c.world, c.zoom, {640, 480});
        // A size equal to the thumbnail's doesn't count as fitting: a world 640 wide gives exactly
        // 160 and hides the rectangle, while 641 x 481 gives about 159.8 x 159.7 and shows it. At
        // zoom 5 the known map needs about 308 pixels.
        EXPECT_EQ(toolwindows::miniview::RectangleShown(s), c.shown);
    }
    EXPECT_FALSE(toolwindows::miniview::RectangleShown(toolwindows::miniview::Scale{}));
}

TEST(MiniScale, WorldPointsLandOnThumbnailPixels) {
    const toolwindows::miniview::Scale s =
        toolwindows::miniview::ComputeScale({160, 160}, {1660, 1351}, 1, {640, 480});
    // 300 / 8 = 37.5 is cut to 37.
    EXPECT_EQ(toolwindows::miniview::ThumbnailPoint(s, {400, 300}), (platform::Point{40, 37}));
    // Division cuts towards zero, so -25 / 10 gives -2 and not -3.
    EXPECT_EQ(toolwindows::miniview::ThumbnailPoint(s, {-25, 9}), (platform::Point{-2, 1}));
    // A default Scale leaves the point as it is, so its ratios can be divided by before a map has
    // been measured.
    EXPECT_EQ(toolwindows::miniview::ThumbnailPoint(toolwindows::miniview::Scale{}, {400, 300}),
              (platform::Point{400, 300}));
}

TEST(MiniScale, APaintedMapsWorldIsItsBitmapTimesTheZoom) {
    // The flag says which unit the size is in. With it set, the size is in zoomed pixels and the
    // world is larger by the zoom factor; without it, the size is in world units and the zoomed
    // size is divided, 1351 / 2 giving 675.
    EXPECT_EQ(toolwindows::miniview::WorldSize({800, 600}, true, 2), (Size{1600, 1200}));
    EXPECT_EQ(toolwindows::miniview::ZoomedSize({800, 600}, true, 2), (Size{800, 600}));
    EXPECT_EQ(toolwindows::miniview::WorldSize({1660, 1351}, false, 2), (Size{1660, 1351}));
    EXPECT_EQ(toolwindows::miniview::ZoomedSize({1660, 1351}, false, 2), (Size{830, 675}));
}

TEST(MiniScale, ADraggedOffsetMovesByTheWorldUnitsOfTheMoveAndStaysInTheMap) {
    struct Case {
        const char* what;
        // The limit is the largest offset allowed, and it is negative when the window is wider
        // than the map.
        int offset, delta, ratio, zoom, limit;
        int expected;
    };
    const Case cases[] = {
        {"zoom 1: the ratio per pixel", 100, 3, 10, 1, 1000, 130},
        {"zoom 2: half of it in zoomed pixels", 100, 3, 10, 2, 1000, 115},
        {"backwards", 100, -4, 10, 1, 1000, 60},
        {"past the right edge", 100, 50, 10, 1, 190, 190},
        {"past the left edge", 100, -50, 10, 1, 190, 0},
        {"a window wider than the map", 0, 5, 10, 1, -200, 0},
        {"a move that would wrap in 16 bits", 30000, 200, 100, 1, 32000, 32000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result is offset + delta x ratio / zoom, held between 0 and the limit: 100 + 3 x 10
        // / 2 = 115. With a limit of -200 the lower bound 0 has to win. In the last case the sum
        // is 50000, which 16 bits would turn into -15536 and so into 0 instead of 32000.
        EXPECT_EQ(toolwindows::miniview::DraggedOffset(c.offset, c.delta, c.ratio, c.zoom, c.limit),
                  c.expected);
    }
}

}  // namespace
