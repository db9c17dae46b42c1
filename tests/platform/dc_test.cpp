/*
 * Draws through a DrawingContext onto a Surface held in memory and compares the resulting pixels
 * with exact sets, with a second drawing that must match, or with a copy taken before. A context
 * refers to the surface it was built on, so pixels are read straight from the surface after a
 * call, while pen, brush, modes and clip live in the context. Tests in the inverting modes draw
 * twice and expect the old picture back, usually with a look after the first pass, because a pixel
 * hit twice in one pass would also come back. Text tests need EnsureApplication first, and read
 * logged or kept texts from the surface as well as pixels.
 */
#include "platform/dc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/testing/drawntexts.h"

namespace platform {
namespace {

// Doubles as the blank colour: a Surface built without a fill colour starts white, and Inked
// counts whatever is not white. Drawing in white is therefore invisible to Inked.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{200, 0, 0};

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel that differs from white.
PixelSet Inked(const Surface& s) {
    // A set of coordinates makes two pictures comparable without regard to drawing order. It can't
    // tell one touch of a pixel from two, which is why the inverting tests exist.
    PixelSet out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.Color(x, y) != kWhite)
                out.insert({x, y});
    return out;
}

// A picture with a different colour in every pixel, so that any change shows.
Surface Gradient(int w, int h) {
    Surface s(w, h);
    // The casts wrap modulo 256, but 7 and 5 are odd, so red does not repeat within 256 columns
    // nor green within 256 rows. The blue product may wrap early: 33 * 33 = 1089 becomes 65.
    // Surfaces up to 256 by 256 thus keep distinct pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.SetPixel(
                x, y,
                PackPixel(Rgb{std::uint8_t(x * 7), std::uint8_t(y * 5), std::uint8_t(x * y)}));
    return s;
}

// One segment and the exact pixels it must ink. The start belongs to the list and the end does
// not, so a segment of no length has an empty list.
struct LineCase {
    Point from, to;
    std::vector<std::pair<int, int>> pixels;
};

