#include "mapdata/distance.h"

#include <cmath>
#include <cstdint>

namespace mapdata {

int Distance(mapdata::WorldPoint a, mapdata::WorldPoint b) {
    // The differences wrap like the stored 16-bit coordinates they come from.
    const auto dx = static_cast<std::int16_t>(a.x - b.x);
    const auto dy = static_cast<std::int16_t>(a.y - b.y);
    const double sum = double(dx) * double(dx) + double(dy) * double(dy);
    return static_cast<int>(std::sqrt(sum));
}

double DistanceInUnits(int world_units, int scale) {
    return double(world_units) / double(scale == 0 ? 1 : scale);
}

}  // namespace mapdata
