#pragma once
// The search behind "Find": a house number on a road of the current map, looked up in the
// map's address index and placed as an item of the scratch database and the query selection.

#include <cstdint>

namespace databases::address {

enum class SearchOutcome {
    Placed,    // the item was written and added to the query selection
    NoIndex,   // no index, or no memory to read it or the road file: nothing placed, ends like
               // a success
    NotFound,  // the street's index record lacks the number, or the street has none
    Damaged,   // the index breaks its format before the street's record
    Mismatch,  // the index names a segment that the road record does not have
    Stopped,   // a fatal error was reported: the caller stops at once
};

// Finds house `number` on the street of the road whose record lies at `road` in the road file
// and places it: a found item in the scratch database and the query selection. The index
// describes the first road record of each name, so the number is looked up on, and placed
// along, the first record that bears the name of the one at `road`.
SearchOutcome SearchAddress(int number, std::uint32_t road);

}  // namespace databases::address
