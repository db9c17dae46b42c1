/*
 * Draws lines, figures, fills, block copies and text straight into the 32-bit pixels of a surface
 * that the context points to but does not own. Lines and outlines are first turned into lists of
 * pixels, then stroked by PlotFigure; plain thin lines skip that step. The clip box and the
 * optional clip region limit the drawing, and a change to either raises a counter that tells the
 * text painter to take over the new clip. The dash phase lives in the context, so MoveTo restarts
 * a pattern and successive LineTo calls continue it. Text goes through a Qt painter kept between
 * calls.
 */
#include "platform/dc.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "platform/font_qt.h"

namespace platform {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Right and bottom edges are exclusive. Rectangles that do not meet give the zero rectangle rather
// than one with crossed edges, so callers can loop over the result or test it without a special
// case.
Rect Intersect(Rect a, Rect b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.IsEmpty())
        return {};
    return r;
}

// The rectangle of a block at (x, y), its far edges kept within int.
Rect BlockRect(int x, int y, int width, int height) {
    auto edge = [](int from, int size) {
        // The sum is made in 64 bits and then clamped: from 2147483647 with size 10 the edge stays
        // 2147483647 instead of overflowing.
        const std::int64_t e = std::int64_t{from} + size;
        return static_cast<int>(std::clamp<std::int64_t>(e, INT32_MIN, INT32_MAX));
    };
    return Rect{x, y, edge(x, width), edge(y, height)};
}

// Swaps crossed edges, so a caller may give the corners in either order. A rectangle of zero width
// or height stays empty.
Rect Normalised(Rect r) {
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    return r;
}

// Pens wider than this draw this wide.
constexpr int kWidestPen = 256;
// Every dash pattern repeats after this many pixels.
constexpr std::int64_t kStylePeriod = 24;

// On and off runs of the styled pens, in pixels along the path.
bool StyleOn(PenStyle style, std::int64_t step) {
    // Takes the step modulo the sum of the runs, then walks the runs, flipping between on and off.
    // For DashDot at step 16: 16 - 9 = 7 leaves the dash, 7 - 6 = 1 leaves the gap, and 1 < 3 lies
    // in the dot, so the pixel is on.
    auto in_runs = [step](std::initializer_list<int> runs) {
        int period = 0;
        for (int run : runs)
            period += run;
        std::int64_t at = step % period;
        bool on = true;
        for (int run : runs) {
            if (at < run)
                return on;
            at -= run;
            on = !on;
        }
        return on;
    };
    switch (style) {
        case PenStyle::Dash:
            return in_runs({18, 6});
        case PenStyle::Dot:
            return in_runs({3, 3});
        case PenStyle::DashDot:
            return in_runs({9, 6, 3, 6});
        case PenStyle::DashDotDot:
            return in_runs({9, 3, 3, 3, 3, 3});
        case PenStyle::Solid:
        case PenStyle::Null:
            break;
    }
    return true;
}

// The pattern is an 8 by 8 cell tied to surface coordinates, not to the figure, so neighbouring
// fills join without a seam. The mask also wraps negative coordinates correctly. Forward holds
// (0,0), (1,1) and so on, running down to the right; backward holds (0,7), (1,6) up to (7,0).
bool HatchBit(HatchStyle hatch, int x, int y) {
    const int hx = x & 7;
    const int hy = y & 7;
    const bool horizontal = hy == 0;
    const bool vertical = hx == 0;
    const bool forward = ((hx - hy) & 7) == 0;
    const bool backward = ((hx + hy) & 7) == 7;
    switch (hatch) {
        case HatchStyle::Horizontal:
            return horizontal;
        case HatchStyle::Vertical:
            return vertical;
        case HatchStyle::ForwardDiagonal:
            return forward;
        case HatchStyle::BackwardDiagonal:
            return backward;
        case HatchStyle::Cross:
            return horizontal || vertical;
        case HatchStyle::DiagonalCross:
            return forward || backward;
    }
    return false;
}

// s, p and d are the source, pattern and destination pixels. Inverting or combining opaque pixels
// with XOR clears the top byte, so those cases set it again: 0xFFFF0000 ^ 0xFF00FF00 is
// 0x00FFFF00, returned as 0xFFFFFF00. An operation outside the list leaves the destination as it
// is.
std::uint32_t Combine(RasterOp op, std::uint32_t s, std::uint32_t p, std::uint32_t d) {
    switch (op) {
        case RasterOp::SrcCopy:
            return s;
        case RasterOp::SrcPaint:
            return s | d;
        case RasterOp::SrcAnd:
            return s & d;
        case RasterOp::SrcInvert:
            return (s ^ d) | kOpaque;
        case RasterOp::NotSrcCopy:
            return ~s | kOpaque;
        case RasterOp::DstInvert:
            return ~d | kOpaque;
        case RasterOp::PatCopy:
            return p;
        case RasterOp::PatInvert:
            return (p ^ d) | kOpaque;
        case RasterOp::Blackness:
            return PackPixel(Rgb{0, 0, 0});
        case RasterOp::Whiteness:
            return PackPixel(Rgb{255, 255, 255});
    }
    return d;
}

// Tells PatBlt whether the brush matters. The other operations it handles work the same under a
// hollow or hatched brush.
bool UsesPattern(RasterOp op) {
    return op == RasterOp::PatCopy || op == RasterOp::PatInvert;
}

