#pragma once
// Which roads lie under a click: the road window's hit test over the map-point table. A road
// is under the click when one of its points lies in the square of half size `half` around the
// click point, or else when one of its drawn segments passes through that square, so that a
// click anywhere on a drawn road names it, however far apart its points lie.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "mapdata/types.h"

namespace mapview {

// One road under a click.
struct RoadHit {
    std::uint32_t record = 0;  // the road's record offset
    mapdata::WorldPoint at;    // its point in the square, or the point of its segment nearest
                               // the click: where a click-on label goes
    friend bool operator==(const RoadHit&, const RoadHit&) = default;
};

// The first two roads under a click, in table order.
struct RoadHits {
    std::array<RoadHit, 2> roads{};
    std::size_t count = 0;
    std::span<const RoadHit> found() const { return std::span(roads).first(count); }
};

// True when point `p` lies in the square: click - half <= p < click + half on both axes.
bool InClickSquare(mapdata::WorldPoint p, mapdata::WorldPoint click, int half);

// True when the segment from `a` to `b` passes through the same square.
bool SegmentCrossesClickSquare(mapdata::WorldPoint a, mapdata::WorldPoint b,
                               mapdata::WorldPoint click, int half);

// The first two different road records met in table order under the click at world point
// `click`. The points decide first: when any road point lies in the square, the roads are
// those whose points lie there, in table order, a record counting again only after another
// one. Only when none does are the drawn segments walked the same way: a segment runs from an
// entry to the next one tagged 'L' (a move starts a piece), and belongs to the road of its
// later point. No allocation; one pass over the table, two when no point is hit.
RoadHits RoadsUnderClick(std::span<const mapdata::MapPoint> table, mapdata::WorldPoint click,
                         int half);

}  // namespace mapview
