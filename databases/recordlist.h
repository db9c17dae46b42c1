#pragma once
// The record list of the query and find dialogs: a list box of a database's record names, each
// entry carrying its record's offset, and the point index built in the same pass, which lives
// until the chosen records have been added to the query selection or the dialog is cancelled.

#include <cstdint>
#include <span>
#include <string_view>

#include "databases/queryscan.h"
#include "platform/forward.h"

namespace databases::query {

// The first entry of a single-point database's list; it stands for every record.
inline constexpr std::string_view kAllEntry = "<All>";

// Fills list box `list_id` of `dialog` with the record names of database `db` of the current
// map, sorted, and builds the point index, discarding an older one. A file that cannot be
// opened leaves the list empty. False after a fatal error ("Query Memory Abort",
// "Memory Abort 2").
bool BuildRecordList(platform::HWND dialog, int list_id, int db);

// Appends the points of the records at `records` (kNoRecord: none) to the query selection as
// items of database `db`, then discards the point index. False after the fatal error
// "Pointcount Mem exceeded!" (the selection then holds its first 18300 entries).
bool AddToSelection(int db, std::span<const std::uint32_t> records);

// The point index of the last build; empty once discarded.
std::span<const IndexPoint> PointIndex();
void DiscardPointIndex();

}  // namespace databases::query
