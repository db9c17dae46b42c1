#include <algorithm>
#include <cmath>

#include "mapdata/draw.h"

namespace mapdata {

namespace {

// Keeps an absurd print factor from overflowing the conversion to a pixel.
int TruncateToPixel(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kLimit = 1 << 30;
    return static_cast<int>(std::trunc(std::clamp(value, -kLimit, kLimit)));
}

}  // namespace

platform::Point WorldToPixel(WorldPoint point, int divisor_x, int divisor_y) {
    const PrintFactors& print = Print();
    if (print.Printing()) {
        return {TruncateToPixel(point.x * print.fx), TruncateToPixel(point.y * print.fy)};
    }
    const MapView& view = View();
    // C++ division truncates toward zero, as the mapping wants: world -3 at zoom 2 is -1.
    return {point.x / std::max(divisor_x, 1) - view.scroll_x,
            point.y / std::max(divisor_y, 1) - view.scroll_y};
}

}  // namespace mapdata