// Calls visit(k, x, y) (k a 64-bit step) for the pixels k = 0 .. n-1 of the line from `a` towards
// `b` (the end pixel excluded) that may fall inside `bounds`; pixels far outside are skipped
// without being walked, so that long lines off the surface cost nothing. Pixel k lies k steps along
// the major axis and round(k * minor / major) along the minor one, ties going away from `a`.
template <typename Visit>
void ForEachLinePixel(Point a, Point b, Rect bounds, Visit visit) {
    if (bounds.IsEmpty())
        return;
    // The differences are taken in 64 bits because two int coordinates can lie further apart than
    // an int can hold.
    const std::int64_t dx = std::int64_t{b.x} - a.x;
    const std::int64_t dy = std::int64_t{b.y} - a.y;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    const bool x_major = adx >= ady;
    // The longer axis gives the number of pixels, one for each step along it. A line whose ends
    // coincide has none, since the end pixel is not part of the line.
    const std::int64_t n = x_major ? adx : ady;
    if (n == 0)
        return;
    const std::int64_t minor = x_major ? ady : adx;
    const int smaj = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int smin = (x_major ? dy : dx) < 0 ? -1 : (minor == 0 ? 0 : 1);
    const std::int64_t amaj = x_major ? a.x : a.y;
    const std::int64_t amin = x_major ? a.y : a.x;
    const std::int64_t lo_maj = x_major ? bounds.left : bounds.top;
    const std::int64_t hi_maj = (x_major ? bounds.right : bounds.bottom) - 1;
    const std::int64_t lo_min = x_major ? bounds.top : bounds.left;
    const std::int64_t hi_min = (x_major ? bounds.bottom : bounds.right) - 1;

    // Rounded division in integers, halves going up. With n = 4 and minor = 2, steps 0 to 3 give
    // offsets 0, 1, 1, 2: step 1 is exactly 0.5 and already moves one pixel away from the start.
    auto offset = [&](std::int64_t k) { return (2 * k * minor + n) / (2 * n); };

    // Steps whose major coordinate lies inside the bounds.
    std::int64_t k0 = 0;
    std::int64_t k1 = n - 1;
    // Solves the major coordinate for k. A line going right from x = -100 into bounds that start
    // at 0 begins at k0 = 100. When the line runs the other way, the far bound gives the first
    // step and the near one the last.
    if (smaj > 0) {
        k0 = std::max(k0, lo_maj - amaj);
        k1 = std::min(k1, hi_maj - amaj);
    } else {
        k0 = std::max(k0, amaj - hi_maj);
        k1 = std::min(k1, amaj - lo_maj);
    }
    if (k0 > k1)
        return;
    // Steps whose minor coordinate lies inside: the offset grows with k, so search for the ends.
    std::int64_t want_lo = 0;
    std::int64_t want_hi = 0;
    if (smin > 0) {
        want_lo = lo_min - amin;
        want_hi = hi_min - amin;
    } else if (smin < 0) {
        want_lo = amin - hi_min;
        want_hi = amin - lo_min;
    } else {
        // The line is straight along the major axis, so its one minor coordinate is either inside
        // for all steps or for none. The range 0 to 0 then matches the constant offset 0 in the
        // searches below.
        if (amin < lo_min || amin > hi_min)
            return;
        want_lo = 0;
        want_hi = 0;
    }
    // Binary search over k0 to k1 for the first step whose offset reaches the value; the result is
    // k1 + 1 when none does. It relies on offset never falling as k grows.
    auto first_at_least = [&](std::int64_t value) {
        std::int64_t lo = k0;
        std::int64_t hi = k1 + 1;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (offset(mid) >= value) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    };
    const std::int64_t from = first_at_least(want_lo);
    // The last step inside is the one before the offset first passes want_hi. If the line misses
    // the bounds along the minor axis, this falls below `from` and the loop does not run.
    const std::int64_t to = first_at_least(want_hi + 1) - 1;
    for (std::int64_t k = from; k <= to; ++k) {
        const std::int64_t major = amaj + smaj * k;
        const std::int64_t minor_at = amin + smin * offset(k);
        // Each pixel lies between the two ends, which are ints, so narrowing loses nothing.
        const int x = static_cast<int>(x_major ? major : minor_at);
        const int y = static_cast<int>(x_major ? minor_at : major);
        visit(k, x, y);
    }
}

// The outline of the ellipse in a box, one quarter at a time: for each column i (0 at the
// centre) the rows j (0 at the centre) it covers, from the top of the quarter to its right end.
struct QuarterPixel {
    int i;
    int j;
};

// One quarter is enough, because Ellipse mirrors it into the other three. The odd flags say
// whether the middle column or row is a single one shared by both halves; mirroring must not draw
// it twice.
struct EllipseGeometry {
    std::vector<QuarterPixel> quarter;  // outline of the top-right quarter, in path order
    std::vector<int> inner_rows;        // per column: rows 0 .. inner_rows[i]-1 lie inside
    bool odd_width = false;
    bool odd_height = false;
};

