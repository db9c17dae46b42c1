#include "toolwindows/miniscale.h"

#include <algorithm>
#include <cstdint>

using platform::Point;
using platform::Rect;
using platform::Size;

namespace toolwindows::miniview {

namespace {

// World units per thumbnail pixel along one side; a thumbnail without pixels along it, or a
// map smaller than it, gives 1.
int Ratio(int world, int thumbnail) {
    if (thumbnail <= 0)
        return 1;
    return std::max(world / thumbnail, 1);
}

// The visible part's length in thumbnail pixels: thumbnail / world x zoom x reference. A map
// without extent shows as a rectangle as long as the thumbnail, which is not shown.
float RectangleSide(int thumbnail, int world, int zoom, int reference) {
    if (world <= 0)
        return static_cast<float>(thumbnail);
    return static_cast<float>(thumbnail) / static_cast<float>(world) * static_cast<float>(zoom) *
           static_cast<float>(reference);
}

int SafeZoom(int zoom) {
    return std::clamp(zoom, 1, 5);
}

}  // namespace

Size WorldSize(Size extent, bool painted, int zoom) {
    if (!painted)
        return extent;
    const int z = SafeZoom(zoom);
    return {extent.width * z, extent.height * z};
}

Size ZoomedSize(Size extent, bool painted, int zoom) {
    if (painted)
        return extent;
    const int z = SafeZoom(zoom);
    return {extent.width / z, extent.height / z};
}

Scale ComputeScale(Size thumbnail, Size world, int zoom, Size reference) {
    Scale scale;
    if (thumbnail.width <= 0 || thumbnail.height <= 0)
        return scale;
    const int z = SafeZoom(zoom);
    scale.thumbnail = thumbnail;
    scale.rx = Ratio(world.width, thumbnail.width);
    scale.ry = Ratio(world.height, thumbnail.height);
    scale.rw = RectangleSide(thumbnail.width, world.width, z, reference.width);
    scale.rh = RectangleSide(thumbnail.height, world.height, z, reference.height);
    return scale;
}

Rect ViewRectangle(const Scale& scale, int scroll_x, int scroll_y, int zoom) {
    const int z = SafeZoom(zoom);
    const int left = scroll_x / std::max(scale.rx, 1) * z;
    const int top = scroll_y / std::max(scale.ry, 1) * z;
    return {left, top, left + static_cast<int>(scale.rw), top + static_cast<int>(scale.rh)};
}

bool RectangleShown(const Scale& scale) {
    return scale.rw < static_cast<float>(scale.thumbnail.width) &&
           scale.rh < static_cast<float>(scale.thumbnail.height);
}

Point ThumbnailPoint(const Scale& scale, mapdata::WorldPoint point) {
    return {point.x / std::max(scale.rx, 1), point.y / std::max(scale.ry, 1)};
}

int DraggedOffset(int offset, int delta, int ratio, int zoom, int limit) {
    // Summed wide, so that a long move cannot wrap past the largest offset to a negative one.
    const std::int64_t moved =
        std::int64_t{offset} + std::int64_t{delta} * std::int64_t{ratio} / SafeZoom(zoom);
    return static_cast<int>(std::max<std::int64_t>(std::min<std::int64_t>(moved, limit), 0));
}

}  // namespace toolwindows::miniview
