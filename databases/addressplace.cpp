/*
 * Turns a matched house number into a map point and an item name. The point is interpolated
 * between the segment's ends, shifted by 3 units and only then narrowed to 16 bits. PlaceAddress
 * relies on an item for which HoldsNumber is true; another number would land beyond a or b.
 */
#include "databases/addressplace.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "mapdata/record.h"
#include "mapdata/text.h"

namespace databases::address {

namespace {

// `to` minus the part of `to - from` that `steps` of `span` make, truncated toward zero.
// The numbers are 16 bits, so the product fits 64 bits.
std::int64_t Along(std::int64_t from, std::int64_t to, std::int64_t steps, std::int64_t span) {
    if (span == 0)
        return to;
    // From 100 to 200, 2 steps of a span of 8 give 200 - 100 * 2 / 8 = 175.
    return to - (to - from) * steps / span;
}

std::int16_t Coordinate(std::int64_t value) {
    // Clamping comes before the cast, which would otherwise wrap a shifted edge value to the
    // opposite side.
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int16_t>::min(), mapdata::kLargestCoordinate));
}

}  // namespace

mapdata::WorldPoint PlaceAddress(mapdata::WorldPoint a, mapdata::WorldPoint b, int number,
                                 const RangeItem& item) {
    const bool even = number % 2 == 0;
    const std::int64_t low = even ? item.even_low : item.odd_low;
    const std::int64_t high = even ? item.even_high : item.odd_high;
    const int side = even ? 1 : -1;
    std::int64_t x = Along(a.x, b.x, number - low, high - low);
    std::int64_t y = Along(a.y, b.y, number - low, high - low);
    // A vertical segment shifts the point in x only, a horizontal one in y only.
    if (a.y != b.y)
        x += 3 * side;
    if (a.x != b.x)
        y += 3 * side;
    return {Coordinate(x), Coordinate(y)};
}

std::string FoundAddressName(int number, std::string_view street) {
    const std::string name = std::to_string(number) + " " + std::string(street);
    return std::string(mapdata::CutUtf8(name, mapdata::kNameCapacity));
}

}  // namespace databases::address
