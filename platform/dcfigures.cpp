// Fills and figures: rectangles filled with a brush, inverted, or outlined with the pen, and
// ellipses inscribed in their box.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/dc.h"
#include "platform/dcinternal.h"

namespace platform {
namespace {

using detail::Intersect;
using detail::Normalised;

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

// The outline of the ellipse in a box, one quarter at a time: for each column i (0 at the
// centre) the rows j (0 at the centre) it covers, from the top of the quarter to its right end.
struct QuarterPixel {
    int i;
    int j;
};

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
    const double a = (width - 1) / 2.0;
    const double b = (height - 1) / 2.0;
    const double fx = g.odd_width ? 0.0 : 0.5;
    const double fy = g.odd_height ? 0.0 : 0.5;
    const int last_column = (width - 1) / 2;
    const int last_row = (height - 1) / 2;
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
    const double turn_x = diagonal > 0 ? a * a / diagonal : 0;
    const double turn_y = diagonal > 0 ? b * b / diagonal : 0;

    std::vector<QuarterPixel> raw;
    raw.push_back({0, last_row});
    for (int i = 0; i <= last_column; ++i) {
        const double x = i + fx;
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
    raw.insert(raw.end(), steep.rbegin(), steep.rend());
    raw.push_back({last_column, 0});

    // Monotone, gaps closed by diagonal and straight steps, duplicates dropped.
    std::vector<QuarterPixel> path;
    for (QuarterPixel p : raw) {
        if (!path.empty()) {
            QuarterPixel at = path.back();
            p.i = std::max(p.i, at.i);
            p.j = std::min(p.j, at.j);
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
        if (after.i - before.i <= 1 && before.j - after.j <= 1) {
            path.erase(path.begin() + std::ptrdiff_t(k));
        } else {
            ++k;
        }
    }
    g.quarter = path;
    g.inner_rows.assign(static_cast<std::size_t>(last_column + 1), last_row + 1);
    for (const QuarterPixel& p : path) {
        int& rows = g.inner_rows[std::size_t(p.i)];
        rows = std::min(rows, p.j);
    }
    return g;
}

}  // namespace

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
    if (brush.style == BrushStyle::Solid && !region_) {
        const std::uint32_t p = PackPixel(brush.color);
        for (int y = area.top; y < area.bottom; ++y) {
            auto row = surface_->Row(y);
            std::fill(row.begin() + area.left, row.begin() + area.right, p);
        }
        return;
    }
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
    if (l == rr || t == b) {
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= rr; ++x)
                ring.push_back({x, y});
    } else {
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
                if (side == 1 && col == 0 && g.odd_width)
                    break;
                const int x = side == 0 ? right_x(col) : left_x(col);
                if (x < clip_.left || x >= clip_.right)
                    continue;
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

}  // namespace platform
