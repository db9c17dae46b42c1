#pragma once
// Where a found house number goes on the map, and the name its item bears.

#include <string>
#include <string_view>

#include "databases/addressindex.h"
#include "mapdata/types.h"

namespace databases::address {

// The point for `number` on the segment from `a` (road point k-1) to `b` (road point k) whose
// range item is `item`: the range of the number's parity runs from b (low end) to a (high
// end), and the point moves 3 units to the side, even numbers one way, odd ones the other. A
// range whose ends are equal puts the number at b. The point is kept within the coordinates
// a record file can hold.
mapdata::WorldPoint PlaceAddress(mapdata::WorldPoint a, mapdata::WorldPoint b, int number,
                                 const RangeItem& item);

// The found item's name: the number, a blank and the street, cut to 19 bytes.
std::string FoundAddressName(int number, std::string_view street);

}  // namespace databases::address
