#pragma once
// The main window's view of the map: the zoom factor, which part of the zoomed map it shows,
// and the view options the map window draws with. Owned by the map window; the zoom commands,
// the mini view's drag and the editors read it.

#include <optional>

#include "mapdata/draw.h"
#include "mapdata/types.h"
#include "platform/types.h"

namespace mapview {

// A client pixel (x, y) shows the world point ((x + scroll_x) * zoom, (y + scroll_y) * zoom).
struct MapView {
    int scroll_x = 0;  // horizontal scroll offset in pixels of the zoomed map
    int scroll_y = 0;  // vertical scroll offset
    int zoom = 1;      // 1 to 5: world units per pixel of the zoomed map; the zoom commands set it
    // The offsets the window's picture shows, while all of it shows one place: a scroll moves
    // the picture by their difference to the new offsets and paints only the strip uncovered.
    // None until the picture is painted whole, and again once a part of it is painted at other
    // offsets than the rest (the mini view's drag moves the offsets without the picture).
    std::optional<platform::Point> picture_at;
};
MapView& View();

// The world point that client pixel `at` of the main window shows, each coordinate taken as
// 16 bits.
mapdata::WorldPoint ClientToWorld(platform::Point at);
// The client pixel of the main window that shows world point (x, y).
platform::Point WorldToClient(int x, int y);
// The drawing view of the main window's client area: the zoom factor and the scroll offsets.
mapdata::DrawingView ScreenView();

// The option flags the map window draws with, saved by Save Setup; each "1" or "0" in WIN.INI.
struct ViewOptions {
    bool show_coords = false;   // "ShowCoords": the world point under the pointer on the ribbon
    bool show_names = false;    // "ShowNames", "S&how All Lables": names beside selection items
    bool click_labels = false;  // "Display", "&Click-On Labels": a label for every road clicked
};
ViewOptions& Options();

}  // namespace mapview
