#pragma once
// Regions: areas that clip drawing or answer whether a point lies inside them. A region is a
// union of rectangles and ellipses; coordinates may be large (world units).

#include <span>
#include <vector>

#include "platform/types.h"

namespace platform {

// One piece of a region: a rectangle, or the ellipse inscribed in it.
struct RegionPart {
    Rect box;
    bool elliptic = false;
};

class Region {
public:
    Region() = default;  // empty
    static Region Rectangle(Rect r);
    // The ellipse inscribed in the box, right and bottom edges excluded like every box.
    static Region Ellipse(Rect box);

    // Adds the other region's area to this one.
    void Unite(const Region& other);
    bool IsEmpty() const;
    bool Contains(Point p) const;
    // The smallest rectangle holding the whole region.
    Rect Bounds() const;
    std::span<const RegionPart> parts() const { return parts_; }

private:
    std::vector<RegionPart> parts_;
};

}  // namespace platform
