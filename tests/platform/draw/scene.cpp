/*
 * Paints a fixed 264 by 200 picture in memory that exercises pens, brushes, raster operations,
 * fonts and clipping. DrawScene passes one drawing context through four steps, so whatever a step
 * selects stays in force for the next. The order matters as well: later figures and blits combine
 * with pixels already drawn.
 */
#include "tests/platform/draw/scene.h"

#include <array>

#include "platform/dc.h"

namespace drawscene {

using namespace platform;

namespace {

void Lines(DrawingContext& dc) {
    const std::array<PenStyle, 5> styles = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot,
                                            PenStyle::DashDot, PenStyle::DashDotDot};
    int y = 4;
    for (const PenStyle style : styles) {
        dc.SelectPen(Pen{style, 1, Rgb{20, 40, 160}});
        dc.MoveTo({4, y});
        dc.LineTo({150, y + 9});
        y += 6;
    }
    dc.SelectPen(SolidPen(Rgb{160, 20, 20}, 3));
    const std::array<Point, 4> road = {Point{10, 60}, Point{60, 40}, Point{90, 75}, Point{150, 50}};
    dc.Polyline(road);
    // XOR with yellow flips red and green and keeps blue: where it crosses the road, (160, 20, 20)
    // becomes (95, 235, 20).
    dc.SetDrawMode(DrawMode::XorPen);
    dc.SelectPen(SolidPen(Rgb{255, 255, 0}));
    dc.MoveTo({0, 50});
    dc.LineTo({160, 70});
    // Figures uses the same context, so the XOR mode would otherwise carry into its outlines.
    dc.SetDrawMode(DrawMode::CopyPen);
}

void Figures(DrawingContext& dc) {
    dc.SelectPen(SolidPen(Rgb{0, 0, 0}));
    dc.SelectBrush(HatchBrush(HatchStyle::DiagonalCross, Rgb{0, 120, 0}));
    dc.Rectangle({160, 4, 230, 50});
    dc.SelectBrush(SolidBrush(Rgb{250, 200, 0}));
    dc.Ellipse({170, 20, 235, 75});
    dc.SelectBrush(HollowBrush());
    // Inverts whatever lies under the outline, whatever the pen's colour; the hollow brush leaves
    // the inside alone.
    dc.SetDrawMode(DrawMode::Not);
    dc.Ellipse({150, 10, 200, 60});
    dc.SetDrawMode(DrawMode::CopyPen);
    dc.FillRect({236, 4, 250, 75}, HatchBrush(HatchStyle::Vertical, Rgb{90, 0, 90}));
    // Reaches from 240 to 260 across the strip's edge at 250, so it inverts both hatching and
    // background.
    dc.InvertRect({240, 30, 260, 40});
}

void Blits(DrawingContext& dc) {
    Surface pattern(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pattern.SetPixel(x, y, PackPixel(Rgb{std::uint8_t(x * 16), std::uint8_t(y * 16), 99}));
    dc.BitBlt(4, 80, 16, 16, pattern, 0, 0, RasterOp::SrcCopy);
    dc.BitBlt(24, 80, 16, 16, pattern, 0, 0, RasterOp::SrcInvert);
    // Enlarges the inner 12 by 12 pixels unevenly, about 3.3 times across and twice down.
    dc.StretchBlt(44, 80, 40, 24, pattern, 2, 2, 12, 12, RasterOp::SrcCopy);
    dc.SelectBrush(SolidBrush(Rgb{0, 60, 200}));
    dc.PatBlt({90, 80, 110, 100}, RasterOp::PatInvert);
    // The source is the picture itself: its top left corner, with the starts of the styled lines,
    // is ANDed in further down. The two areas don't overlap.
    dc.BitBlt(114, 80, 30, 20, dc, 0, 0, RasterOp::SrcAnd);
}

void Texts(DrawingContext& dc) {
    struct Line {
        const char* face;
        int height;
        int weight;
        bool italic;
        int width;
        const char* text;
    };
    const std::array<Line, 6> lines = {
        Line{"Helv", 14, 700, false, 0, "Main Street 12"},
        Line{"Tms Rmn", 12, 0, true, 0, "Caf\xC3\xA9 Corner"},
        Line{"Courier", 13, 0, false, 0, "X Coord: 0042"},
        Line{"Small Fonts", 8, 0, false, 0, "WELL 7"},
        Line{"Helv", 16, 0, false, 5, "Narrow Helv"},
        Line{"System", 0, 0, false, 0, "Map Legend"},
    };
    dc.SetBkMode(BkMode::Transparent);
    int y = 104;
    for (const Line& line : lines) {
        dc.SelectFont(CreateFont(line.face, line.height, line.weight, line.italic, line.width));
        dc.SetTextColor(Rgb{std::uint8_t(y), 30, 120});
        dc.TextOut({6, y}, line.text);
        // A height of 0 gives nothing to advance by, so 17 stands in. The lines start at 104, 120,
        // 134, 149, 159 and 177, which also fit the red byte.
        y += line.height == 0 ? 17 : line.height + 2;
    }
    dc.SetBkMode(BkMode::Opaque);
    dc.SetBkColor(Rgb{220, 240, 220});
    dc.SelectFont(CreateFont("Helv", 20, 700));
    dc.SelectClipRegion(Region::Ellipse({150, 100, 260, 150}));
    dc.TextOut({150, 112}, "Elliptic clip");
    // The ellipse ends at y 150, where the next box begins, so intersecting with it would leave
    // nothing to draw in.
    dc.SelectClipRegion(std::nullopt);
    dc.IntersectClipRect({150, 150, 210, 190});
    dc.TextOut({150, 158}, "Cut at the clip box");
}

}  // namespace

Surface DrawScene() {
    Surface picture(264, 200);
    DrawingContext dc(picture);
    Lines(dc);
    Figures(dc);
    Blits(dc);
    Texts(dc);
    return picture;
}

}  // namespace drawscene
