/*
 * Builds the views that map world points to pixels; Screen and Fitted pass through Checked, so
 * their divisors are at least 1.
 */
#include <algorithm>
#include <cmath>

#include "mapdata/draw.h"

namespace mapdata {

namespace {

// Keeps an absurd print factor from overflowing the conversion to a pixel.
int TruncateToPixel(double value) {
    // NaN would pass through the clamp, and its conversion to int is undefined.
    if (std::isnan(value))
        return 0;
    constexpr double kLimit = 1 << 30;
    return static_cast<int>(std::trunc(std::clamp(value, -kLimit, kLimit)));
}

}  // namespace

DrawingView DrawingView::Screen(int zoom, int scroll_x, int scroll_y) {
    return DrawingView{zoom, zoom, scroll_x, scroll_y, {}}.Checked();
}

DrawingView DrawingView::Fitted(platform::Size extent, platform::Size area) {
    const auto per_pixel = [](int world, int pixels) {
        // World 1000 on 300 pixels gives 3, so the map spans 333 pixels and overruns the area;
        // world 50 on 300 gives 50 / 50 = 1, not 0.
        return pixels > 0 && world > 0 ? world / std::min(pixels, world) : 1;
    };
    return DrawingView{
        per_pixel(extent.width, area.width), per_pixel(extent.height, area.height), 0, 0, {}}
        .Checked();
}

DrawingView DrawingView::Page(PrintFactors print) {
    return DrawingView{1, 1, 0, 0, print};
}

DrawingView DrawingView::Checked() const {
    DrawingView view = *this;
    view.divisor_x = std::max(view.divisor_x, 1);
    view.divisor_y = std::max(view.divisor_y, 1);
    return view;
}

platform::Point DrawingView::Printed(mapdata::WorldPoint point) const {
    return {TruncateToPixel(point.x * print.fx), TruncateToPixel(point.y * print.fy)};
}

}  // namespace mapdata
