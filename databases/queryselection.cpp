#include "databases/queryselection.h"

#include "mapdata/mapfiles.h"
#include "mapdata/mapwatch.h"
#include "mapdata/memory.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "platform/base/file.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"

namespace databases::query {

AddResult AddRecordsToSelection(mapdata::QuerySelection& selection, int db,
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
    mapdata::Selection() = mapdata::QuerySelection{};
    if (mapview::Windows().mini_view)
        platform::SendMessage(mapview::Windows().mini_view, platform::WM_COMMAND,
                              note::kMiniViewRedraw, 0);
}

void WipeQuerySelection() {
    if (!mapdata::Selection().exists)
        return;
    ReleaseQuerySelection();
    mapdata::RemoveOwnScratchFile();
}

}  // namespace databases::query