// Midpoint rule: where the outline is flatter than 45 degrees each column takes the row nearest
// the curve at its centre, where it is steeper each row takes the nearest column. The quarter
// then runs 8-connected from the top (0, B) to the side (A, 0), one pixel thin.
EllipseGeometry MakeEllipse(int width, int height) {
    EllipseGeometry g;
    g.odd_width = width % 2 == 1;
    g.odd_height = height % 2 == 1;
    // The half axes run between the centres of the outermost pixels. Width 5 gives a = 2 with
    // column 0 on the centre (fx = 0); width 6 gives a = 2.5 with column 0 half a pixel off it (fx
    // = 0.5). Both have last_column = 2.
    const double a = (width - 1) / 2.0;
    const double b = (height - 1) / 2.0;
    const double fx = g.odd_width ? 0.0 : 0.5;
    const double fy = g.odd_height ? 0.0 : 0.5;
    const int last_column = (width - 1) / 2;
    const int last_row = (height - 1) / 2;
    // Solves the ellipse equation for the other coordinate. The tests at both ends come first:
    // they avoid dividing by a zero half axis in a box one pixel wide or high, and the root of a
    // negative number from rounding.
    auto along = [](double t, double semi, double other_semi) {
        if (t <= 0)
            return other_semi;
        if (t >= semi)
            return 0.0;
        const double u = t / semi;
        return other_semi * std::sqrt(1.0 - u * u);
    };
    auto nearest = [](double v, int most) {
        return std::clamp(static_cast<int>(std::floor(v + 0.5)), 0, most);
    };
    const double diagonal = std::sqrt(a * a + b * b);
    // The point where the curve has a slope of 45 degrees. For a circle with a = b = 5 both values
    // are 25 / 7.07, about 3.54, so columns 0 to 3 choose their rows and rows 0 to 3 choose their
    // columns.
    const double turn_x = diagonal > 0 ? a * a / diagonal : 0;
    const double turn_y = diagonal > 0 ? b * b / diagonal : 0;

    std::vector<QuarterPixel> raw;
    // The first and last points are put in outright, so that the quarter meets its mirror images
    // at the top and at the side whatever the rounding gives.
    raw.push_back({0, last_row});
    for (int i = 0; i <= last_column; ++i) {
        const double x = i + fx;
        // Column 0 is taken even when its centre is already past the turning point, as in a very
        // narrow box. The loop over the rows does the same for row 0.
        if (i > 0 && x > turn_x)
            break;
        raw.push_back({i, nearest(along(x, a, b) - fy, last_row)});
    }
    std::vector<QuarterPixel> steep;
    for (int j = 0; j <= last_row; ++j) {
        const double y = j + fy;
        if (j > 0 && y > turn_y)
            break;
        steep.push_back({nearest(along(y, b, a) - fx, last_column), j});
    }
    // The steep part was gathered from the side upwards, so it is appended in reverse to carry on
    // downwards from the flat part.
    raw.insert(raw.end(), steep.rbegin(), steep.rend());
    raw.push_back({last_column, 0});

    // Monotone, gaps closed by diagonal and straight steps, duplicates dropped.
    std::vector<QuarterPixel> path;
    for (QuarterPixel p : raw) {
        if (!path.empty()) {
            QuarterPixel at = path.back();
            // Where the two parts meet, rounding may step backwards. Clamping keeps i from falling
            // and j from rising, which the gap filling and the corner removal below rely on.
            p.i = std::max(p.i, at.i);
            p.j = std::min(p.j, at.j);
            // Walks towards the next point, diagonally while both coordinates differ. From (0,5)
            // to (3,4) it adds (1,4) and (2,4), and the point itself follows below.
            while (p.i - at.i > 1 || at.j - p.j > 1) {
                if (p.i > at.i)
                    ++at.i;
                if (at.j > p.j)
                    --at.j;
                path.push_back(at);
            }
            if (p.i == path.back().i && p.j == path.back().j)
                continue;
        }
        path.push_back(p);
    }
    // Corners that a diagonal step makes unnecessary.
    for (std::size_t k = 1; k + 1 < path.size();) {
        const QuarterPixel before = path[k - 1];
        const QuarterPixel after = path[k + 1];
        // The pixels before and after already touch, so the middle one would only thicken the
        // line: in (2,3), (3,3), (3,2) the corner (3,3) goes. After an erase k stays, because a
        // new pixel has moved into its place.
        if (after.i - before.i <= 1 && before.j - after.j <= 1) {
            path.erase(path.begin() + std::ptrdiff_t(k));
        } else {
            ++k;
        }
    }
    g.quarter = path;
    // Each column starts full and is cut down to its lowest outline pixel. The inside therefore
    // never includes an outline pixel, so fill and outline do not touch the same pixel twice in
    // the inverting modes.
    g.inner_rows.assign(static_cast<std::size_t>(last_column + 1), last_row + 1);
    for (const QuarterPixel& p : path) {
        int& rows = g.inner_rows[std::size_t(p.i)];
        rows = std::min(rows, p.j);
    }
    return g;
}

}  // namespace

// Only a pointer to the surface is kept, so the surface must outlive the context. The requested
// clip is cut to the surface's size at this moment.
DrawingContext::DrawingContext(Surface& surface, Rect clip)
    : surface_(&surface), clip_(Intersect(clip, Rect{0, 0, surface.width(), surface.height()})) {}

DrawingContext::DrawingContext(Surface& surface)
    : DrawingContext(surface, Rect{0, 0, surface.width(), surface.height()}) {}

// Like the other selectors here, it returns the previous value, so that a caller can put it back
// when done.
Pen DrawingContext::SelectPen(const Pen& pen) {
    return std::exchange(pen_, pen);
}
Brush DrawingContext::SelectBrush(const Brush& brush) {
    return std::exchange(brush_, brush);
}
Font DrawingContext::SelectFont(const Font& font) {
    return std::exchange(font_, font);
}
DrawMode DrawingContext::SetDrawMode(DrawMode mode) {
    return std::exchange(mode_, mode);
}
Rgb DrawingContext::SetTextColor(Rgb color) {
    return std::exchange(text_color_, color);
}
Rgb DrawingContext::SetBkColor(Rgb color) {
    return std::exchange(bk_color_, color);
}
BkMode DrawingContext::SetBkMode(BkMode mode) {
    return std::exchange(bk_mode_, mode);
}

// The new box is cut with the current one, so a call can narrow the clip but not widen it. The
// counter makes the next TextOut renew the clip of its painter.
void DrawingContext::IntersectClipRect(Rect r) {
    clip_ = Intersect(clip_, Normalised(r));
    ++clip_changes_;
}

// The region applies in addition to the clip box and replaces any earlier region; an empty
// optional removes it. The counter has to move here too, or text would keep the old shape.
void DrawingContext::SelectClipRegion(std::optional<Region> region) {
    region_ = std::move(region);
    ++clip_changes_;
}

bool DrawingContext::Visible(int x, int y) const {
    return clip_.Contains(Point{x, y}) && (!region_ || region_->Contains(Point{x, y}));
}

// Combines the pen's pixel with the one on the surface according to the draw mode. The Not mode
// ignores the pen's colour. In both XOR modes a second pass with the same colour restores the
// pixel, since d ^ p ^ p is d; this is why figures must not visit a pixel twice.
void DrawingContext::Plot(int x, int y, std::uint32_t pen_pixel) {
    if (!Visible(x, y))
        return;
    const std::uint32_t d = surface_->Pixel(x, y);
    std::uint32_t out = pen_pixel;
    switch (mode_) {
        case DrawMode::CopyPen:
            break;
        case DrawMode::Not:
            out = ~d | kOpaque;
            break;
        case DrawMode::XorPen:
            out = (d ^ pen_pixel) | kOpaque;
            break;
        case DrawMode::NotXorPen:
            out = ~(d ^ pen_pixel) | kOpaque;
            break;
    }
    surface_->SetPixel(x, y, out);
}

