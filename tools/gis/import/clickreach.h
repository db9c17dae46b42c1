#pragma once
// Where a click names a road. Terravex names a road when one of its points lies in the square
// around the click: at zoom z the click on pixel c is the world point P = c x z, and a point p
// counts when P - 2z <= p < P + 2z on both axes. A drawn segment answers every click on it when
// each pixel it passes through, and each pixel its drawn line covers, has one of the
// segment's two end points in that square. tvx import adds points along the roads until every
// segment does, at every zoom from the least it can afford to 5.

#include <cstddef>
#include <span>
#include <vector>

#include "mapdata/types.h"

namespace tvx::gis::import {

inline constexpr int kLeastZoom = 1;
inline constexpr int kGreatestZoom = 5;

// True when a click on any pixel of the segment from a to b at zoom `zoom` finds a or b.
bool ClickFindsEnds(mapdata::WorldPoint a, mapdata::WorldPoint b, int zoom);

// True when it does so at every zoom from `from_zoom` to 5.
bool ClickFindsEndsFrom(mapdata::WorldPoint a, mapdata::WorldPoint b, int from_zoom);

// The piece with points added along its segments (on the straight line between their ends,
// rounded to world units) until each segment passes ClickFindsEndsFrom(from_zoom).
std::vector<mapdata::WorldPoint> AddPointsForClicks(std::span<const mapdata::WorldPoint> piece,
                                                    int from_zoom);

// The least zoom from which a click anywhere on the piece names it (every segment passes
// ClickFindsEndsFrom); 0 when even at zoom 5 some segment does not.
int LeastClickZoom(std::span<const mapdata::WorldPoint> piece);

}  // namespace tvx::gis::import
