#pragma once
// Distances between world points: the road window's legs and the range circle's radius.

#include "mapdata/types.h"

namespace mapdata {

// The distance from a to b in whole world units: the coordinate differences taken as 16-bit
// values, the root of the sum of their squares truncated toward zero.
int Distance(mapdata::WorldPoint a, mapdata::WorldPoint b);

// A distance in world units shown in the map's unit: world units divided by the scale, the
// world units per unit. A scale of 0 (never set properly) counts as 1.
double DistanceInUnits(int world_units, int scale);

}  // namespace mapdata