// Strokes the path pixels with the pen: a styled pen shows its dashes (gaps in the background
// colour when opaque), starting `first_step` pixels into its pattern; a wide pen draws a square
// of its width around each pixel. In a mode other than copy each pixel is touched once, so that
// drawing a figure twice in the inverting mode restores the picture.
void DrawingContext::PlotFigure(std::span<const Point> pixels, bool styled,
                                std::int64_t first_step) {
    if (pen_.style == PenStyle::Null)
        return;
    const std::uint32_t ink = PackPixel(pen_.color);
    const std::uint32_t gap = PackPixel(bk_color_);
    // A width of zero or below draws as one pixel.
    const int width = std::clamp(pen_.width, 1, kWidestPen);
    if (width == 1) {
        for (std::size_t k = 0; k < pixels.size(); ++k) {
            const Point p = pixels[k];
            // The index in the list stands for the distance along the path, so the list must hold
            // neighbouring pixels in path order with none left out in between.
            if (!styled || StyleOn(pen_.style, (first_step + std::int64_t(k)) % kStylePeriod)) {
                Plot(p.x, p.y, ink);
            } else if (bk_mode_ == BkMode::Opaque) {
                Plot(p.x, p.y, gap);
            }
        }
        return;
    }
    // An even width puts its extra pixel to the right and below: width 3 covers p.x - 1 to p.x +
    // 1, width 4 covers p.x - 1 to p.x + 2.
    const int before = (width - 1) / 2;
    // In copy mode painting a pixel again changes nothing, so the overlapping squares are simply
    // filled one after another. The dash style is not used for wide pens.
    if (mode_ == DrawMode::CopyPen) {
        for (const Point p : pixels) {
            FillRect(Rect{p.x - before, p.y - before, p.x - before + width, p.y - before + width},
                     SolidBrush(pen_.color));
        }
        return;
    }
    std::vector<Point> covered;
    for (const Point p : pixels) {
        for (int y = p.y - before; y < p.y - before + width; ++y) {
            for (int x = p.x - before; x < p.x - before + width; ++x) {
                if (Visible(x, y))
                    covered.push_back({x, y});
            }
        }
    }
    // The squares of neighbouring path pixels overlap heavily. Sorting brings equal points
    // together, which std::unique needs, as it drops only adjacent duplicates.
    std::sort(covered.begin(), covered.end(),
              [](Point l, Point r) { return l.y != r.y ? l.y < r.y : l.x < r.x; });
    covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
    for (const Point p : covered)
        Plot(p.x, p.y, ink);
}

// Appends the pixels of the line that may show; returns the step of the first one (-1: none).
std::int64_t DrawingContext::LinePixels(Point from, Point to, std::vector<Point>& out) const {
    // A wide pen can reach into the clip from a path pixel outside it, so the bounds grow by the
    // pen's width on each side. Plotting clips the surplus.
    const int margin = std::clamp(pen_.width, 1, kWidestPen);
    const Rect bounds{clip_.left - margin, clip_.top - margin, clip_.right + margin,
                      clip_.bottom + margin};
    std::int64_t first_step = -1;
    ForEachLinePixel(from, to, bounds, [&](std::int64_t k, int x, int y) {
        if (first_step < 0)
            first_step = k;
        out.push_back({x, y});
    });
    return first_step;
}

void DrawingContext::DrawLine(Point from, Point to) {
    const bool styled = pen_.width <= 1 && pen_.style != PenStyle::Solid;
    // Counts all the steps of the line, clipped ones included, because the dash phase for the next
    // segment depends on the full length.
    const std::int64_t length =
        std::max(std::abs(std::int64_t{to.x} - from.x), std::abs(std::int64_t{to.y} - from.y));
    if (pen_.style == PenStyle::Solid && pen_.width <= 1) {
        // The common case, roads: straight to the pixels.
        const std::uint32_t ink = PackPixel(pen_.color);
        if (mode_ == DrawMode::CopyPen && !region_) {
            // These pixels are written without a visibility test for each one, so the bounds must
            // lie within the surface as it is now, not only within the clip box fixed earlier.
            const Rect bounds = Intersect(clip_, Rect{0, 0, surface_->width(), surface_->height()});
            // A line lies within the box of its ends: one whose box misses the bounds has no
            // pixel to draw (most roads of a map lie outside the window).
            if (std::max(from.x, to.x) < bounds.left || std::min(from.x, to.x) >= bounds.right ||
                std::max(from.y, to.y) < bounds.top || std::min(from.y, to.y) >= bounds.bottom) {
                return;
            }
            const std::span<std::uint32_t> pixels = surface_->Pixels();
            const std::size_t stride = std::size_t(surface_->width());
            ForEachLinePixel(from, to, bounds, [&](std::int64_t, int x, int y) {
                pixels[std::size_t(y) * stride + std::size_t(x)] = ink;
            });
            return;
        }
        // Another draw mode has to read each pixel first and a region has to be tested for each,
        // so Plot does the work here.
        ForEachLinePixel(from, to, clip_, [&](std::int64_t, int x, int y) { Plot(x, y, ink); });
        return;
    }
    std::vector<Point> pixels;
    const std::int64_t first_step = LinePixels(from, to, pixels);
    // Pixels skipped outside the clip still count along the dash pattern.
    PlotFigure(pixels, styled, style_step_ + std::max<std::int64_t>(first_step, 0));
    // Carries the phase into the next segment. After lengths 10 and 20 the step is 30 % 24 = 6, so
    // a third segment starts 6 pixels into the pattern.
    style_step_ = static_cast<int>((style_step_ + length) % kStylePeriod);
}

// Starts a new path: the dash pattern begins afresh at the new position. The former position is
// returned.
Point DrawingContext::MoveTo(Point p) {
    style_step_ = 0;
    return std::exchange(position_, p);
}

// The end pixel is left out and becomes the first pixel of the next LineTo, so joined lines do not
// draw their joint twice. The position moves even when nothing of the line is visible.
void DrawingContext::LineTo(Point p) {
    DrawLine(position_, p);
    position_ = p;
}

void DrawingContext::Polyline(std::span<const Point> points) {
    if (pen_.width > 1) {
        // One figure, so that the squares of a wide pen overlapping at the joints are drawn
        // once in the inverting modes.
        std::vector<Point> pixels;
        // Each segment omits its end and the next one begins there, so only the very last point of
        // the polyline stays undrawn.
        for (std::size_t i = 1; i < points.size(); ++i)
            LinePixels(points[i - 1], points[i], pixels);
        PlotFigure(pixels, false, 0);
        return;
    }
    // A polyline has its own dash pattern, running on through its corners. The phase of a MoveTo
    // and LineTo path in progress is put back afterwards, and the current position is not touched.
    const int saved = style_step_;
    style_step_ = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1], points[i]);
    style_step_ = saved;
}

