#pragma once
// Where a map's region goes: the extent of the projected data (or of a box in degrees) and the
// fit that places it into the map's world units, with the map's size and scale.

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "mapdata/record.h"
#include "tools/gis/common/geometry.h"
#include "tools/gis/common/projection.h"
#include "tools/gis/import/importlayer.h"
#include "tools/gis/import/importplan.h"

namespace tvx::gis::import {

// Coordinates stay below 0x7C00, so no high byte of a point can look like "|".
inline constexpr int kMaxCoordinate = mapdata::kLargestCoordinate;

struct Extent {
    double min_x = std::numeric_limits<double>::infinity();
    double min_y = std::numeric_limits<double>::infinity();
    double max_x = -std::numeric_limits<double>::infinity();
    double max_y = -std::numeric_limits<double>::infinity();
    void Add(XY p) {
        min_x = std::min(min_x, p.x);
        min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
    }
    bool empty() const { return !(min_x <= max_x && min_y <= max_y); }
};

// Widens the extent by every coordinate of the drafts.
void AddToExtent(const std::vector<Draft>& drafts, Extent& extent);

// The projected extent of a box in degrees (left = west, right = east, top = north, bottom =
// south), its edges followed in small steps.
std::optional<Extent> BoxExtent(const Box& lonlat, const Projection& projection);

struct Placement {
    Fit fit;
    int width = 0;
    int height = 0;
    int scale = 1;
    double fill = 1;   // the region's share of the size asked for (--width/--height), at most 1
    std::string unit;  // the unit, where it had to grow for a whole scale; else empty
};

// The fit, size and scale for the region: from --scale (exact; the size follows) or from
// --width and --height (the scale follows: the whole number at which the region still fits,
// and the projection uses that very scale, so distances stay true; where it would be below 1
// the unit becomes 10, 100, ... of the unit given). The region sits in
// the middle of the map, inside the margin; a map larger than the record files allow is an
// error.
std::optional<Placement> PlaceRegion(const ImportPlan& plan, const Extent& region,
                                     double unit_metres, const Projection& projection,
                                     std::string& error);

}  // namespace tvx::gis::import
