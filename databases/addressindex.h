#pragma once
// The address index "<code>.idx": street records, each a street name and a list of range
// items, read in one pass through a window. The file comes from outside: every field is
// checked against the file's end and the window, and a record that breaks the format ends
// the search as a damaged index.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace databases::address {

// The index is read through a window of this size, like the record files.
inline constexpr std::size_t kIndexWindowBytes = 40000;
// Bytes of one range item: four 16-bit numbers, little-endian.
inline constexpr std::size_t kRangeItemBytes = 8;

// The house numbers of one segment of a road: the even numbers from even_low to even_high
// and the odd ones from odd_low to odd_high, ends included. The low end lies at the
// segment's later point, the high end at its earlier one.
struct RangeItem {
    std::int16_t even_low = 0;
    std::int16_t even_high = 0;
    std::int16_t odd_low = 0;
    std::int16_t odd_high = 0;
    friend bool operator==(const RangeItem&, const RangeItem&) = default;
};

// True when `number` lies in the item's range of its own parity. A number inside the other
// parity's range only is not on this segment: placed by its own parity's ends, it would land
// off the segment, beyond one of its points.
bool HoldsNumber(const RangeItem& item, int number);

enum class Lookup {
    Found,     // the street's first record holds the number in a range of its parity
    NotFound,  // no record has the street's name, or its first one lacks the number
    Missing,   // the index cannot be opened
    NoMemory,  // no memory for the read window
    Damaged,   // the file breaks the format before the street's record was examined
};

struct Match {
    Lookup result = Lookup::NotFound;
    std::size_t item = 0;  // Found: the matching item, counting from 1
    RangeItem range;       // Found: that item
};

// Looks `number` up on the street named `street` (compared exactly) in the index at `path`.
// Only the first record with the name is examined.
Match LookUpAddress(std::string_view path, std::string_view street, int number,
                    std::size_t window_bytes = kIndexWindowBytes);

}  // namespace databases::address
