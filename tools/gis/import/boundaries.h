#pragma once
// Boundary lines between polygons: each stretch of outline is drawn once, whether it lies
// between two polygons (a state line) or between one polygon and the outside (a coast or a
// national border), and knows the polygons on either side. Polygons are matched by their
// shared vertices, as topological sources (TopoJSON, clean shapefiles) give them.

#include <span>
#include <vector>

#include "tools/gis/common/geometry.h"

namespace tvx::gis::import {

struct BoundaryLine {
    std::vector<int> owners;  // the polygons on either side, ascending: one or two
    Polyline points;
};

// The boundary lines of the polygons, each given by its rings.
std::vector<BoundaryLine> SharedBoundaries(std::span<const std::vector<Polyline>> polygons);

}  // namespace tvx::gis::import
