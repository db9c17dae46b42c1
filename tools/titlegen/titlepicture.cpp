/*
 * Paints the title picture in layers on one surface, each later layer covering the earlier ones:
 * ground, water, roads, towns, compass, scale bar, cartouche and frame. The painters share one
 * drawing context, whose pen, brush, font and text colour carry over from one to the next, so each
 * selects what it uses before drawing. Positions are fixed pixel coordinates that suit the
 * constant picture size. Only the subtitle varies, and its type shrinks to suit the frame.
 */
#include "tools/titlegen/titlepicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/dc.h"

namespace tvx::titlegen {

namespace {

using platform::Brush;
using platform::DrawingContext;
using platform::Point;
using platform::Rect;
using platform::Rgb;

constexpr int kWidth = kTitleWidth;
constexpr int kHeight = kTitleHeight;

constexpr Rgb kPaper{246, 240, 220};
constexpr Rgb kInk{70, 50, 30};
constexpr Rgb kPark{206, 226, 182};
constexpr Rgb kWater{168, 204, 236};
constexpr Rgb kShore{96, 144, 200};
constexpr Rgb kStreet{214, 204, 184};
constexpr Rgb kHighwayEdge{150, 90, 20};
constexpr Rgb kHighway{240, 170, 60};
constexpr Rgb kRoad{100, 100, 0};
constexpr Rgb kTown{200, 0, 0};
constexpr Rgb kNavy{20, 40, 96};

// Fills the triangle by rows: every pixel whose centre lies inside.
void FillTriangle(DrawingContext& dc, Point a, Point b, Point c, Rgb colour) {
    const int top = std::min({a.y, b.y, c.y});
    const int bottom = std::max({a.y, b.y, c.y});
    const Point corners[3] = {a, b, c};
    for (int y = top; y <= bottom; ++y) {
        // Rows are tested at their centre. Corners have whole coordinates, so a centre never falls
        // exactly on a corner, and a row crosses either two edges or none.
        const double cy = y + 0.5;
        double lo = 1e9, hi = -1e9;
        for (int e = 0; e < 3; ++e) {
            const Point p = corners[e];
            const Point q = corners[(e + 1) % 3];
            // Skips an edge with both ends on the same side of the row centre. That includes
            // horizontal edges, so the division below never has a zero divisor.
            if ((cy < p.y) == (cy < q.y))
                continue;
            const double x = p.x + (cy - p.y) * (q.x - p.x) / double(q.y - p.y);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        if (lo > hi)
            continue;
        // Turns the crossings into the pixels whose centres lie between them: lo 10.2 and hi 13.7
        // give from 10 and to 13. A sliver from 10.6 to 11.4 holds no centre and gives from 11 and
        // to 10, an empty rectangle.
        const int from = static_cast<int>(std::ceil(lo - 0.5));
        const int to = static_cast<int>(std::floor(hi - 0.5));
        dc.FillRect(Rect{from, y, to + 1, y + 1}, platform::SolidBrush(colour));
    }
}

void Stroke(DrawingContext& dc, const std::vector<Point>& path, platform::Pen pen) {
    dc.SelectPen(pen);
    dc.Polyline(path);
    // The last point is left out by the line rule; a round end looks better on thick roads.
    if (!path.empty())
        dc.SetPixel(path.back().x, path.back().y, pen.color);
}

// Samples the river every 4 pixels, starting and ending outside the picture so that its ends do
// not show. The line falls from y 285 at the left edge to about 215 at the right; the half sine
// wave bows it upward by up to 35, and the faster one adds small bends of up to 6.
std::vector<Point> River() {
    std::vector<Point> path;
    for (int x = -10; x <= kWidth + 10; x += 4) {
        const double t = x / double(kWidth);
        const int y = static_cast<int>(285 - 70 * t - 35 * std::sin(t * std::numbers::pi) +
                                       6 * std::sin(t * 9 * std::numbers::pi));
        path.push_back({x, y});
    }
    return path;
}

void PaintGround(DrawingContext& dc) {
    dc.FillRect({0, 0, kWidth, kHeight}, platform::SolidBrush(kPaper));
    // Without a pen the parks get no outline. The street grid comes after them and so runs across
    // them.
    dc.SelectPen(platform::NullPen());
    dc.SelectBrush(platform::SolidBrush(kPark));
    dc.Ellipse({30, 40, 140, 110});
    dc.Ellipse({300, 250, 420, 330});
    dc.Ellipse({360, 60, 450, 120});
    // Streets of the towns: a fine grid.
    dc.SelectPen(platform::SolidPen(kStreet));
    for (int x = 12; x < kWidth; x += 22) {
        dc.MoveTo({x, 0});
        dc.LineTo({x, kHeight});
    }
    for (int y = 10; y < kHeight; y += 22) {
        dc.MoveTo({0, y});
        dc.LineTo({kWidth, y});
    }
}

void PaintWater(DrawingContext& dc) {
    const std::vector<Point> river = River();
    // The wider shore stroke goes first; the water stroke over it leaves a rim of about a pixel
    // and a half on each side.
    Stroke(dc, river, platform::SolidPen(kShore, 9));
    Stroke(dc, river, platform::SolidPen(kWater, 6));
    dc.SelectPen(platform::SolidPen(kShore, 2));
    dc.SelectBrush(platform::SolidBrush(kWater));
    dc.Ellipse({48, 250, 150, 320});
}

void PaintRoads(DrawingContext& dc) {
    const std::vector<std::vector<Point>> highways = {
        {{-5, 200}, {80, 180}, {170, 190}, {260, 150}, {350, 160}, {480, 120}},
        {{120, -5}, {140, 90}, {170, 190}, {200, 280}, {190, 380}},
    };
    // All edges are drawn before any filling. Finishing one highway at a time would lay the dark
    // edge of the second across the first where they meet at 170, 190.
    for (const auto& road : highways)
        Stroke(dc, road, platform::SolidPen(kHighwayEdge, 6));
    for (const auto& road : highways)
        Stroke(dc, road, platform::SolidPen(kHighway, 4));
    // Each of these starts at a corner point of a highway, so moving such a point there means
    // moving it here too.
    const std::vector<std::vector<Point>> roads = {
        {{260, 150}, {300, 230}, {380, 260}, {480, 300}},
        {{350, 160}, {400, 90}, {430, -5}},
        {{80, 180}, {60, 120}, {20, -5}},
        {{200, 280}, {290, 320}, {380, 380}},
    };
    for (const auto& road : roads)
        Stroke(dc, road, platform::SolidPen(kRoad, 2));
    // A railway, dashed.
    dc.SelectPen(platform::Pen{platform::PenStyle::Dash, 1, kInk});
    // Keeps the gaps between the dashes open, so that the map shows through.
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.MoveTo({-5, 330});
    dc.LineTo({250, 300});
    dc.LineTo({480, 220});
}

void PaintTowns(DrawingContext& dc) {
    struct Town {
        Point at;
        const char* name;
    };
    // These positions repeat corner points of the highways in PaintRoads, which puts the dots on
    // the roads; change both together.
    const Town towns[] = {{{170, 190}, "Riverton"},
                          {{260, 150}, "Millbrook"},
                          {{350, 160}, "Eastfield"},
                          {{200, 280}, "Southgate"},
                          {{80, 180}, "Westport"}};
    dc.SelectFont(platform::CreateFont("Helv", 13, 700));
    dc.SetBkMode(platform::BkMode::Transparent);
    for (const Town& t : towns) {
        dc.SelectPen(platform::SolidPen(kInk));
        dc.SelectBrush(platform::SolidBrush(kTown));
        dc.Ellipse({t.at.x - 5, t.at.y - 5, t.at.x + 6, t.at.y + 6});
        // A pale halo keeps the name readable over roads.
        dc.SetTextColor(kPaper);
        // Nine copies, shifted by up to one pixel each way, make the halo; the ink copy must come
        // last to lie on top.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                dc.TextOut({t.at.x + 8 + dx, t.at.y + 2 + dy}, t.name);
        dc.SetTextColor(kInk);
        dc.TextOut({t.at.x + 8, t.at.y + 2}, t.name);
    }
}

void PaintCompass(DrawingContext& dc, Point c) {
    dc.SelectBrush(platform::SolidBrush(kPaper));
    dc.SelectPen(platform::SolidPen(kInk));
    dc.Ellipse({c.x - 44, c.y - 44, c.x + 45, c.y + 45});
    dc.SelectBrush(platform::HollowBrush());
    dc.Ellipse({c.x - 37, c.y - 37, c.x + 38, c.y + 38});
    dc.Ellipse({c.x - 35, c.y - 35, c.x + 36, c.y + 36});
    // Eight points: the long ones half dark, half light, so the rose looks raised.
    for (int k = 0; k < 8; ++k) {
        // The angle runs clockwise from north, hence sine for x and minus cosine for y: k 0 has
        // its tip at c.y - 50, k 2 at c.x + 50.
        const double angle = k * std::numbers::pi / 4;
        const double length = k % 2 == 0 ? 50 : 28;
        const double side = k % 2 == 0 ? 9 : 6;
        const Point tip{c.x + int(std::lround(length * std::sin(angle))),
                        c.y - int(std::lround(length * std::cos(angle)))};
        // The base corners lie a quarter turn to either side of the tip's direction. For k 0 they
        // are 9 pixels left and right of the centre, so the two triangles share the line from
        // centre to tip.
        const Point left{c.x + int(std::lround(side * std::sin(angle - std::numbers::pi / 2))),
                         c.y - int(std::lround(side * std::cos(angle - std::numbers::pi / 2)))};
        const Point right{c.x + int(std::lround(side * std::sin(angle + std::numbers::pi / 2))),
                          c.y - int(std::lround(side * std::cos(angle + std::numbers::pi / 2)))};
        // North alone is red, to match the letter above it.
        FillTriangle(dc, c, tip, left, k == 0 ? kTown : kNavy);
        FillTriangle(dc, c, tip, right, k == 0 ? Rgb{240, 120, 110} : Rgb{150, 170, 210});
    }
    dc.SelectFont(platform::CreateFont("Helv", 16, 700));
    dc.SetTextColor(kTown);
    dc.SetBkMode(platform::BkMode::Transparent);
    const platform::Size n = dc.GetTextExtent("N");
    // Centred over the north tip, which reaches 50 pixels above the centre, and placed just clear
    // of it.
    dc.TextOut({c.x - n.width / 2, c.y - 51 - n.height}, "N");
}

void PaintScaleBar(DrawingContext& dc, Point at) {
    dc.SelectPen(platform::SolidPen(kInk));
    for (int k = 0; k < 4; ++k) {
        dc.SelectBrush(platform::SolidBrush(k % 2 == 0 ? kInk : kPaper));
        // Boxes are 26 wide but 25 apart, so neighbours share a border line. The four steps make
        // 100 pixels, which puts the label 5 at the middle, near at.x + 50.
        dc.Rectangle({at.x + 25 * k, at.y, at.x + 25 * k + 26, at.y + 7});
    }
    dc.SelectFont(platform::CreateFont("Helv", 11, 0));
    dc.SetTextColor(kInk);
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.TextOut({at.x - 3, at.y + 9}, "0");
    dc.TextOut({at.x + 47, at.y + 9}, "5");
    dc.TextOut({at.x + 93, at.y + 9}, "10 miles");
}

void PaintCartouche(DrawingContext& dc, std::string_view subtitle) {
    const Rect box{95, 22, 375, 124};
    // The shadow, 5 pixels down and right, has to be drawn before the box that covers most of it.
    dc.FillRect({box.left + 5, box.top + 5, box.right + 5, box.bottom + 5},
                platform::SolidBrush(Rgb{180, 170, 150}));
    dc.SelectPen(platform::SolidPen(kInk, 2));
    dc.SelectBrush(platform::SolidBrush(Rgb{255, 252, 240}));
    dc.Rectangle(box);
    dc.SelectPen(platform::SolidPen(kInk));
    dc.SelectBrush(platform::HollowBrush());
    dc.Rectangle({box.left + 5, box.top + 5, box.right - 5, box.bottom - 5});

    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SelectFont(platform::CreateFont("Helv", 62, 700));
    const platform::Size name = dc.GetTextExtent("Terravex");
    // Centres the measured name in the box; the pale copy 3 pixels off goes first, as its shadow.
    const int x = (box.left + box.right - name.width) / 2;
    dc.SetTextColor(Rgb{170, 190, 220});
    dc.TextOut({x + 3, box.top + 9 + 3}, "Terravex");
    dc.SetTextColor(kNavy);
    dc.TextOut({x, box.top + 9}, "Terravex");

    // The line beneath the name: smaller type for a long one, so that it fits the frame.
    const int room = box.right - box.left - 24;
    int height = 17;
    dc.SelectFont(platform::CreateFont("Helv", height, 0, true));
    platform::Size m = dc.GetTextExtent(subtitle);
    // Tries heights from 17 down to 9 until the text fits the 256 pixels of room. At 9 it stops
    // regardless, so a very long subtitle can still be wider than the room. The font must be
    // selected before each measurement, and the last one selected is the one drawn with.
    while (m.width > room && height > 9) {
        --height;
        dc.SelectFont(platform::CreateFont("Helv", height, 0, true));
        m = dc.GetTextExtent(subtitle);
    }
    dc.SetTextColor(kInk);
    dc.TextOut({(box.left + box.right - m.width) / 2, box.bottom - 12 - m.height}, subtitle);
}

void PaintFrame(DrawingContext& dc) {
    // The hollow brush keeps the two rectangles from painting over the finished picture.
    dc.SelectBrush(platform::HollowBrush());
    dc.SelectPen(platform::SolidPen(kInk, 3));
    dc.Rectangle({2, 2, kWidth - 2, kHeight - 2});
    dc.SelectPen(platform::SolidPen(kInk));
    dc.Rectangle({8, 8, kWidth - 8, kHeight - 8});
}

}  // namespace

// The order of the calls is the stacking order: roads must follow the water to cross it, and the
// towns must follow the roads to sit on them.
platform::Surface PaintTitlePicture(std::string_view subtitle) {
    platform::Surface picture(kWidth, kHeight, kPaper);
    DrawingContext dc(picture);
    PaintGround(dc);
    PaintWater(dc);
    PaintRoads(dc);
    PaintTowns(dc);
    PaintCompass(dc, {404, 292});
    PaintScaleBar(dc, {34, 340});
    PaintCartouche(dc, subtitle);
    PaintFrame(dc);
    return picture;
}

}  // namespace tvx::titlegen
