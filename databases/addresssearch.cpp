#include "databases/addresssearch.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "databases/addressindex.h"
#include "databases/addressplace.h"
#include "databases/queryscan.h"
#include "databases/queryselection.h"
#include "mapdata/mapfiles.h"
#include "mapdata/recordops.h"
#include "mapdata/report.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "platform/base/file.h"

namespace databases::address {

namespace {

// Appends the found item to the query selection; false after a fatal error.
bool AddToSelection(mapdata::WorldPoint point, std::uint32_t record) {
    const query::IndexPoint entry{'L', point, record};
    const query::AddResult added =
        query::AddRecordsToSelection(mapdata::Selection(), mapdata::kScratchDatabase,
                                     std::span(&record, 1), std::span(&entry, 1));
    switch (added) {
        case query::AddResult::Added:
            return true;
        case query::AddResult::Full:
            mapdata::FatalError(mapview::Windows().main_window, "Pointcount Mem exceeded!");
            return false;
        case query::AddResult::NoMemory:
            mapdata::FatalError(mapview::Windows().main_window, "Query Memory Abort");
            return false;
    }
    return false;
}

// The offset of the first road record named `name` in the road file of map `code`: the index's
// ranges were made for that record's segments. `chosen` (a record of that name) when the scan
// does not meet it first; nullopt when there is no memory for the scan.
std::optional<std::uint32_t> FirstRoadNamed(const std::string& code, std::string_view name,
                                            std::uint32_t chosen) {
    const query::RecordScan scan =
        query::ScanRecordFile(mapdata::RecordFileName(code, 0), mapdata::RecordType::MultiPoint);
    switch (scan.error) {
        case query::ScanError::None:
        case query::ScanError::Open:
            break;
        case query::ScanError::WindowMemory:
        case query::ScanError::IndexMemory:
            return std::nullopt;
    }
    for (const query::ListedRecord& listed : scan.records) {
        if (listed.name == name)
            return listed.offset;
    }
    return chosen;
}

}  // namespace

SearchOutcome SearchAddress(int number, std::uint32_t road) {
    const std::string& code = mapdata::Session().code;
    if (!mapdata::IsValidMapCode(code, mapdata::kMapCodeCapacity))
        return SearchOutcome::NoIndex;
    const std::string index = mapdata::IndexFileName(code);
    if (!platform::FileExists(index))
        return SearchOutcome::NoIndex;
    // No points: either the read failed, which was reported as fatal, or the road has no
    // segment to place a number on.
    mapdata::RecordBuffer record;
    int points = mapdata::ReadRecord(0, road, record);
    if (points == 0)
        return SearchOutcome::Stopped;
    // Of several roads of one name, the street box may have chosen any; the number is looked
    // up on the first, the one the index describes.
    const std::optional<std::uint32_t> first = FirstRoadNamed(code, record.name, road);
    if (!first)
        return SearchOutcome::NoIndex;
    if (*first != road) {
        points = mapdata::ReadRecord(0, *first, record);
        if (points == 0)
            return SearchOutcome::Stopped;
    }
    const Match match = LookUpAddress(index, record.name, number);
    switch (match.result) {
        case Lookup::Found:
            break;
        case Lookup::Missing:
        case Lookup::NoMemory:
            return SearchOutcome::NoIndex;
        case Lookup::NotFound:
            return SearchOutcome::NotFound;
        case Lookup::Damaged:
            return SearchOutcome::Damaged;
    }
    if (match.item >= static_cast<std::size_t>(points))
        return SearchOutcome::Mismatch;
    const mapdata::WorldPoint point =
        PlaceAddress(record.points[match.item - 1], record.points[match.item], number, match.range);
    record.name = FoundAddressName(number, record.name);
    record.points[0] = point;
    const std::uint32_t found =
        mapdata::WriteRecord(mapdata::kScratchDatabase, 0, mapdata::kAppendRecord, 1, record);
    if (found == mapdata::kNoOffset)
        return SearchOutcome::Stopped;
    return AddToSelection(point, found) ? SearchOutcome::Placed : SearchOutcome::Stopped;
}

}  // namespace databases::address