// Obeys the clip but not the draw mode: the colour replaces what is there.
void DrawingContext::SetPixel(int x, int y, Rgb color) {
    if (Visible(x, y))
        surface_->SetPixel(x, y, PackPixel(color));
}

Rgb DrawingContext::GetPixel(int x, int y) const {
    return surface_->Color(x, y);
}

// Gives the pixel of the selected brush at a place on the surface. When `present` comes back
// false, as for a hollow brush or the gaps of a hatch in transparent mode, the caller must leave
// the pixel alone and ignore the returned 0.
std::uint32_t DrawingContext::PatternPixel(int x, int y, bool& present) const {
    present = true;
    switch (brush_.style) {
        case BrushStyle::Solid:
            return PackPixel(brush_.color);
        case BrushStyle::Hatched:
            if (HatchBit(brush_.hatch, x, y))
                return PackPixel(brush_.color);
            if (bk_mode_ == BkMode::Opaque)
                return PackPixel(bk_color_);
            break;
        case BrushStyle::Hollow:
            break;
    }
    present = false;
    return 0;
}

void DrawingContext::FillRect(Rect r, const Brush& brush) {
    // The surface may have been resized since the context was made.
    const Rect area = Intersect(Intersect(Normalised(r), clip_),
                                Rect{0, 0, surface_->width(), surface_->height()});
    if (area.IsEmpty() || brush.style == BrushStyle::Hollow)
        return;
    // A solid brush without a region needs no test for single pixels, so whole rows are filled.
    // Like the slower path, this ignores the draw mode.
    if (brush.style == BrushStyle::Solid && !region_) {
        const std::uint32_t p = PackPixel(brush.color);
        for (int y = area.top; y < area.bottom; ++y) {
            auto row = surface_->Row(y);
            std::fill(row.begin() + area.left, row.begin() + area.right, p);
        }
        return;
    }
    // PatternPixel reads the selected brush, so the given one takes its place during the loop and
    // the old one returns at the end.
    const Brush saved = std::exchange(brush_, brush);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            bool present = false;
            const std::uint32_t p = PatternPixel(x, y, present);
            if (present && (!region_ || region_->Contains(Point{x, y})))
                surface_->SetPixel(x, y, p);
        }
    }
    brush_ = saved;
}

void DrawingContext::InvertRect(Rect r) {
    PatBlt(r, RasterOp::DstInvert);
}

void DrawingContext::Rectangle(Rect r) {
    r = Normalised(r);
    if (r.IsEmpty())
        return;
    const bool outlined = pen_.style != PenStyle::Null;
    // The inside, in the draw mode; without a pen the whole figure is one pixel smaller.
    const Rect inside = outlined ? Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                                 : Rect{r.left, r.top, r.right - 1, r.bottom - 1};
    const Rect fill = Intersect(inside, clip_);
    for (int y = fill.top; y < fill.bottom; ++y) {
        for (int x = fill.left; x < fill.right; ++x) {
            bool present = false;
            const std::uint32_t p = PatternPixel(x, y, present);
            if (present)
                Plot(x, y, p);
        }
    }
    if (!outlined)
        return;
    std::vector<Point> ring;
    const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    // A figure one pixel wide or high has no separate sides. Walking the four sides would pass
    // over the same pixels twice, which an inverting mode would undo.
    if (l == rr || t == b) {
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= rr; ++x)
                ring.push_back({x, y});
    } else {
        // Each side leaves its last corner to the next, so the ring runs clockwise from the top
        // left with no pixel repeated: a 3 by 3 box gives 2 + 2 + 2 + 2 = 8 pixels.
        for (int x = l; x < rr; ++x)
            ring.push_back({x, t});
        for (int y = t; y < b; ++y)
            ring.push_back({rr, y});
        for (int x = rr; x > l; --x)
            ring.push_back({x, b});
        for (int y = b; y > t; --y)
            ring.push_back({l, y});
    }
    PlotFigure(ring, pen_.width <= 1 && pen_.style != PenStyle::Solid, 0);
}

void DrawingContext::Ellipse(Rect box) {
    box = Normalised(box);
    if (box.IsEmpty())
        return;
    const std::int64_t w64 = std::int64_t{box.right} - box.left;
    const std::int64_t h64 = std::int64_t{box.bottom} - box.top;
    // Boxes of more than a million pixels a side come from no screen or world coordinate
    // (those are 16-bit); they are not drawn rather than walked.
    constexpr std::int64_t kLargest = 1 << 20;
    if (w64 > kLargest || h64 > kLargest)
        return;
    const int width = static_cast<int>(w64);
    const int height = static_cast<int>(h64);
    const EllipseGeometry g = MakeEllipse(width, height);
    // These turn distances from the centre into surface coordinates. At width 5 column 0 is
    // box.left + 2 on both sides; at width 6 it is box.left + 3 on the right and box.left + 2 on
    // the left.
    auto right_x = [&](int i) { return box.left + width / 2 + i; };
    auto left_x = [&](int i) { return box.left + (width - 1) / 2 - i; };
    auto top_y = [&](int j) { return box.top + (height - 1) / 2 - j; };
    auto bottom_y = [&](int j) { return box.top + height / 2 + j; };

    if (brush_.style != BrushStyle::Hollow) {
        for (std::size_t i = 0; i < g.inner_rows.size(); ++i) {
            const int col = static_cast<int>(i);
            const int rows = g.inner_rows[i];
            if (rows <= 0)
                continue;
            for (int side = 0; side < 2; ++side) {
                // With an odd width the middle column is its own mirror image. Filling it again
                // would cancel it in an inverting mode.
                if (side == 1 && col == 0 && g.odd_width)
                    break;
                const int x = side == 0 ? right_x(col) : left_x(col);
                if (x < clip_.left || x >= clip_.right)
                    continue;
                // The inside of a column is one unbroken run from its top row to the mirrored
                // bottom row, so clipping the two ends saves visiting hidden pixels.
                const int y0 = std::max(top_y(rows - 1), clip_.top);
                const int y1 = std::min(bottom_y(rows - 1), clip_.bottom - 1);
                for (int y = y0; y <= y1; ++y) {
                    bool present = false;
                    const std::uint32_t p = PatternPixel(x, y, present);
                    if (present)
                        Plot(x, y, p);
                }
            }
        }
    }
    if (pen_.style == PenStyle::Null)
        return;

    // The outline, clockwise from the top, each pixel once.
    std::vector<Point> path;
    path.reserve(g.quarter.size() * 4);
    const auto& q = g.quarter;
    const bool shared_column = g.odd_width;  // column 0 is the same pixel on both sides
    const bool shared_row = g.odd_height;    // row 0 likewise
    for (const QuarterPixel& p : q)
        path.push_back({right_x(p.i), top_y(p.j)});
    // Alternate quarters are walked backwards, so that the path goes round without a jump and the
    // dashes run on evenly. The skips drop pixels on a shared row or column that an earlier
    // quarter has already added; a 1 by 1 box ends up with a single pixel.
    for (auto it = q.rbegin(); it != q.rend(); ++it) {
        if (it->j == 0 && shared_row)
            continue;
        path.push_back({right_x(it->i), bottom_y(it->j)});
    }
    for (const QuarterPixel& p : q) {
        if (p.i == 0 && shared_column)
            continue;
        path.push_back({left_x(p.i), bottom_y(p.j)});
    }
    for (auto it = q.rbegin(); it != q.rend(); ++it) {
        if ((it->j == 0 && shared_row) || (it->i == 0 && shared_column))
            continue;
        path.push_back({left_x(it->i), top_y(it->j)});
    }
    PlotFigure(path, pen_.width <= 1 && pen_.style != PenStyle::Solid, 0);
}

