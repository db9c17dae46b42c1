/*
 * Holds the one view and the one set of options, and converts between client pixels and world
 * units; scroll counts pixels, so it is added before scaling and subtracted after.
 */
#include "mapview/view.h"

#include <algorithm>
#include <cstdint>

namespace mapview {

MapView& View() {
    static MapView view;
    return view;
}

ViewOptions& Options() {
    static ViewOptions options;
    return options;
}

mapdata::WorldPoint ClientToWorld(platform::Point at) {
    const MapView& v = View();
    return {static_cast<std::int16_t>((at.x + v.scroll_x) * v.zoom),
            static_cast<std::int16_t>((at.y + v.scroll_y) * v.zoom)};
}

mapdata::DrawingView ScreenView() {
    const MapView& v = View();
    return mapdata::DrawingView::Screen(v.zoom, v.scroll_x, v.scroll_y);
}

platform::Point WorldToClient(int x, int y) {
    const MapView& v = View();
    // Keeps the divisions below defined when zoom is 0.
    const int z = std::max(v.zoom, 1);
    return {x / z - v.scroll_x, y / z - v.scroll_y};
}

}  // namespace mapview
