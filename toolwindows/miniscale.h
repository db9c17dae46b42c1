#pragma once
// The mini view's arithmetic: how pixels of the thumbnail relate to world units and to the main
// window's scroll offsets. Plain numbers, no window work.

#include "mapdata/types.h"
#include "platform/types.h"

namespace toolwindows::miniview {

// What the mini view derives from the thumbnail, the map and the zoom factor.
struct Scale {
    platform::Size thumbnail;  // the thumbnail's own size (tw x th)
    int rx = 1;                // world units per thumbnail pixel across, at least 1
    int ry = 1;                // and down
    float rw = 0.0f;           // the view rectangle's width in thumbnail pixels
    float rh = 0.0f;           // and height
};

// The whole map in world units. A painted map's extent is its bitmap at the zoom factor, so
// its world size is that extent times the zoom; a vector map's extent is in world units.
platform::Size WorldSize(platform::Size extent, bool painted, int zoom);
// The zoomed map in the main window's pixels: the length the scroll offsets run over.
platform::Size ZoomedSize(platform::Size extent, bool painted, int zoom);

// The derived values for a thumbnail of a map `world` world units large, seen at `zoom` in a
// main window whose client size at the last full load was `reference`. A thumbnail or a map
// without pixels gives ratios of 1 and a rectangle that is not shown.
Scale ComputeScale(platform::Size thumbnail, platform::Size world, int zoom,
                   platform::Size reference);

// The view rectangle for the main window's scroll offsets, in thumbnail pixels.
platform::Rect ViewRectangle(const Scale& scale, int scroll_x, int scroll_y, int zoom);
// True when the rectangle is smaller than the thumbnail both ways, so that it is shown.
bool RectangleShown(const Scale& scale);

// The thumbnail pixel of a world point.
platform::Point ThumbnailPoint(const Scale& scale, mapdata::WorldPoint point);

// The scroll offset after the pointer moved `delta` thumbnail pixels over the rectangle: the
// world units those pixels stand for (`ratio` each), in pixels of the zoomed map, kept
// between 0 and `limit`.
int DraggedOffset(int offset, int delta, int ratio, int zoom, int limit);

}  // namespace toolwindows::miniview