void DrawingContext::PatBlt(Rect r, RasterOp op) {
    const Rect area = Intersect(Intersect(Normalised(r), clip_),
                                Rect{0, 0, surface_->width(), surface_->height()});
    // Operations that need a source do nothing here, as there is none to read.
    if (area.IsEmpty() || UsesSource(op))
        return;
    if (!region_ && (!UsesPattern(op) || brush_.style == BrushStyle::Solid)) {
        // One pattern pixel for the whole block: row by row.
        const std::uint32_t p = UsesPattern(op) ? PackPixel(brush_.color) : 0;
        for (int y = area.top; y < area.bottom; ++y) {
            const auto row =
                surface_->Row(y).subspan(std::size_t(area.left), std::size_t(area.Width()));
            for (std::uint32_t& d : row)
                d = Combine(op, 0, p, d);
        }
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (region_ && !region_->Contains(Point{x, y}))
                continue;
            // Stays true for operations without a pattern, so they reach each pixel under any
            // brush. With a pattern, the gaps of a transparent hatch are skipped.
            bool present = true;
            const std::uint32_t p = UsesPattern(op) ? PatternPixel(x, y, present) : 0;
            if (!present)
                continue;
            surface_->SetPixel(x, y, Combine(op, 0, p, surface_->Pixel(x, y)));
        }
    }
}

void DrawingContext::BitBlt(int x, int y, int width, int height, const Surface& source, int sx,
                            int sy, RasterOp op) {
    if (width <= 0 || height <= 0)
        return;
    // The source is not read at all in this case, so its size does not limit the block.
    if (!UsesSource(op)) {
        PatBlt(BlockRect(x, y, width, height), op);
        return;
    }
    // Adding ox and oy to a destination pixel gives its source pixel. They are 64-bit because the
    // difference of two ints may not fit in an int.
    const std::int64_t ox = std::int64_t{sx} - x;
    const std::int64_t oy = std::int64_t{sy} - y;
    // The destination pixels that have a source pixel: the rest keep what they show.
    const auto shifted = [](std::int64_t edge, std::int64_t by) {
        return static_cast<int>(std::clamp<std::int64_t>(edge - by, INT32_MIN, INT32_MAX));
    };
    // The source's own bounds are moved into destination coordinates and cut as well. With x =
    // 100, sx = 5, width 20 and a source 10 wide, ox is -95 and the source covers 95 to 105, so
    // only columns 100 to 104 are drawn.
    const Rect area = Intersect(Intersect(Intersect(BlockRect(x, y, width, height), clip_),
                                          Rect{0, 0, surface_->width(), surface_->height()}),
                                Rect{shifted(0, ox), shifted(0, oy), shifted(source.width(), ox),
                                     shifted(source.height(), oy)});
    if (area.IsEmpty())
        return;
    // Within one surface, rows are taken in the order that reads each source row before it is
    // overwritten, and each row through a copy of its own.
    const bool same = &source == surface_;
    // A negative oy means the picture moves down. The lowest row must then go first, because
    // working from the top would overwrite source rows still to be read.
    const bool upwards = same && oy < 0;
    std::vector<std::uint32_t> line;
    const std::size_t count = std::size_t(area.Width());
    for (int step = 0; step < area.Height(); ++step) {
        const int py = upwards ? area.bottom - 1 - step : area.top + step;
        const auto from =
            source.Row(static_cast<int>(py + oy)).subspan(std::size_t(area.left + ox), count);
        const std::span<std::uint32_t> to =
            surface_->Row(py).subspan(std::size_t(area.left), count);
        if (op == RasterOp::SrcCopy && !region_) {
            // memmove rather than memcpy, since both rows may be the same one shifted sideways and
            // so overlap.
            std::memmove(to.data(), from.data(), count * sizeof(std::uint32_t));
            continue;
        }
        // When a row is combined with itself at a sideways shift, writing to[i] could change a
        // source pixel that a later i still needs.
        if (same) {
            line.assign(from.begin(), from.end());
        }
        const std::span<const std::uint32_t> src =
            same ? std::span<const std::uint32_t>(line) : from;
        for (std::size_t i = 0; i < count; ++i) {
            const int px = area.left + int(i);
            if (region_ && !region_->Contains(Point{px, py}))
                continue;
            to[i] = Combine(op, src[i], 0, to[i]);
        }
    }
}

// Reads the other context's surface directly; the clip, region and draw mode of that context play
// no part.
void DrawingContext::BitBlt(int x, int y, int width, int height, const DrawingContext& source,
                            int sx, int sy, RasterOp op) {
    BitBlt(x, y, width, height, *source.surface_, sx, sy, op);
}

