/*
 * Fills a dialog's list box from one scan of a record file and later turns the chosen offsets into
 * selection entries. The scan's names go to the list box, while its points stay in a module-wide
 * index shared by the calls here. A build must therefore come before an add, and the add must name
 * the same database, since index points carry only record offsets.
 */
#include "databases/recordlist.h"

#include <span>
#include <string>
#include <vector>

#include "databases/queryselection.h"
#include "mapdata/mapfiles.h"
#include "mapdata/recordops.h"
#include "mapdata/report.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "platform/controls.h"
#include "platform/dialog.h"

using namespace platform;

namespace databases::query {

namespace {

std::vector<IndexPoint> g_index;

// The sorted list box sorts the names itself, in one step for the whole file.
void AddEntries(HWND dialog, int list_id, std::span<const ListedRecord> records) {
    std::vector<ListEntry> entries;
    entries.reserve(records.size());
    for (const ListedRecord& record : records)
        entries.push_back({record.name, record.offset});
    // The message carries the address of this span, so the span and the entries behind it must
    // live until the call returns.
    const std::span<const ListEntry> all = entries;
    SendDlgItemMessage(dialog, list_id, LB_ADDSTRINGS, 0, reinterpret_cast<LPARAM>(&all));
}

}  // namespace

bool BuildRecordList(HWND dialog, int list_id, int db) {
    // Dropped before any early return, so a failed or empty build never leaves points of an
    // earlier database behind.
    DiscardPointIndex();
    const std::string& code = mapdata::Session().code;
    if (!mapdata::IsValidMapCode(code, mapdata::kMapCodeCapacity) || db < 0 ||
        db >= mapdata::kDatabaseCount)
        return true;
    const mapdata::RecordType type = mapdata::DatabaseRecordType(db);
    RecordScan scan = ScanRecordFile(mapdata::RecordFileName(code, db), type);
    switch (scan.error) {
        case ScanError::Open:
            return true;
        case ScanError::WindowMemory:
            mapdata::FatalError(dialog, "Query Memory Abort");
            return false;
        case ScanError::IndexMemory:
            mapdata::FatalError(dialog, "Memory Abort 2");
            return false;
        case ScanError::None:
            break;
    }
    AddEntries(dialog, list_id, scan.records);
    // Inserted last and at the top, so that no name sorts before it.
    if (type == mapdata::RecordType::SinglePoint) {
        std::string_view all = kAllEntry;
        // LB_INSERTSTRING bypasses the sorting: a deleted record's "!" would otherwise come before
        // "<".
        SendDlgItemMessage(dialog, list_id, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(&all));
        SendDlgItemMessage(dialog, list_id, LB_SETITEMDATA, 0, LPARAM(kNoRecord));
    }
    g_index = std::move(scan.points);
    return true;
}

bool AddToSelection(int db, std::span<const std::uint32_t> records) {
    const AddResult added = AddRecordsToSelection(mapdata::Selection(), db, records, g_index);
    // Done whatever the result, so a second add without a new build finds no points.
    DiscardPointIndex();
    switch (added) {
        case AddResult::Added:
            return true;
        case AddResult::Full:
            mapdata::FatalError(mapview::Windows().main_window, "Pointcount Mem exceeded!");
            return false;
        case AddResult::NoMemory:
            mapdata::FatalError(mapview::Windows().main_window, "Query Memory Abort");
            return false;
    }
    return false;
}

std::span<const IndexPoint> PointIndex() {
    // The span views the shared vector, so the next build, add or discard invalidates it.
    return g_index;
}

void DiscardPointIndex() {
    g_index = {};
}

}  // namespace databases::query
