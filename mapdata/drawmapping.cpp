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

PixelMapping CurrentPixelMapping(int divisor_x, int divisor_y) {
    const PrintFactors& print = Print();
    const MapView& view = View();
    return {print, std::max(divisor_x, 1), std::max(divisor_y, 1), view.scroll_x, view.scroll_y};
}

platform::Point PixelMapping::Print(WorldPoint point) const {
    return {TruncateToPixel(point.x * print.fx), TruncateToPixel(point.y * print.fy)};
}

platform::Point WorldToPixel(WorldPoint point, int divisor_x, int divisor_y) {
    return CurrentPixelMapping(divisor_x, divisor_y)(point);
}

}  // namespace mapdata