void DrawingContext::StretchBlt(int x, int y, int width, int height, const Surface& source, int sx,
                                int sy, int swidth, int sheight, RasterOp op) {
    if (&source == surface_) {
        // Reads the source before any of it is overwritten.
        const Surface copy = source;
        // The scaling reads one source row at a time while it writes, so rows of the same surface
        // could already have changed without the copy.
        StretchBlt(x, y, width, height, SurfacePixels(copy), sx, sy, swidth, sheight, op);
    } else {
        StretchBlt(x, y, width, height, SurfacePixels(source), sx, sy, swidth, sheight, op);
    }
}

void DrawingContext::StretchBlt(int x, int y, int width, int height, const PixelSource& source,
                                int sx, int sy, int swidth, int sheight, RasterOp op) {
    if (width <= 0 || height <= 0)
        return;
    if (!UsesSource(op)) {
        PatBlt(BlockRect(x, y, width, height), op);
        return;
    }
    if (swidth <= 0 || sheight <= 0 || source.width() <= 0 || source.height() <= 0)
        return;
    const Rect area = Intersect(Intersect(BlockRect(x, y, width, height), clip_),
                                Rect{0, 0, surface_->width(), surface_->height()});
    if (area.IsEmpty())
        return;
    // Each destination pixel takes the source pixel under its centre.
    auto source_of = [](int offset, int dest_size, int source_size) {
        // Works with pixel centres in doubled units. Shrinking 4 pixels to 2 picks columns 1 and
        // 3; enlarging 2 pixels to 4 picks 0, 0, 1, 1.
        return (2 * std::int64_t{offset} + 1) * source_size / (2 * std::int64_t{dest_size});
    };
    // The source column of each destination column, -1 where it has none.
    const std::int64_t source_width = source.width();
    // The mapping of columns is the same for each row, so it is worked out once. Offsets count
    // from x rather than from the clipped edge, so clipping does not shift the picture.
    std::vector<std::int64_t> columns(static_cast<std::size_t>(area.Width()));
    for (int px = area.left; px < area.right; ++px) {
        const std::int64_t scol = sx + source_of(px - x, width, swidth);
        columns[std::size_t(px - area.left)] = scol >= 0 && scol < source_width ? scol : -1;
    }
    std::vector<std::uint32_t> line(static_cast<std::size_t>(source_width));
    std::int64_t loaded = -1;
    for (int py = area.top; py < area.bottom; ++py) {
        const std::int64_t srow = sy + source_of(py - y, height, sheight);
        if (srow < 0 || srow >= source.height())
            continue;
        // When enlarging, several destination rows share a source row. Remembering the last one
        // read avoids fetching it again.
        if (srow != loaded) {
            source.ReadRow(static_cast<int>(srow), line);
            loaded = srow;
        }
        const std::span<std::uint32_t> to = surface_->Row(py);
        if (op == RasterOp::SrcCopy && !region_) {
            for (int px = area.left; px < area.right; ++px) {
                const std::int64_t scol = columns[std::size_t(px - area.left)];
                if (scol >= 0)
                    to[std::size_t(px)] = line[std::size_t(scol)];
            }
            continue;
        }
        for (int px = area.left; px < area.right; ++px) {
            const std::int64_t scol = columns[std::size_t(px - area.left)];
            if (scol < 0)
                continue;
            if (region_ && !region_->Contains(Point{px, py}))
                continue;
            to[std::size_t(px)] = Combine(op, line[std::size_t(scol)], 0, to[std::size_t(px)]);
        }
    }
}

void DrawingContext::BitBlt(int x, int y, int width, int height, const PixelSource& source, int sx,
                            int sy, RasterOp op) {
    // With equal sizes the centre rule gives back each offset unchanged, so this is a plain copy.
    StretchBlt(x, y, width, height, source, sx, sy, width, height, op);
}

void DrawingContext::StretchBlt(int x, int y, int width, int height, const DrawingContext& source,
                                int sx, int sy, int swidth, int sheight, RasterOp op) {
    StretchBlt(x, y, width, height, *source.surface_, sx, sy, swidth, sheight, op);
}

Size DrawingContext::GetTextExtent(std::string_view text) const {
    return TextExtent(font_, text);
}

TextMetrics DrawingContext::GetTextMetrics() const {
    return GetFontMetrics(font_);
}

