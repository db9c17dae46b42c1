/*
 * Turns polygon rings into boundary lines in two passes. The first notes for each edge which
 * polygons have it; the second walks the rings again and joins neighbouring edges with the same
 * owners into one line. Vertices are compared exactly, so outlines that differ even slightly do
 * not count as shared.
 */
#include "tools/gis/import/boundaries.h"

#include <algorithm>
#include <map>
#include <utility>

namespace tvx::gis::import {

namespace {

struct VertexLess {
    bool operator()(XY a, XY b) const { return a.x < b.x || (a.x == b.x && a.y < b.y); }
};

using Edge = std::pair<XY, XY>;

struct EdgeLess {
    bool operator()(const Edge& a, const Edge& b) const {
        VertexLess v;
        if (v(a.first, b.first))
            return true;
        if (v(b.first, a.first))
            return false;
        return v(a.second, b.second);
    }
};

// Neighbours usually run along a shared edge in opposite directions; putting the smaller vertex
// first gives both the same key. (1,0) to (0,0) and (0,0) to (1,0) both become (0,0), (1,0).
Edge KeyOf(XY a, XY b) {
    return VertexLess{}(a, b) ? Edge{a, b} : Edge{b, a};
}

// The ring's vertices without a closing repeat of the first.
Polyline OpenRing(const Polyline& ring) {
    Polyline r = ring;
    while (r.size() > 1 && r.front() == r.back())
        r.pop_back();
    return r;
}

}  // namespace

std::vector<BoundaryLine> SharedBoundaries(std::span<const std::vector<Polyline>> polygons) {
    std::map<Edge, std::vector<int>, EdgeLess> owners;
    for (std::size_t f = 0; f < polygons.size(); ++f) {
        for (const Polyline& ring : polygons[f]) {
            const Polyline r = OpenRing(ring);
            for (std::size_t i = 0; i < r.size() && r.size() > 1; ++i) {
                const XY a = r[i];
                // The modulo closes the ring: with four vertices the last edge runs from 3 to 0.
                const XY b = r[(i + 1) % r.size()];
                if (a == b)
                    continue;
                auto& list = owners[KeyOf(a, b)];
                // A polygon that meets the same edge twice is listed once.
                if (std::find(list.begin(), list.end(), static_cast<int>(f)) == list.end()) {
                    list.push_back(static_cast<int>(f));
                }
            }
        }
    }
    for (auto& [edge, list] : owners)
        std::sort(list.begin(), list.end());

    std::vector<BoundaryLine> lines;
    for (std::size_t f = 0; f < polygons.size(); ++f) {
        for (const Polyline& ring : polygons[f]) {
            const Polyline r = OpenRing(ring);
            const std::size_t n = r.size();
            if (n < 2)
                continue;
            // Each edge is drawn by the first polygon that owns it, so every stretch once.
            std::vector<const std::vector<int>*> side(n, nullptr);
            for (std::size_t i = 0; i < n; ++i) {
                const XY a = r[i];
                const XY b = r[(i + 1) % n];
                if (a == b)
                    continue;
                // The first pass entered this key already, so nothing is inserted, and the
                // pointers kept in side stay valid.
                const auto& list = owners[KeyOf(a, b)];
                if (list.front() == static_cast<int>(f))
                    side[i] = &list;
            }
            // Start the walk where the sides change, so a line does not break at the ring's
            // first vertex.
            std::size_t start = 0;
            // If nothing changes around the ring, start stays 0 and the line closes on itself: a
            // lone square gives five points, the last equal to the first.
            for (std::size_t i = 0; i < n; ++i) {
                const auto* before = side[(i + n - 1) % n];
                const auto* here = side[i];
                if ((before == nullptr) != (here == nullptr) ||
                    (before != nullptr && here != nullptr && *before != *here)) {
                    start = i;
                    break;
                }
            }
            BoundaryLine* open = nullptr;
            for (std::size_t step = 0; step < n; ++step) {
                const std::size_t i = (start + step) % n;
                const auto* here = side[i];
                if (here == nullptr) {
                    open = nullptr;
                    continue;
                }
                if (open == nullptr || open->owners != *here) {
                    lines.push_back({*here, {r[i]}});
                    // push_back may move the earlier lines, so the pointer is taken anew after
                    // each one.
                    open = &lines.back();
                }
                // A line opens with its edge's first vertex and each edge adds its end, so edges
                // 2-3 and 3-4 give vertices 2, 3, 4.
                open->points.push_back(r[(i + 1) % n]);
            }
        }
    }
    return lines;
}

}  // namespace tvx::gis::import
