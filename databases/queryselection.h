#pragma once
// The query selection's additions: the points of chosen records, found in the point index of
// the last file scan, appended entry after entry.

#include <cstdint>
#include <span>

#include "databases/queryscan.h"
#include "mapdata/selection.h"

namespace databases::query {

// The record offset that the "<All>" entry of a name list carries: no record starts there.
inline constexpr std::uint32_t kNoRecord = mapdata::kNoOffset;

enum class AddResult {
    Added,
    Full,      // an entry would have been the 18301st: the selection holds the first 18300
    NoMemory,  // the selection's table or the look-up by record cannot be had: nothing added
};

// Appends to `selection` (made, empty, when it does not exist) every index point of each
// record in `records`, in the order of `records` and then of the index, as entries of
// database `db`. kNoRecord stands for no record and adds nothing.
AddResult AddRecordsToSelection(mapdata::QuerySelection& selection, int db,
                                std::span<const std::uint32_t> records,
                                std::span<const IndexPoint> index);

// Frees the selection's table and tells the mini view to redraw without it. For the editors,
// whose restructured files leave the selection's record offsets stale.
void ReleaseQuerySelection();
// Releases an existing selection and deletes the scratch database's file, which only the
// selection refers to. Nothing happens without a selection.
void WipeQuerySelection();

}  // namespace databases::query