TEST(DrawingContextLines, EndPixelExcludedAndPathExact) {
    // The steep case {0, 0} to {2, 6} steps along y, with x the nearest integer to y / 3: rows 0
    // to 5 give 0, 0, 1, 1, 1, 2. The first two cases show that a reversed line keeps its own
    // start, so 10 is inked and 0 is not.
    const std::vector<LineCase> cases = {
        {{0, 0},
         {10, 0},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}},
        {{10, 0},
         {0, 0},
         {{10, 0}, {9, 0}, {8, 0}, {7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}},
        {{1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {{0, 0}, {2, 6}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
        {{3, 8}, {3, 4}, {{3, 8}, {3, 7}, {3, 6}, {3, 5}}},
        {{4, 4}, {4, 4}, {}},
    };
    for (const LineCase& c : cases) {
        // A new surface for each case, so that ink from one line can't fill in for a missing pixel
        // of the next.
        Surface s(16, 16);
        DrawingContext dc(s);
        dc.SelectPen(SolidPen(kBlack));
        dc.MoveTo(c.from);
        dc.LineTo(c.to);
        EXPECT_EQ(Inked(s), PixelSet(c.pixels.begin(), c.pixels.end()))
            << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
        // The position moves to the end point although that pixel is left blank. A following
        // LineTo starts there and inks it, so joined segments touch their shared pixel once.
        EXPECT_EQ(dc.CurrentPosition(), c.to);
    }
}

// Both segments lie on y = x / 2 through the origin: (-30000, -15000) and (-40, -20) satisfy it
// alike. The long one spans 60000 by 30000, so its stepping must stay exact over a distance far
// beyond the 40 pixel surface.
TEST(DrawingContextLines, LongLinesFarOffTheSurfaceMatchTheVisiblePart) {
    // The same line, once from far away and once from a point on it near the surface.
    Surface far(40, 40), near(40, 40);
    DrawingContext a(far), b(near);
    a.MoveTo({-30000, -15000});
    a.LineTo({30000, 15000});
    b.MoveTo({-40, -20});
    b.LineTo({80, 40});
    EXPECT_EQ(Inked(far), Inked(near));
    // The line is flatter than 45 degrees and so inks one pixel in each of the 40 columns. Without
    // this count, two empty surfaces would also compare equal.
    EXPECT_EQ(Inked(far).size(), 40u);
}

TEST(DrawingContextLines, DashesSkippedOffTheSurfaceStillCount) {
    // A dashed line drawn into a small surface shows the dashes of the same line on a large one.
    Surface small(30, 5), large(1030, 5);
    DrawingContext a(small), b(large);
    for (DrawingContext* dc : {&a, &b}) {
        dc->SelectPen(Pen{PenStyle::DashDot, 1, kBlack});
        // Both lines are 1030 long, and the first starts 1000 pixels left of its surface. Column x
        // of the small surface is then the same distance along the dash pattern as column x + 1000
        // of the large one.
        dc->MoveTo({dc == &a ? -1000 : 0, 2});
        dc->LineTo({dc == &a ? 30 : 1030, 2});
    }
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(small.Pixel(x, 2), large.Pixel(x + 1000, 2)) << x;
}

TEST(DrawingContextLines, InvertingPolylineTwiceRestores) {
    const Surface before = Gradient(20, 20);
    Surface s = before;
    DrawingContext dc(s);
    // Not inverts what is already on the surface, so a second identical pass undoes the first. The
    // picture comes back only if both passes touch the same pixels.
    dc.SetDrawMode(DrawMode::Not);
    // The path closes on its own start. The first segment inks (1, 1) and the last leaves it out
    // as its end pixel; if both drew it, the two inversions would cancel and the check after one
    // pass would fail.
    const std::vector<Point> path = {{1, 1}, {15, 3}, {15, 15}, {2, 12}, {1, 1}};
    dc.Polyline(path);
    EXPECT_NE(s.Pixels()[21], before.Pixels()[21]);  // (1,1) was inverted once
    dc.Polyline(path);
    EXPECT_TRUE(std::equal(s.Pixels().begin(), s.Pixels().end(), before.Pixels().begin()));

    // A wide pen covers overlapping squares; each pixel is still inverted once.
    dc.SelectPen(SolidPen(kBlack, 3));
    dc.Polyline(path);
    // With a pen 3 wide, neighbouring positions share pixels, and so do the segments meeting at
    // (1, 1). An even number of inversions there would leave the pixel unchanged after a single
    // pass.
    EXPECT_NE(s.Pixels()[21], before.Pixels()[21]);
    dc.Polyline(path);
    EXPECT_TRUE(std::equal(s.Pixels().begin(), s.Pixels().end(), before.Pixels().begin()));
}

TEST(DrawingContextLines, DashDotPenLeavesGapsAndWidePenCoversItsWidth) {
    Surface s(60, 10);
    DrawingContext dc(s);
    // The pattern starts with a dash at the line's first pixel, so column 0 must be red.
    // Transparent mode leaves the gaps as they were.
    dc.SelectPen(Pen{PenStyle::DashDot, 1, kRed});
    dc.SetBkMode(BkMode::Transparent);
    dc.MoveTo({0, 2});
    dc.LineTo({60, 2});
    int red = 0;
    for (int x = 0; x < 60; ++x)
        red += s.Color(x, 2) == kRed;
    // The loose bounds show that there are both dashes and gaps in the 60 pixels without fixing
    // the lengths in the pattern.
    EXPECT_GT(red, 20);
    EXPECT_LT(red, 50);
    EXPECT_EQ(s.Color(0, 2), kRed);

    // In opaque mode the gaps take the background colour.
    dc.SetBkMode(BkMode::Opaque);
    dc.SetBkColor(Rgb{0, 0, 255});
    // This line runs along row 0, beside the transparent one still on row 2. Both start at x = 0,
    // so their dashes must fall in the same columns whatever the background mode.
    dc.MoveTo({0, 0});
    dc.LineTo({60, 0});
    int blue = 0;
    for (int x = 0; x < 60; ++x) {
        blue += s.Color(x, 0) == (Rgb{0, 0, 255});
        EXPECT_EQ(s.Color(x, 0) == kRed, s.Color(x, 2) == kRed) << x;
    }
    // The red count comes from row 2, but the loop above has shown that row 0 is red in the same
    // columns. A sum of 60 means that no pixel of row 0 kept the surface's white.
    EXPECT_EQ(blue + red, 60);

    dc.SelectPen(SolidPen(kBlack, 3));
    dc.MoveTo({10, 6});
    dc.LineTo({20, 6});
    // A pen 3 wide is centred on the line, so y = 6 covers rows 5 to 7. Rows 4 and 8 are read to
    // catch a wider band, and column 15 lies well away from both ends, whose shape isn't tested
    // here.
    for (int y = 4; y <= 8; ++y)
        EXPECT_EQ(s.Color(15, y) == kBlack, y >= 5 && y <= 7) << y;
}

TEST(DrawingContextFills, FillRectExcludesRightAndBottom) {
    Surface s(10, 10);
    DrawingContext dc(s);
    // Sides are left, top, right, bottom with the last two excluded: columns 2 to 5 and rows 3 to
    // 4, 8 pixels in all.
    dc.FillRect({2, 3, 6, 5}, SolidBrush(kBlack));
    PixelSet want;
    for (int y = 3; y < 5; ++y)
        for (int x = 2; x < 6; ++x)
            want.insert({x, y});
    EXPECT_EQ(Inked(s), want);
    // A hollow brush paints nothing, and this rectangle also has its sides reversed. The expected
    // set stays as it was.
    dc.FillRect({6, 6, 2, 2}, HollowBrush());
    EXPECT_EQ(Inked(s), want);
}

TEST(DrawingContextFills, RectangleOutlinesWithPenAndFillsWithBrush) {
    Surface s(10, 10);
    DrawingContext dc(s);
    dc.SelectPen(SolidPen(kBlack));
    dc.SelectBrush(SolidBrush(kRed));
    dc.Rectangle({1, 1, 6, 5});
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The outline lies inside the excluded right and bottom, so for {1, 1, 6, 5} the last
            // edge column is 5 and the last edge row is 4. The brush then fills only columns 2 to
            // 4 of rows 2 and 3.
            const bool inside = x >= 1 && x < 6 && y >= 1 && y < 5;
            const bool edge = inside && (x == 1 || x == 5 || y == 1 || y == 4);
            EXPECT_EQ(s.Color(x, y), edge ? kBlack : inside ? kRed : kWhite) << x << "," << y;
        }
    }
}

TEST(DrawingContextFills, RubberBandRectangleTwiceRestores) {
    // Boxes dragged either way, and the thin ones a drag starts with.
    const std::vector<Rect> boxes = {{3, 4, 15, 12}, {15, 12, 3, 4}, {5, 5, 6, 12}, {2, 7, 18, 8}};
    for (const Rect box : boxes) {
        const Surface before = Gradient(20, 20);
        Surface s = before;
        DrawingContext dc(s);
        dc.SelectBrush(HollowBrush());
        dc.SetDrawMode(DrawMode::Not);
        dc.Rectangle(box);
        // Sorting the sides finds the top left corner whichever way the box was dragged: {15, 12,
        // 3, 4} gives (3, 4). Two edges meet at that pixel, so seeing it changed after one call
        // shows that they don't both invert it.
        const int l = std::min(box.left, box.right), t = std::min(box.top, box.bottom);
        EXPECT_NE(s.Pixel(l, t), before.Pixel(l, t));
        dc.Rectangle(box);
        EXPECT_TRUE(std::equal(s.Pixels().begin(), s.Pixels().end(), before.Pixels().begin()))
            << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    }
}

TEST(DrawingContextFills, InvertAndPatternXorTwiceRestore) {
    const Surface before = Gradient(24, 24);
    Surface s = before;
    DrawingContext dc(s);
    // Captures both surfaces by reference, so each call compares the picture as it is at that
    // moment with the untouched copy.
    auto same = [&] {
        return std::equal(s.Pixels().begin(), s.Pixels().end(), before.Pixels().begin());
    };

    dc.InvertRect({3, 3, 20, 15});
    // Gradient puts (21, 15, 9) at (3, 3), and inverting subtracts each channel from 255. The
    // pixel at (20, 15) is the excluded corner and keeps its value.
    EXPECT_EQ(s.Color(3, 3), (Rgb{uint8_t(255 - 21), uint8_t(255 - 15), uint8_t(255 - 9)}));
    EXPECT_EQ(s.Pixel(20, 15), before.Pixel(20, 15));
    dc.InvertRect({3, 3, 20, 15});
    EXPECT_TRUE(same());

    // PatInvert XORs the brush colour into the surface, so pure red flips the red channel alone:
    // at (5, 2) red goes from 35 to 220 while green stays 10.
    dc.SelectBrush(SolidBrush(Rgb{255, 0, 0}));
    dc.PatBlt({5, 2, 17, 22}, RasterOp::PatInvert);
    EXPECT_EQ(s.Color(5, 2).r, uint8_t(before.Color(5, 2).r ^ 255));
    EXPECT_EQ(s.Color(5, 2).g, before.Color(5, 2).g);
    dc.PatBlt({5, 2, 17, 22}, RasterOp::PatInvert);
    EXPECT_TRUE(same());

    Surface hatched(16, 16);
    DrawingContext h(hatched);
    h.SelectBrush(HatchBrush(HatchStyle::Horizontal, kBlack));
    h.SetBkColor(kRed);
    h.PatBlt({0, 0, 16, 16}, RasterOp::PatCopy);
    // The horizontal hatch has one brush-coloured line in every 8 rows, here rows 0 and 8. The
    // rows between take the background colour, not what was on the surface.
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(hatched.Color(5, y), y % 8 == 0 ? kBlack : kRed) << y;

    dc.SelectBrush(HatchBrush(HatchStyle::Cross, kBlack));
    // The hatch must line up the same way in both calls. If the pattern shifted between them, the
    // XORs would not cancel.
    dc.PatBlt({0, 0, 24, 24}, RasterOp::PatInvert);
    dc.PatBlt({0, 0, 24, 24}, RasterOp::PatInvert);
    EXPECT_TRUE(same());
}

TEST(DrawingContextEllipse, OutlineIsSymmetricInsideItsBoxAndEachPixelOnce) {
    // The boxes cover odd and even sizes, a flat and a tall shape, one a single pixel wide and one
    // of 2 by 2. The small ones are where the halves of an outline share pixels or leave gaps most
    // easily.
    const std::vector<Rect> boxes = {{2, 2, 13, 13}, {2, 2, 14, 12}, {1, 3, 30, 10},
                                     {4, 1, 9, 29},  {5, 5, 6, 9},   {3, 3, 5, 5}};
    for (const Rect box : boxes) {
        Surface s(34, 34);
        DrawingContext dc(s);
        dc.SelectBrush(HollowBrush());
        dc.SelectPen(SolidPen(kBlack));
        dc.Ellipse(box);
        const PixelSet ink = Inked(s);
        ASSERT_FALSE(ink.empty());
        // Starting values lie outside the 34 pixel surface, so the first inked pixel replaces
        // them.
        int minx = 99, maxx = -1, miny = 99, maxy = -1;
        for (auto [x, y] : ink) {
            EXPECT_TRUE(box.Contains({x, y})) << x << "," << y;
            // Mirror images across the box's centre lines are inked as well.
            EXPECT_TRUE(ink.count({box.left + box.right - 1 - x, y}));
            // Because right and bottom are excluded, the mirror of a row is top + bottom - 1 - y.
            // For a box from 2 to 13 that pairs row 2 with row 12 and leaves row 7 as its own
            // mirror.
            EXPECT_TRUE(ink.count({x, box.top + box.bottom - 1 - y}));
            minx = std::min(minx, x), maxx = std::max(maxx, x);
            miny = std::min(miny, y), maxy = std::max(maxy, y);
        }
        // The outline has to reach all four sides of the box. Containment and symmetry alone would
        // also accept an ellipse that is too small.
        EXPECT_EQ(minx, box.left);
        EXPECT_EQ(maxx, box.right - 1);
        EXPECT_EQ(miny, box.top);
        EXPECT_EQ(maxy, box.bottom - 1);

        // Inverting twice restores: no pixel of the outline is drawn twice.
        Surface t = Gradient(34, 34);
        const Surface before = t;
        DrawingContext inv(t);
        inv.SelectBrush(HollowBrush());
        inv.SetDrawMode(DrawMode::Not);
        inv.Ellipse(box);
        // Looked at after one call: a pixel drawn twice would be back at its old value here, which
        // the comparison after the second call can't reveal.
        for (auto [x, y] : ink)
            EXPECT_NE(t.Pixel(x, y), before.Pixel(x, y));
        inv.Ellipse(box);
        EXPECT_TRUE(std::equal(t.Pixels().begin(), t.Pixels().end(), before.Pixels().begin()));
    }
}

TEST(DrawingContextEllipse, FilledInsideTheOutline) {
    Surface s(20, 20);
    DrawingContext dc(s);
    dc.SelectPen(SolidPen(kBlack));
    dc.SelectBrush(SolidBrush(kRed));
    dc.Ellipse({0, 0, 20, 20});
    // The centre shows the brush and the middle of the top row shows the pen. The corners lie
    // outside the curve and stay white, so the fill follows the ellipse and not its box.
    EXPECT_EQ(s.Color(10, 10), kRed);
    EXPECT_EQ(s.Color(10, 0), kBlack);
    EXPECT_EQ(s.Color(0, 0), kWhite);
    EXPECT_EQ(s.Color(19, 19), kWhite);
}

TEST(DrawingContextClipping, NothingDrawnOutsideTheClip) {
    const Rect clip{5, 6, 15, 12};
    Surface s(20, 20);
    // The clip is given when the context is built, and the calls below each reach beyond it, from
    // lines and shapes to pixel, pattern and block copies.
    DrawingContext dc(s, clip);
    dc.SelectPen(SolidPen(kBlack, 2));
    dc.SelectBrush(SolidBrush(kRed));
    dc.MoveTo({-5, -5});
    dc.LineTo({30, 30});
    dc.Rectangle({0, 0, 20, 20});
    dc.Ellipse({2, 2, 18, 18});
    dc.FillRect({0, 0, 20, 20}, SolidBrush(kRed));
    dc.SetPixel(1, 1, kBlack);
    dc.PatBlt({0, 0, 20, 20}, RasterOp::DstInvert);
    Surface src = Gradient(20, 20);
    dc.BitBlt(0, 0, 20, 20, src, 0, 0, RasterOp::SrcCopy);
    dc.StretchBlt(0, 0, 20, 20, src, 0, 0, 5, 5, RasterOp::SrcCopy);
    const PixelSet ink = Inked(s);
    // Pixels outside the clip start white, so ink there is drawing that got past it. The check
    // that something was drawn keeps the loop from passing on an empty set.
    EXPECT_FALSE(ink.empty());
    for (auto [x, y] : ink)
        EXPECT_TRUE(clip.Contains({x, y})) << x << "," << y;
}

TEST(DrawingContextClipping, EllipticRegionClipsAndAnswersPoints) {
    Surface s(20, 20);
    DrawingContext dc(s);
    dc.SelectClipRegion(Region::Ellipse({0, 0, 20, 20}));
    dc.FillRect({0, 0, 20, 20}, SolidBrush(kBlack));
    EXPECT_EQ(s.Color(10, 10), kBlack);
    EXPECT_EQ(s.Color(0, 0), kWhite);
    EXPECT_EQ(s.Color(19, 0), kWhite);
    EXPECT_EQ(s.Color(10, 0), kBlack);

    // A range circle in world units, far larger than a surface.
    const Region range = Region::Ellipse({-30000, -30000, 30000, 30000});
    EXPECT_TRUE(range.Contains({0, 0}));
    EXPECT_TRUE(range.Contains({29999, 0}));
    EXPECT_FALSE(range.Contains({22000, 22000}));
    EXPECT_FALSE(range.Contains({30000, 0}));
    // A region built without a shape is empty and holds no point, rather than standing for no
    // limit.
    EXPECT_FALSE(Region().Contains({0, 0}));
}

TEST(DrawingContextBlocks, StretchByNearestPixel) {
    Surface src(4, 4);
    // Each source pixel stores its own coordinates in red and green, so a copied pixel tells which
    // source pixel it came from.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.SetPixel(x, y, PackPixel(Rgb{uint8_t(x), uint8_t(y), 9}));
    Surface up(8, 8), down(2, 2);
    DrawingContext grow(up), shrink(down);
    grow.StretchBlt(0, 0, 8, 8, src, 0, 0, 4, 4, RasterOp::SrcCopy);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(up.Color(x, y), (Rgb{uint8_t(x / 2), uint8_t(y / 2), 9}));
    shrink.StretchBlt(0, 0, 2, 2, src, 0, 0, 4, 4, RasterOp::SrcCopy);
    // Halving takes source pixels 1 and 3, not 0 and 2. This agrees with sampling at pixel
    // centres: (0 + 0.5) * 2 = 1 and (1 + 0.5) * 2 = 3.
    EXPECT_EQ(down.Color(0, 0), (Rgb{1, 1, 9}));
    EXPECT_EQ(down.Color(1, 0), (Rgb{3, 1, 9}));
    EXPECT_EQ(down.Color(1, 1), (Rgb{3, 3, 9}));
}

TEST(DrawingContextBlocks, OverlappingCopyWithinOneSurface) {
    const Surface before = Gradient(10, 10);
    Surface s = before;
    DrawingContext dc(s);
    // Source and destination are the same surface, so column 4 needs the old column 2, which the
    // copy itself overwrites. A plain pass from left to right would repeat columns 0 and 1 across
    // the picture.
    dc.BitBlt(2, 0, 8, 10, s, 0, 0, RasterOp::SrcCopy);  // scroll right by two
    for (int y = 0; y < 10; ++y)
        for (int x = 2; x < 10; ++x)
            EXPECT_EQ(s.Pixel(x, y), before.Pixel(x - 2, y));
    EXPECT_EQ(s.Pixel(0, 0), before.Pixel(0, 0));
}

// Every direction of an overlapping copy within one surface, partly off its edges and under
// a clip, in the copy mode and in a mode that combines: each destination pixel gets the
// source pixel as it was before the copy.
TEST(DrawingContextBlocks, OverlappingCopiesInEveryDirection) {
    struct Shift {
        int dx, dy;
    };
    const Shift shifts[] = {{3, 0},   {-3, 0}, {0, 2},  {0, -2}, {2, 3},
                            {-2, -3}, {4, -1}, {-1, 4}, {0, 0}};
    // The surface is 12 by 11, so this clip leaves a border one pixel wide on each side that must
    // keep its old value under every shift.
    const Rect clip{1, 1, 11, 10};
    for (const RasterOp op : {RasterOp::SrcCopy, RasterOp::SrcInvert}) {
        for (const Shift sh : shifts) {
            const Surface before = Gradient(12, 11);
            Surface s = before;
            DrawingContext dc(s, clip);
            // The block at (-1, 0) of 13 x 12 pixels, read from (-1 - dx, -dy).
            dc.BitBlt(-1, 0, 13, 12, s, -1 - sh.dx, -sh.dy, op);
            for (int y = 0; y < 11; ++y) {
                for (int x = 0; x < 12; ++x) {
                    std::uint32_t want = before.Pixel(x, y);
                    const int sx = x - sh.dx;
                    const int sy = y - sh.dy;
                    // A pixel changes only if it is inside the clip and its source lies on the
                    // surface. With shift (3, 0), column 2 would read column -1 and stays as it
                    // was, while column 3 takes the old column 0.
                    if (clip.Contains({x, y}) && before.Contains(sx, sy)) {
                        const std::uint32_t src = before.Pixel(sx, sy);
                        // XOR of two opaque pixels clears the top byte, so it is set to 0xFF
                        // again. With shift (0, 0) each pixel meets itself and becomes opaque
                        // black, 0xFF000000.
                        want = op == RasterOp::SrcCopy ? src : ((src ^ want) | 0xFF000000u);
                    }
                    ASSERT_EQ(s.Pixel(x, y), want) << sh.dx << "," << sh.dy << " at " << x << ","
                                                   << y << " op " << static_cast<int>(op);
                }
            }
        }
    }
}

TEST(DrawingContextText, MetricsComeFromTheFace) {
    ASSERT_TRUE(EnsureApplication());
    EXPECT_EQ(MappedFamily("Helv"), "DejaVu Sans");
    EXPECT_EQ(MappedFamily("courier"), "DejaVu Sans Mono");
    for (int height : {6, 14, 30}) {
        const TextMetrics m = GetFontMetrics(CreateFont("Helv", height, 700));
        // The requested height is an upper limit for ascent plus descent, and the face may come
        // out up to 2 pixels smaller.
        EXPECT_LE(m.height, height);
        EXPECT_GE(m.height, height - 2);
        EXPECT_EQ(m.height, m.ascent + m.descent);
        EXPECT_GT(m.ascent, m.descent);
        EXPECT_GT(m.internal_leading, 0);
        EXPECT_GE(m.external_leading, 0);
        EXPECT_GT(m.ave_char_width, 0);
        EXPECT_LT(m.ave_char_width, height);
        EXPECT_EQ(m.weight, 700);
    }
    EXPECT_EQ(ResolvedFamily(CreateFont("Helv", 14)), "DejaVu Sans");
    EXPECT_EQ(ResolvedFamily(CreateFont("Courier", 14)), "DejaVu Sans Mono");
    // Bytes that are not UTF-8 are Latin-1.
    const Font helv = CreateFont("Tms Rmn", 14);
    EXPECT_EQ(TextExtent(helv, "Caf\xE9"), TextExtent(helv, "Caf\xC3\xA9"));
    // Shows that the accented letter takes up width. Otherwise the equality above would also hold
    // if both spellings lost it.
    EXPECT_GT(TextExtent(helv, "Caf\xE9").width, TextExtent(helv, "Caf").width);
    // The last argument asks for an average character width of 4 pixels, and the result may differ
    // by 1.
    const TextMetrics narrow = GetFontMetrics(CreateFont("Helv", 14, 0, false, 4));
    EXPECT_NEAR(narrow.ave_char_width, 4, 1);

    // A second call keeps the application and its bundled faces: the same face, the same metrics.
    const TextMetrics before = GetFontMetrics(CreateFont("Helv", 14, 700));
    ASSERT_TRUE(EnsureApplication());
    EXPECT_EQ(ResolvedFamily(CreateFont("Helv", 14)), "DejaVu Sans");
    const TextMetrics after = GetFontMetrics(CreateFont("Helv", 14, 700));
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(after.ave_char_width, before.ave_char_width);
    EXPECT_EQ(after.external_leading, before.external_leading);
}

TEST(DrawingContextText, TextIsLoggedAndDrawnWithinItsExtent) {
    ASSERT_TRUE(EnsureApplication());
    Surface s(120, 40);
    DrawingContext dc(s);
    dc.SelectFont(CreateFont("Helv", 14, 700));
    dc.SetTextColor(Rgb{10, 50, 150});
    dc.SetBkMode(BkMode::Transparent);
    dc.TextOut({10, 5}, "Main Street");
    const auto texts = testing::DrawnTexts(s);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Main Street");
    // The point given to TextOut is the top left corner of the text's cell, not its baseline, as
    // the bounds on the ink below confirm.
    EXPECT_EQ(texts[0].at, (Point{10, 5}));
    const Size extent = dc.GetTextExtent("Main Street");
    EXPECT_GT(extent.width, 40);
    EXPECT_EQ(extent.height, dc.GetTextMetrics().height);
    const PixelSet ink = Inked(s);
    EXPECT_GT(ink.size(), 30u);
    for (auto [x, y] : ink) {
        EXPECT_GE(x, 10);
        // Allows the last glyph to reach one pixel past the measured width. The other three sides
        // are held exactly.
        EXPECT_LT(x, 10 + extent.width + 1);
        EXPECT_GE(y, 5);
        EXPECT_LT(y, 5 + extent.height);
    }

    Surface o(60, 30, kRed);
    // This context keeps the default background, opaque and white, which shows up on the red
    // surface. Column 40 lies beyond the clip's right side at 30 and must stay red.
    DrawingContext opaque(o, Rect{0, 0, 30, 30});
    opaque.TextOut({2, 2}, "Ab");
    EXPECT_EQ(o.Color(2, 2), kWhite);  // the extent is painted with the background first
    EXPECT_EQ(o.Color(40, 2), kRed);
}

// A printer page keeps its texts as text, once for each place however many bands draw it: the
// glyphs stay out of its pixels, an opaque background is still filled, and the clip the text
// may cover is what the bands' clips make together.
TEST(DrawingContextText, APrinterPageKeepsItsTextsOnceEach) {
    ASSERT_TRUE(EnsureApplication());
    Surface page(200, 300, kRed);
    // Has to come before the bands draw, since it changes what TextOut leaves behind: an entry in
    // the list of texts instead of glyphs in the pixels.
    page.KeepTextsAsText();
    const Font font = CreateFont("Helv", 20, 700);
    const int ascent = GetFontMetrics(font).ascent;
    // Each band replays the whole page, as printing in bands does. That makes 8 calls to TextOut,
    // of which 3 are kept: repeats of the same text, place and colour join, and the text at y =
    // 500 is below the page of 300 rows.
    for (const Rect band : {Rect{0, 0, 200, 150}, Rect{0, 150, 200, 300}}) {
        DrawingContext dc(page, band);
        dc.SelectFont(font);
        dc.SetTextColor(Rgb{0, 0, 255});
        dc.TextOut({10, 140}, "Map Legend");  // across both bands
        dc.SetBkMode(BkMode::Transparent);
        dc.TextOut({10, 5}, "Title");  // in the first band only
        dc.SetTextColor(kBlack);
        dc.TextOut({10, 140}, "Map Legend");  // the same place in another colour
        dc.TextOut({150, 500}, "Far");        // beyond the page
    }
    const PageTexts* kept = page.KeptTexts();
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->texts().size(), 3u);
    const PageText& legend = kept->texts()[0];
    EXPECT_EQ(legend.text, "Map Legend");
    EXPECT_EQ(legend.font, font);
    EXPECT_EQ(legend.color, (Rgb{0, 0, 255}));
    // The kept position is on the baseline, so the ascent is added to the top at 140 that was
    // passed to TextOut.
    EXPECT_EQ(legend.baseline, (Point{10, 140 + ascent}));
    // The text starting at y = 140 crosses the seam at 150, so the clips of both bands join into
    // the full page. The title is drawn near the top and keeps the first band's clip alone.
    EXPECT_EQ(legend.clip, (Rect{0, 0, 200, 300}));
    EXPECT_EQ(kept->texts()[1].text, "Title");
    EXPECT_EQ(kept->texts()[1].clip, (Rect{0, 0, 200, 150}));
    EXPECT_EQ(kept->texts()[2].color, kBlack);
    // No glyph in the pixels: only the opaque backgrounds of the first two texts, in white.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            ASSERT_TRUE(page.Color(x, y) == kRed || page.Color(x, y) == kWhite) << x << "," << y;
    EXPECT_EQ(page.Color(10, 140), kWhite);
    // The title was drawn in transparent mode, so it left neither background nor glyphs, and the
    // page's red still shows at its corner.
    EXPECT_EQ(page.Color(10, 5), kRed);
    // A copy of the page keeps its texts; a screen surface keeps none.
    const Surface copy = page;
    ASSERT_NE(copy.KeptTexts(), nullptr);
    EXPECT_EQ(copy.KeptTexts()->texts().size(), 3u);
    EXPECT_EQ(Surface(10, 10).KeptTexts(), nullptr);
}

