#pragma once
// The query selection: the items the map shows over the roads with their database's symbol
// and colour. Queries and Find Address append to it, Select Overlay replaces it, release and
// wipe empty it; the map window, the mini view, printing and tvx draw it. Saved entry after
// entry, it is an overlay file.

#include <vector>

#include "mapdata/types.h"

namespace mapdata {

// The entries of one record follow each other in the order of the record's points.
struct QuerySelection {
    bool exists = false;  // the selection memory exists (false: none, released)
    std::vector<mapdata::SelectionEntry>
        entries;  // the count is the size; kMaxSelectionEntries at most
};

// The program's query selection.
QuerySelection& Selection();

}  // namespace mapdata
