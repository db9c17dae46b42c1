#include "tools/gis/import/clickreach.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/gis/import/simplify.h"

namespace tvx::gis::import {

namespace {

struct Pixel {
    int x = 0;
    int y = 0;
};

// True when a point of the segment from (ax, ay) to (bx, by) lies in pixel `c`: in the unit
// square from (c.x, c.y) up to, but not on, its right and bottom edges, as the pixel under a
// point is its coordinates rounded down. The segment is clipped to the closed square
// (Liang-Barsky); the middle of what is left lies in the pixel unless all of it runs along the
// far edges.
bool Crosses(double ax, double ay, double bx, double by, Pixel c) {
    const Box square{double(c.x), double(c.y), double(c.x + 1), double(c.y + 1)};
    double t0 = 0;
    double t1 = 1;
    if (!ClipSegment({ax, ay}, {bx, by}, square, t0, t1))
        return false;
    const double t = (t0 + t1) / 2;
    return std::floor(ax + t * (bx - ax)) == c.x && std::floor(ay + t * (by - ay)) == c.y;
}

// The road window's hit test for a click on pixel `c` at zoom `zoom`.
bool Finds(Pixel c, mapdata::WorldPoint p, int zoom) {
    const int px = c.x * zoom;
    const int py = c.y * zoom;
    const int h = 2 * zoom;
    return px - h <= p.x && p.x < px + h && py - h <= p.y && p.y < py + h;
}

bool FindsEither(Pixel c, mapdata::WorldPoint a, mapdata::WorldPoint b, int zoom) {
    return Finds(c, a, zoom) || Finds(c, b, zoom);
}

// The pixels of the line drawn from pixel `from` to pixel `to`, both ends included.
template <typename Visit>
bool EveryDrawnPixel(Pixel from, Pixel to, Visit visit) {
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    Pixel at = from;
    for (;;) {
        if (!visit(at))
            return false;
        if (at.x == to.x && at.y == to.y)
            return true;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            at.y += sy;
        }
    }
}

int FloorDiv(int value, int by) {
    return static_cast<int>(std::floor(static_cast<double>(value) / by));
}

}  // namespace

bool ClickFindsEnds(mapdata::WorldPoint a, mapdata::WorldPoint b, int zoom) {
    // A click halfway along a segment longer than 8z on an axis lies more than 2z from both
    // ends: no need to look at its pixels.
    if (std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) > 8 * zoom)
        return false;
    // The pixels the segment passes through, in the map's pixels at this zoom.
    const double ax = static_cast<double>(a.x) / zoom;
    const double ay = static_cast<double>(a.y) / zoom;
    const double bx = static_cast<double>(b.x) / zoom;
    const double by = static_cast<double>(b.y) / zoom;
    const int left = static_cast<int>(std::floor(std::min(ax, bx))) - 1;
    const int right = static_cast<int>(std::floor(std::max(ax, bx))) + 1;
    const int top = static_cast<int>(std::floor(std::min(ay, by))) - 1;
    const int bottom = static_cast<int>(std::floor(std::max(ay, by))) + 1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const Pixel c{x, y};
            if (Crosses(ax, ay, bx, by, c) && !FindsEither(c, a, b, zoom))
                return false;
        }
    }
    // And the pixels of the line as drawn between the pixels of its ends.
    return EveryDrawnPixel({FloorDiv(a.x, zoom), FloorDiv(a.y, zoom)},
                           {FloorDiv(b.x, zoom), FloorDiv(b.y, zoom)},
                           [&](Pixel c) { return FindsEither(c, a, b, zoom); });
}

bool ClickFindsEndsFrom(mapdata::WorldPoint a, mapdata::WorldPoint b, int from_zoom) {
    for (int zoom = std::max(from_zoom, kLeastZoom); zoom <= kGreatestZoom; ++zoom) {
        if (!ClickFindsEnds(a, b, zoom))
            return false;
    }
    return true;
}

namespace {

mapdata::WorldPoint Between(mapdata::WorldPoint a, mapdata::WorldPoint b, std::size_t step,
                            std::size_t steps) {
    const double t = static_cast<double>(step) / static_cast<double>(steps);
    return {static_cast<std::int16_t>(std::lround(a.x + (b.x - a.x) * t)),
            static_cast<std::int16_t>(std::lround(a.y + (b.y - a.y) * t))};
}

// The points strictly between a and b that `steps` equal steps make, when every step passes.
bool StepsPass(mapdata::WorldPoint a, mapdata::WorldPoint b, std::size_t steps, int from_zoom,
               std::vector<mapdata::WorldPoint>& between) {
    between.clear();
    mapdata::WorldPoint last = a;
    for (std::size_t i = 1; i <= steps; ++i) {
        const mapdata::WorldPoint next = i == steps ? b : Between(a, b, i, steps);
        if (next == last)
            continue;
        if (!ClickFindsEndsFrom(last, next, from_zoom))
            return false;
        if (i < steps)
            between.push_back(next);
        last = next;
    }
    return true;
}

}  // namespace

std::vector<mapdata::WorldPoint> AddPointsForClicks(std::span<const mapdata::WorldPoint> piece,
                                                    int from_zoom) {
    std::vector<mapdata::WorldPoint> out;
    std::vector<mapdata::WorldPoint> between;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (i > 0 && !ClickFindsEndsFrom(piece[i - 1], piece[i], from_zoom)) {
            const mapdata::WorldPoint a = piece[i - 1];
            const mapdata::WorldPoint b = piece[i];
            const int longest = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
            // A click at zoom z finds a point up to 4z units along either axis: fewer steps
            // can never do.
            std::size_t steps = std::max<std::size_t>(
                2, static_cast<std::size_t>((longest + 4 * from_zoom - 1) / (4 * from_zoom)));
            // Steps of one unit always pass, so this ends.
            while (!StepsPass(a, b, steps, from_zoom, between))
                steps += std::max<std::size_t>(1, steps / 8);
            out.insert(out.end(), between.begin(), between.end());
        }
        if (out.empty() || !(out.back() == piece[i]))
            out.push_back(piece[i]);
    }
    return out;
}

int LeastClickZoom(std::span<const mapdata::WorldPoint> piece) {
    for (int zoom = kLeastZoom; zoom <= kGreatestZoom; ++zoom) {
        bool every = true;
        for (std::size_t i = 1; i < piece.size() && every; ++i)
            every = piece[i - 1] == piece[i] || ClickFindsEndsFrom(piece[i - 1], piece[i], zoom);
        if (every)
            return zoom;
    }
    return 0;
}

}  // namespace tvx::gis::import