// One context draws many texts with one painter; whatever changes between them (font, colour,
// clip rectangle or region, the surface's size) the pixels are those of a fresh context for
// each text.
TEST(DrawingContextText, TextsOfOneContextMatchFreshContexts) {
    ASSERT_TRUE(EnsureApplication());
    // One text together with the change made just before it. Changes add up from step to step, and
    // `what` names the step when a comparison fails.
    struct Step {
        const char* what;
        std::function<void(DrawingContext&)> change;
        Point at;
        const char* text;
    };
    const std::vector<Step> steps = {
        {"first", [](DrawingContext&) {}, {3, 2}, "Oak"},
        {"font",
         [](DrawingContext& dc) { dc.SelectFont(CreateFont("Helv", 20, 700)); },
         {30, 4},
         "Elm"},
        {"colour",
         [](DrawingContext& dc) {
             dc.SetTextColor(Rgb{200, 0, 0});
         },
         {60, 10},
         "Ash"},
        {"clip",
         [](DrawingContext& dc) {
             dc.IntersectClipRect({0, 0, 70, 24});
         },
         {50, 12},
         "Pine"},
        {"region",
         [](DrawingContext& dc) {
             dc.SelectClipRegion(Region::Ellipse({0, 0, 40, 30}));
         },
         {2, 8},
         "Birch"},
        {"no region",
         [](DrawingContext& dc) { dc.SelectClipRegion(std::nullopt); },
         {5, 14},
         "Yew"},
        {"outside the clip", [](DrawingContext&) {}, {90, 10}, "Fir"},
        {"from left of the clip", [](DrawingContext&) {}, {-12, 0}, "Larch"},
    };
    Surface kept(100, 40);
    DrawingContext dc(kept);
    dc.SetBkMode(BkMode::Transparent);
    // One surface shared by the fresh contexts, so it gathers the same texts as `kept` and the two
    // can be compared whole after each step.
    Surface fresh(100, 40);
    // The state a fresh context needs to draw as `dc` does: replayed from the first step.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].change(dc);
        dc.TextOut(steps[i].at, steps[i].text);
        DrawingContext once(fresh);
        once.SetBkMode(BkMode::Transparent);
        // The steps run in their original order up to the present one, because font, colour and
        // clip carry over. Applying only the latest change would leave the fresh context with
        // default settings for the rest.
        for (std::size_t j = 0; j <= i; ++j)
            steps[j].change(once);
        once.TextOut(steps[i].at, steps[i].text);
        ASSERT_TRUE(std::equal(kept.Pixels().begin(), kept.Pixels().end(), fresh.Pixels().begin()))
            << steps[i].what;
    }
    const auto texts = testing::DrawnTexts(kept);
    EXPECT_EQ(texts.size(), steps.size());  // the text outside is logged all the same
    EXPECT_EQ(texts[6].text, "Fir");

    // The surface grows under a context that has drawn: its painter follows the new pixels.
    Surface growing(60, 30);
    DrawingContext before(growing);
    before.TextOut({2, 2}, "Oak");
    growing.Resize(200, 120);
    before.TextOut({20, 12}, "Holly");
    Surface reference(60, 30);
    DrawingContext first(reference);
    first.TextOut({2, 2}, "Oak");
    reference.Resize(200, 120);
    // The older context was made when the surface was 60 by 30 and still clips to that size after
    // the growth. The new one would start with the larger surface, so it is given the old bounds
    // to match.
    DrawingContext second(reference, Rect{0, 0, 60, 30});
    second.TextOut({20, 12}, "Holly");
    EXPECT_TRUE(
        std::equal(growing.Pixels().begin(), growing.Pixels().end(), reference.Pixels().begin()));
    // Guards against an equality between two surfaces on which no text appeared.
    EXPECT_GT(Inked(growing).size(), 30u);
}

}  // namespace
}  // namespace platform
