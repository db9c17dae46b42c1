#pragma once
// The file scan behind the query's name list: one pass over a record file through a read
// window, listing every record's name with its offset and building the point index, every
// point of every record in file order with the offset of its record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/record.h"
#include "mapdata/types.h"

namespace databases::query {

// The file is read through a window of this size; only one window is held at a time.
inline constexpr std::size_t kScanWindowBytes = 40000;

// One entry of the point index: tag, point and record offset, as the road table keeps them.
using IndexPoint = mapdata::MapPoint;

// A record as the name list shows it.
struct ListedRecord {
    std::string name;  // the name field, at most 19 bytes; a deleted record's begins with "!"
    std::uint32_t offset = 0;
    friend bool operator==(const ListedRecord&, const ListedRecord&) = default;
};

enum class ScanError {
    None,
    Open,          // the file cannot be opened: nothing is listed
    WindowMemory,  // no memory for the read window
    IndexMemory,   // no memory for the point index
};

// What a scan found, in file order.
struct RecordScan {
    ScanError error = ScanError::None;
    std::vector<ListedRecord> records;
    std::vector<IndexPoint> points;  // kMaxMapPoints at most
    // The file holds more points than the index has room for: the index ends with the last
    // record whose points all fit, and later records are listed without points.
    bool index_full = false;
    // The scan met bytes that break the record format and stopped there: a record cut off by
    // the end of the file, or one longer than the read window.
    bool cut_off = false;
};

// Scans the record file at `path` (never created). Every record whose name field is ended by
// its separator is listed, deleted ones too; a record's points join the index once its final
// separator has been seen, so a record cut off by the end of the file adds none. A separator
// that lies inside a point (a coordinate whose bytes hold "||", which the format has no room
// for) does not end the point list: the list ends at the first separator after a whole number
// of points. A record with more points than the format allows keeps all of them.
RecordScan ScanRecordFile(std::string_view path, mapdata::RecordType type,
                          std::size_t window_bytes = kScanWindowBytes);

}  // namespace databases::query
