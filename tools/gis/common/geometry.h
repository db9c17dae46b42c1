#pragma once
// Plain geometry for tvx: points and polylines in doubles, either longitude / latitude or world
// units before they are rounded into a record file.

#include <vector>

namespace tvx::gis {

struct XY {
    double x = 0;
    double y = 0;
    friend bool operator==(XY, XY) = default;
};

using Polyline = std::vector<XY>;

// An axis-parallel rectangle, edges included.
struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool Contains(XY p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

}  // namespace tvx::gis