namespace {

// Copies the pixels of the box row after row, without gaps. The box must already be cut to the
// surface, because the rows are sliced with its edges; an empty box gives an empty list.
std::vector<std::uint32_t> BoxPixels(const Surface& surface, Rect box) {
    std::vector<std::uint32_t> out;
    out.reserve(std::size_t(std::max(0, box.Width())) * std::size_t(std::max(0, box.Height())));
    for (int y = box.top; y < box.bottom; ++y) {
        const auto row = surface.Row(y).subspan(std::size_t(box.left), std::size_t(box.Width()));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool Contains(Rect outer, Rect inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A new text hides the older ones inside its box; the oldest go when too many are kept.
void KeepSharpText(Surface& surface, SharpText text) {
    constexpr std::size_t kMostKept = 2048;
    std::vector<SharpText>& kept = surface.SharpTexts();
    // Only texts wholly inside the new box are dropped; one that is partly covered stays in the
    // list. This runs before the count, so a text redrawn in place does not make the list grow.
    std::erase_if(kept, [&text](const SharpText& old) { return Contains(text.box, old.box); });
    // New texts go to the end, so the front holds the oldest. Dropping half of them at once keeps
    // the cost of shifting the list away from most calls.
    if (kept.size() >= kMostKept)
        kept.erase(kept.begin(), kept.begin() + std::ptrdiff_t(kept.size() / 2));
    kept.push_back(std::move(text));
}

}  // namespace

// The Qt objects kept between texts, with the settings last given to them, so that TextOut sets
// only what has changed. The painter is declared after the image it draws on and is therefore
// destroyed before it, as Qt requires.
struct DrawingContext::TextCache::Painter {
    QImage image;
    QPainter painter;
    // -1 marks a painter that has not been given a clip yet.
    int clip_changes = -1;
    std::optional<Font> font;
    QFont qfont;
    std::optional<QFontMetrics> metrics;
    int widest = 0;      // the font's widest glyph
    int height = 0;      // and its cell height
    bool sharp = false;  // the screen has more device pixels than the program has pixels
    std::optional<Rgb> color;
};

DrawingContext::TextCache::TextCache() = default;
DrawingContext::TextCache::~TextCache() = default;
// A copied context starts without a painter and makes its own at its first text.
DrawingContext::TextCache::TextCache(const TextCache&) {}
// The kept painter describes the clip, font and colour from before the assignment. The clip
// counters of two contexts may be equal while their clips differ, so keeping it could leave the
// wrong clip in force.
DrawingContext::TextCache& DrawingContext::TextCache::operator=(const TextCache& other) {
    if (this != &other)
        painter.reset();
    return *this;
}
DrawingContext::TextCache::TextCache(TextCache&&) noexcept = default;
DrawingContext::TextCache& DrawingContext::TextCache::operator=(TextCache&&) noexcept = default;

void DrawingContext::TextOut(Point at, std::string_view text) {
    // The log is written before any early return, so it also holds texts that are clipped away or
    // come before the text engine is ready.
    surface_->TextLog().push_back(DrawnText{std::string(text), at});
    if (!TextEngineReady() || surface_->width() == 0 || surface_->height() == 0 || clip_.IsEmpty())
        return;
    auto& cached = text_cache_.painter;
    // The painter draws straight into the surface's pixels; a resized surface has new ones.
    if (!cached ||
        cached->image.constBits() != reinterpret_cast<const uchar*>(surface_->Pixels().data()) ||
        cached->image.width() != surface_->width() ||
        cached->image.height() != surface_->height()) {
        // The old painter has to finish on its old image before a new one is made.
        cached.reset();
        cached = std::make_unique<TextCache::Painter>();
        // The image wraps the surface's pixels without copying or owning them, so what the painter
        // draws appears on the surface at once. Rows are width * 4 bytes apart, with no padding.
        cached->image =
            QImage(reinterpret_cast<uchar*>(surface_->Pixels().data()), surface_->width(),
                   surface_->height(), qsizetype(surface_->width()) * 4, QImage::Format_RGB32);
        cached->painter.begin(&cached->image);
        cached->sharp = ScreenPixelRatio() > 1.0;
    }
    TextCache::Painter& p = *cached;
    if (p.clip_changes != clip_changes_) {
        // The painter gets the clip box cut with the union of the region's parts, the same limits
        // that Visible applies to other drawing.
        QRegion clip(QRect(clip_.left, clip_.top, clip_.Width(), clip_.Height()));
        if (region_) {
            QRegion shape;
            for (const RegionPart& part : region_->parts()) {
                const QRect box(part.box.left, part.box.top, part.box.Width(), part.box.Height());
                shape = shape.united(part.elliptic ? QRegion(box, QRegion::Ellipse) : QRegion(box));
            }
            clip = clip.intersected(shape);
        }
        p.painter.setClipRegion(clip);
        p.clip_changes = clip_changes_;
    }
    if (!p.font || !(*p.font == font_)) {
        p.qfont = ToQFont(font_);
        p.metrics.emplace(p.qfont);
        p.widest = p.metrics->maxWidth();
        p.height = p.metrics->height();
        p.painter.setFont(p.qfont);
        p.font = font_;
    }
    const QFontMetrics& fm = *p.metrics;
    // A text that cannot reach the clip box draws nothing: its shaping is saved. No glyph is
    // wider than the widest one, nor overhangs its neighbours by more than that, and a text
    // has no more characters than bytes.
    const std::int64_t widest = p.widest;
    // For a widest glyph of 20 and a text of 3 bytes the reach is 20 * 5 = 100 pixels. The
    // estimate is deliberately generous: guessing too much costs only some shaping, guessing too
    // little would lose visible text.
    const std::int64_t reach = widest * (std::int64_t(text.size()) + 2);
    const std::int64_t tall = std::int64_t{p.height} + 2 * widest;
    if (at.x - widest >= clip_.right || at.x + reach <= clip_.left ||
        at.y - widest >= clip_.bottom || at.y + tall <= clip_.top) {
        return;
    }
    const QString qtext = ToQString(text);
    Rect fill;
    if (bk_mode_ == BkMode::Opaque) {
        fill =
            Rect{at.x, at.y, at.x + fm.horizontalAdvance(qtext), at.y + fm.ascent() + fm.descent()};
        // The background goes straight to the shared pixels, before the glyphs, and obeys the clip
        // box and region through FillRect.
        FillRect(fill, SolidBrush(bk_color_));
    }
    if (!p.color || !(*p.color == text_color_)) {
        p.painter.setPen(QColor(text_color_.r, text_color_.g, text_color_.b));
        p.color = text_color_;
    }
    // The given point is the top left of the text cell, while Qt draws from the baseline: with
    // at.y = 10 and an ascent of 12 the baseline is at 22.
    const QPoint baseline(at.x, at.y + fm.ascent());
    // A clip region of one rectangle clips as the clip box does (the ribbon's boxes): such a
    // text is drawn sharp too.
    Rect clip = clip_;
    const bool one_rectangle =
        !region_ || (region_->parts().size() == 1 && !region_->parts()[0].elliptic);
    if (region_ && one_rectangle)
        clip = Intersect(clip, region_->parts()[0].box);
    // Without extra device pixels, or under a clip that is not a single rectangle, the ordinary
    // drawing is all there is and no record is kept.
    if (!p.sharp || !one_rectangle) {
        p.painter.drawText(baseline, qtext);
        return;
    }
    // The glyphs may stick out of their cell, so the box joins their bounds, one pixel wider all
    // round, with the cell itself.
    const QRect ink = fm.boundingRect(qtext)
                          .translated(baseline)
                          .adjusted(-1, -1, 1, 1)
                          .united(QRect(at.x, at.y, fm.horizontalAdvance(qtext), fm.height()));
    const Rect box =
        Intersect(Intersect(Rect{ink.left(), ink.top(), ink.right() + 1, ink.bottom() + 1}, clip),
                  Rect{0, 0, surface_->width(), surface_->height()});
    SharpText sharp{
        std::string(text),    font_, text_color_, {baseline.x(), baseline.y()}, clip, box,
        Intersect(fill, box), {},    {}};
    // Must come after the background fill and before the glyphs: `under` holds the box without the
    // text and `shown`, taken after drawing, holds it with the text.
    sharp.under = BoxPixels(*surface_, box);
    p.painter.drawText(baseline, qtext);
    if (box.IsEmpty())
        return;
    sharp.shown = BoxPixels(*surface_, box);
    KeepSharpText(*surface_, std::move(sharp));
}

}  // namespace platform
