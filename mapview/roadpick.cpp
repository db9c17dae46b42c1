#include "mapview/roadpick.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace mapview {

namespace {

// The square as the world units a road point must lie on to count: from click - half to
// click + half - 1 on both axes, ends included.
struct Box {
    std::int64_t left, top, right, bottom;
};

Box ClickBox(WorldPoint click, int half) {
    return {std::int64_t{click.x} - half, std::int64_t{click.y} - half,
            std::int64_t{click.x} + half - 1, std::int64_t{click.y} + half - 1};
}

// The point of the segment from `a` to `b` nearest `p`.
WorldPoint NearestOnSegment(WorldPoint a, WorldPoint b, WorldPoint p) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    if (length == 0)
        return a;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
    return {static_cast<std::int16_t>(std::lround(a.x + t * dx)),
            static_cast<std::int16_t>(std::lround(a.y + t * dy))};
}

// Adds the road of `record` unless it is the road found last; true once two are found.
bool Take(RoadHits& hits, std::uint32_t record, WorldPoint at) {
    if (hits.count > 0 && hits.roads[hits.count - 1].record == record)
        return false;
    hits.roads[hits.count++] = {record, at};
    return hits.count == hits.roads.size();
}

}  // namespace

bool InClickSquare(WorldPoint p, WorldPoint click, int half) {
    return click.x - half <= p.x && p.x < click.x + half && click.y - half <= p.y &&
           p.y < click.y + half;
}

bool SegmentCrossesClickSquare(WorldPoint a, WorldPoint b, WorldPoint click, int half) {
    const Box box = ClickBox(click, half);
    if (std::max(a.x, b.x) < box.left || std::min(a.x, b.x) > box.right ||
        std::max(a.y, b.y) < box.top || std::min(a.y, b.y) > box.bottom)
        return false;
    // Within the bounds on both axes, the segment meets the box unless all four corners lie
    // strictly on one side of its line.
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    const auto side = [&](std::int64_t x, std::int64_t y) {
        const std::int64_t cross = dx * (y - a.y) - dy * (x - a.x);
        return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    };
    const int sides[] = {side(box.left, box.top), side(box.right, box.top),
                         side(box.left, box.bottom), side(box.right, box.bottom)};
    const bool all_above =
        std::all_of(std::begin(sides), std::end(sides), [](int s) { return s > 0; });
    const bool all_below =
        std::all_of(std::begin(sides), std::end(sides), [](int s) { return s < 0; });
    return !all_above && !all_below;
}

RoadHits RoadsUnderClick(std::span<const MapPoint> table, WorldPoint click, int half) {
    RoadHits hits;
    for (const MapPoint& mp : table) {
        if (InClickSquare(mp.point, click, half) && Take(hits, mp.record, mp.point))
            return hits;
    }
    if (hits.count > 0)
        return hits;
    for (std::size_t i = 1; i < table.size(); ++i) {
        const MapPoint& to = table[i];
        if (to.tag != 'L')
            continue;
        const WorldPoint from = table[i - 1].point;
        if (SegmentCrossesClickSquare(from, to.point, click, half) &&
            Take(hits, to.record, NearestOnSegment(from, to.point, click)))
            return hits;
    }
    return hits;
}

}  // namespace mapview
