#include "databases/queryselection.h"

#include "mapdata/mapfiles.h"
#include "mapdata/memory.h"
#include "platform/base/file.h"
#include "platform/queue.h"
#include "platform/window.h"

namespace query {

AddResult AddRecordsToSelection(QuerySelection& selection, int db,
                                std::span<const std::uint32_t> records,
                                std::span<const IndexPoint> index) {
    if (!selection.exists) {
        selection.entries.clear();
        selection.exists = true;
    }
    // Room for the whole capacity at once: the table never grows while entries are added.
    if (!mapdata::TryReserve(selection.entries, kMaxSelectionEntries))
        return AddResult::NoMemory;
    const auto capacity = static_cast<std::size_t>(kMaxSelectionEntries);
    for (const std::uint32_t record : records) {
        if (record == kNoRecord)
            continue;
        for (const IndexPoint& point : index) {
            if (point.record != record)
                continue;
            if (selection.entries.size() >= capacity)
                return AddResult::Full;
            selection.entries.push_back(
                SelectionEntry{point.point, record, static_cast<std::int16_t>(db), point.tag});
        }
    }
    return AddResult::Added;
}

void ReleaseQuerySelection() {
    Selection() = QuerySelection{};
    // The item clicked last may be gone, or its record moved by a compaction.
    Distances().clicked_database = -1;
    if (Main().mini_view)
        platform::SendMessage(Main().mini_view, platform::WM_HSCROLL, 0, 0);
}

void WipeQuerySelection() {
    if (!Selection().exists)
        return;
    ReleaseQuerySelection();
    if (mapdata::IsValidMapCode(App().map_code, kMapCodeCapacity))
        platform::DeleteFile(mapdata::RecordFileName(App().map_code, kScratchDatabase));
}

}  // namespace query
