/*
 * Builds regions as a plain list of boxes, each flagged as rectangle or ellipse, and answers
 * queries by walking that list. Uniting appends parts without merging overlaps, so one matching
 * part settles a point test.
 */
#include "platform/region.h"

#include <algorithm>

namespace platform {

Region Region::Rectangle(Rect r) {
    Region region;
    if (!r.IsEmpty())
        region.parts_.push_back({r, false});
    return region;
}

Region Region::Ellipse(Rect box) {
    Region region;
    if (!box.IsEmpty())
        region.parts_.push_back({box, true});
    return region;
}

void Region::Unite(const Region& other) {
    parts_.insert(parts_.end(), other.parts_.begin(), other.parts_.end());
}

bool Region::IsEmpty() const {
    // The factories drop empty boxes, so having no parts is the same as having no area, and
    // Contains never divides by a zero width or height.
    return parts_.empty();
}

bool Region::Contains(Point p) const {
    for (const RegionPart& part : parts_) {
        if (!part.box.Contains(p))
            continue;
        if (!part.elliptic)
            return true;
        // Pixel centres against the ellipse inscribed in the box, in doubles: world boxes can
        // be far too large for exact integer squares.
        const double w = double(part.box.right) - part.box.left;
        const double h = double(part.box.bottom) - part.box.top;
        // Offset of the pixel centre from the box centre, in half widths. For a box from 0 to 4
        // both ways, pixel (0,0) gives -0.75 twice, a sum of 1.125, outside; pixel (1,0) gives
        // 0.0625 + 0.5625, inside.
        const double dx = (2.0 * p.x + 1.0 - (double(part.box.left) + part.box.right)) / w;
        const double dy = (2.0 * p.y + 1.0 - (double(part.box.top) + part.box.bottom)) / h;
        if (dx * dx + dy * dy <= 1.0)
            return true;
    }
    return false;
}

Rect Region::Bounds() const {
    if (parts_.empty())
        return {};
    // Starts from a real part, since a default rectangle would pull the origin into the bounds.
    Rect b = parts_.front().box;
    for (const RegionPart& part : parts_) {
        b.left = std::min(b.left, part.box.left);
        b.top = std::min(b.top, part.box.top);
        b.right = std::max(b.right, part.box.right);
        b.bottom = std::max(b.bottom, part.box.bottom);
    }
    return b;
}

}  // namespace platform
