#include "mapview/roadpick.h"

#include <algorithm>
#include <cmath>

namespace mapview {

namespace {

// The square as the world units a road point must lie on to count: from click - half to
// click + half - 1 on both axes, ends included.
struct Box {
    std::int64_t left, top, right, bottom;
};

Box ClickBox(mapdata::WorldPoint click, int half) {
    return {std::int64_t{click.x} - half, std::int64_t{click.y} - half,
            std::int64_t{click.x} + half - 1, std::int64_t{click.y} + half - 1};
}

// The point of the segment from `a` to `b` nearest `p`.
mapdata::WorldPoint NearestOnSegment(mapdata::WorldPoint a, mapdata::WorldPoint b,
                                     mapdata::WorldPoint p) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    if (length == 0)
        return a;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
    return {static_cast<std::int16_t>(std::lround(a.x + t * dx)),
            static_cast<std::int16_t>(std::lround(a.y + t * dy))};
}

// True when the segment from `a` to `b` passes through `box`.
bool SegmentCrossesBox(mapdata::WorldPoint a, mapdata::WorldPoint b, const Box& box) {
    if (std::max(a.x, b.x) < box.left || std::min(a.x, b.x) > box.right ||
        std::max(a.y, b.y) < box.top || std::min(a.y, b.y) > box.bottom)
        return false;
    // Within the bounds on both axes, the segment meets the box unless all four corners lie
    // strictly on one side of its line.
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    const auto cross = [&](std::int64_t x, std::int64_t y) {
        return dx * (y - a.y) - dy * (x - a.x);
    };
    const std::int64_t corners[] = {cross(box.left, box.top), cross(box.right, box.top),
                                    cross(box.left, box.bottom), cross(box.right, box.bottom)};
    const bool above =
        std::all_of(std::begin(corners), std::end(corners), [](std::int64_t c) { return c > 0; });
    const bool below =
        std::all_of(std::begin(corners), std::end(corners), [](std::int64_t c) { return c < 0; });
    return !above && !below;
}

// Adds the road of `record` unless it is the road found last; true once two are found.
bool Take(RoadHits& hits, std::uint32_t record, mapdata::WorldPoint at) {
    if (hits.count > 0 && hits.roads[hits.count - 1].record == record)
        return false;
    hits.roads[hits.count++] = {record, at};
    return hits.count == hits.roads.size();
}

}  // namespace

bool InClickSquare(mapdata::WorldPoint p, mapdata::WorldPoint click, int half) {
    return click.x - half <= p.x && p.x < click.x + half && click.y - half <= p.y &&
           p.y < click.y + half;
}

bool SegmentCrossesClickSquare(mapdata::WorldPoint a, mapdata::WorldPoint b,
                               mapdata::WorldPoint click, int half) {
    return SegmentCrossesBox(a, b, ClickBox(click, half));
}

RoadHits RoadsUnderClick(std::span<const mapdata::MapPoint> table, mapdata::WorldPoint click,
                         int half) {
    RoadHits hits;
    for (const mapdata::MapPoint& mp : table) {
        if (InClickSquare(mp.point, click, half) && Take(hits, mp.record, mp.point))
            return hits;
    }
    if (hits.count > 0)
        return hits;
    const Box box = ClickBox(click, half);
    for (std::size_t i = 1; i < table.size(); ++i) {
        const mapdata::MapPoint& to = table[i];
        if (to.tag != 'L')
            continue;
        const mapdata::WorldPoint from = table[i - 1].point;
        if (SegmentCrossesBox(from, to.point, box) &&
            Take(hits, to.record, NearestOnSegment(from, to.point, click)))
            return hits;
    }
    return hits;
}

}  // namespace mapview
