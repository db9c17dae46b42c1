#pragma once
// The address index: one street record per road name, "name||", then one range item per
// segment of the road's first record (even low, even high, odd low, odd high, 16-bit
// little-endian each), then "||". Item k belongs to the segment between points k-1 and k of the
// road as the program reads it (its first 199 points, whatever their tags); its low ends lie
// at point k and its high ends at point k-1, so numbers grow towards the road's first point.
// The even range holds even numbers from an even low end to an even high end, the odd range odd
// ones; a range whose low end is above its high end holds none, as the item of the step from
// one piece of a road to the next (a move, not drawn) always does.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/types.h"
#include "tools/common/recordout.h"
#include "tools/gis/common/geometry.h"

namespace tvx::gis::index {

struct RangeItem {
    std::int16_t even_low = 2, even_high = 0;
    std::int16_t odd_low = 3, odd_high = 1;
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

// A known house number and where its building is, in world units.
struct KnownHouse {
    int number = 0;
    XY at;
};

// The index of one street.
struct StreetIndex {
    // The road as indexed: its pieces each turned so that the numbers grow towards its first
    // point, and the pieces in the order of their numbers, highest first. Same points, same
    // count, same record length as before.
    OutRecord road;
    bool relaid = false;  // a piece turned round or moved
    std::vector<RangeItem> items;
    std::size_t out_of_order = 0;  // known numbers off the run of their neighbours, placed anyway
    std::size_t twice = 0;         // known numbers given again (at another building)
    std::size_t unplaced = 0;      // known numbers no item holds where they are
};

// The street's range items. Every known house's number is found on the drawn segment nearest
// its building, at that segment's end nearer to it (or between its ends); the numbers between
// follow the known ones along the road (straight between them, beyond the first and last at the
// slope next to them, or at the rule's when only one is known), and a parity without known
// numbers follows the other one higher or lower. Without known houses the rule numbers the
// road.
StreetIndex IndexStreet(const OutRecord& road, std::span<const KnownHouse> houses,
                        const NumberingRule& rule);

// The range items of a road of one piece under the rule.
std::vector<RangeItem> NumberRoad(std::span<const mapdata::WorldPoint> road,
                                  const NumberingRule& rule);

// Where Find Address places a house number: the first item whose range of the number's parity
// holds it; on that segment from point k (low end) to point k-1 (high end), 3 units to the side
// of its parity; a range of equal ends puts it at point k. False when no item holds it.
bool PlaceNumber(std::span<const mapdata::WorldPoint> road, std::span<const RangeItem> items,
                 int number, mapdata::WorldPoint& out);

// The point of the road's drawn segments (the steps to a move are not drawn) nearest to `p`,
// among its first `points` points.
struct OnRoad {
    XY point;
    double distance = 0;
    std::size_t segment = 0;  // k: the segment from point k-1 to point k
    double t = 0;             // where on it: 0 at point k-1, 1 at point k
};
std::optional<OnRoad> NearestOnRoad(const OutRecord& road, XY p,
                                    std::size_t points = mapdata::kMaxReadPoints);

// Appends one street record.
void EncodeStreet(std::string_view name, std::span<const RangeItem> items,
                  std::vector<std::byte>& out);

}  // namespace tvx::gis::index
