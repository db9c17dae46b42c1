// Line rasterising and pen strokes: the pixels of a line, clipped before they are walked, and
// the pen's dashes and width laid over a path of pixels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "platform/dc.h"
#include "platform/dcinternal.h"

namespace platform {
namespace {

using detail::Intersect;
using detail::kOpaque;

// Pens wider than this draw this wide.
constexpr int kWidestPen = 256;
// Every dash pattern repeats after this many pixels.
constexpr std::int64_t kStylePeriod = 24;

// On and off runs of the styled pens, in pixels along the path.
bool StyleOn(PenStyle style, std::int64_t step) {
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

// Calls visit(k, x, y) (k a 64-bit step) for the pixels k = 0 .. n-1 of the line from `a` towards
// `b` (the end pixel excluded) that may fall inside `bounds`; pixels far outside are skipped
// without being walked, so that long lines off the surface cost nothing. Pixel k lies k steps along
// the major axis and round(k * minor / major) along the minor one, ties going away from `a`.
template <typename Visit>
void ForEachLinePixel(Point a, Point b, Rect bounds, Visit visit) {
    if (bounds.IsEmpty())
        return;
    const std::int64_t dx = std::int64_t{b.x} - a.x;
    const std::int64_t dy = std::int64_t{b.y} - a.y;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    const bool x_major = adx >= ady;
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

    auto offset = [&](std::int64_t k) { return (2 * k * minor + n) / (2 * n); };

    // Steps whose major coordinate lies inside the bounds.
    std::int64_t k0 = 0;
    std::int64_t k1 = n - 1;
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
        if (amin < lo_min || amin > hi_min)
            return;
        want_lo = 0;
        want_hi = 0;
    }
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
    const std::int64_t to = first_at_least(want_hi + 1) - 1;
    for (std::int64_t k = from; k <= to; ++k) {
        const std::int64_t major = amaj + smaj * k;
        const std::int64_t minor_at = amin + smin * offset(k);
        const int x = static_cast<int>(x_major ? major : minor_at);
        const int y = static_cast<int>(x_major ? minor_at : major);
        visit(k, x, y);
    }
}

}  // namespace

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
    const int width = std::clamp(pen_.width, 1, kWidestPen);
    if (width == 1) {
        for (std::size_t k = 0; k < pixels.size(); ++k) {
            const Point p = pixels[k];
            if (!styled || StyleOn(pen_.style, (first_step + std::int64_t(k)) % kStylePeriod)) {
                Plot(p.x, p.y, ink);
            } else if (bk_mode_ == BkMode::Opaque) {
                Plot(p.x, p.y, gap);
            }
        }
        return;
    }
    const int before = (width - 1) / 2;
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
    std::sort(covered.begin(), covered.end(),
              [](Point l, Point r) { return l.y != r.y ? l.y < r.y : l.x < r.x; });
    covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
    for (const Point p : covered)
        Plot(p.x, p.y, ink);
}

// Appends the pixels of the line that may show; returns the step of the first one (-1: none).
std::int64_t DrawingContext::LinePixels(Point from, Point to, std::vector<Point>& out) const {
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
    const std::int64_t length =
        std::max(std::abs(std::int64_t{to.x} - from.x), std::abs(std::int64_t{to.y} - from.y));
    if (pen_.style == PenStyle::Solid && pen_.width <= 1) {
        // The common case, roads: straight to the pixels.
        const std::uint32_t ink = PackPixel(pen_.color);
        if (mode_ == DrawMode::CopyPen && !region_) {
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
        ForEachLinePixel(from, to, clip_, [&](std::int64_t, int x, int y) { Plot(x, y, ink); });
        return;
    }
    std::vector<Point> pixels;
    const std::int64_t first_step = LinePixels(from, to, pixels);
    // Pixels skipped outside the clip still count along the dash pattern.
    PlotFigure(pixels, styled, style_step_ + std::max<std::int64_t>(first_step, 0));
    style_step_ = static_cast<int>((style_step_ + length) % kStylePeriod);
}

Point DrawingContext::MoveTo(Point p) {
    style_step_ = 0;
    return std::exchange(position_, p);
}

void DrawingContext::LineTo(Point p) {
    DrawLine(position_, p);
    position_ = p;
}

void DrawingContext::Polyline(std::span<const Point> points) {
    if (pen_.width > 1) {
        // One figure, so that the squares of a wide pen overlapping at the joints are drawn
        // once in the inverting modes.
        std::vector<Point> pixels;
        for (std::size_t i = 1; i < points.size(); ++i)
            LinePixels(points[i - 1], points[i], pixels);
        PlotFigure(pixels, false, 0);
        return;
    }
    const int saved = style_step_;
    style_step_ = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1], points[i]);
    style_step_ = saved;
}

}  // namespace platform
