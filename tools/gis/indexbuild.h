#pragma once
// The address index: one street record per road name, "name||", then one range item per
// segment of the road (even low, even high, odd low, odd high, 16-bit little-endian each),
// then "||". Item k belongs to the segment between points k-1 and k of the road; its low
// ends lie at point k and its high ends at point k-1, so numbers grow towards the road's first
// point. A range whose low end is above its high end holds no number.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/types.h"

namespace tvx {

struct RangeItem {
    std::int16_t even_low = 1, even_high = 0;
    std::int16_t odd_low = 1, odd_high = 0;
    friend bool operator==(const RangeItem&, const RangeItem&) = default;
};

// House numbers stay below 0x7C00, so no byte pair of a range list can read as "||".
inline constexpr int kMaxHouseNumber = 0x7BFF;

// The numbering rule for streets without house numbers of their own: numbers grow along the
// road from its last point towards its first, `per_block` numbers for every `block` world
// units, starting at `first`; even and odd numbers share each stretch (the program puts them
// on opposite sides of the road).
struct NumberingRule {
    int first = 100;
    int per_block = 100;
    double block = 300;  // world units
};

// The range items of one road under the rule, one per segment.
std::vector<RangeItem> NumberRoad(std::span<const WorldPoint> road, const NumberingRule& rule);

// A known house number on a road, at a distance (world units) along the road from its last
// point.
struct KnownNumber {
    int number = 0;
    double distance = 0;
};

// The range items of a road whose house numbers are known. Each parity's numbers are spread
// along the road through its known numbers (straight between them, and beyond the first and
// last at the slope next to them, or at the rule's when only one is known); a parity without
// any takes the other's, one higher or lower. Known numbers that fall against the road's
// direction (numbers must grow towards its first point) are ignored and counted in `ignored`.
std::vector<RangeItem> RangesFromNumbers(std::span<const WorldPoint> road,
                                         std::span<const KnownNumber> numbers,
                                         const NumberingRule& rule, std::size_t& ignored);

// How many of the known numbers agree with numbers growing towards the road's first point (the
// longest run of each parity that rises with the distance from the last point).
std::size_t AgreeingNumbers(std::span<const KnownNumber> numbers);

// The distance of every point of the road from its last point, along the road.
std::vector<double> DistancesFromEnd(std::span<const WorldPoint> road);

// Where a house number falls by the placement rule of the Find Address dialog: the first item
// that holds it, the point on its segment and 3 units to the side of its parity. False when no
// item holds it (or the item's ends are equal).
bool PlaceNumber(std::span<const WorldPoint> road, std::span<const RangeItem> items, int number,
                 WorldPoint& out);

// Appends one street record.
void EncodeStreet(std::string_view name, std::span<const RangeItem> items,
                  std::vector<std::byte>& out);

}  // namespace tvx
