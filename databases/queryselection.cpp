#include "databases/queryselection.h"

#include <algorithm>
#include <numeric>
#include <vector>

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

namespace {

// The index points of each record, found by record offset: the index positions ordered by
// record offset and, within one record, by position, so that a record's points come out in
// index order. A scan lists the records in file order, so its index is ordered already and
// is used as it stands.
class PointsByRecord {
public:
    explicit PointsByRecord(std::span<const IndexPoint> index) : index_(index) {
        const auto by_record = [](const IndexPoint& a, const IndexPoint& b) {
            return a.record < b.record;
        };
        if (std::is_sorted(index.begin(), index.end(), by_record))
            return;
        if (!mapdata::TryResize(order_, index.size())) {
            failed_ = true;
            return;
        }
        std::iota(order_.begin(), order_.end(), std::uint32_t{0});
        std::stable_sort(order_.begin(), order_.end(), [index](std::uint32_t a, std::uint32_t b) {
            return index[a].record < index[b].record;
        });
        sorted_ = true;
    }

    bool failed() const { return failed_; }

    // Calls `add` with each index point of `record`, in index order, while it returns true.
    template <typename Add>
    bool ForEachPoint(std::uint32_t record, Add add) const {
        if (!sorted_) {
            const auto [first, last] = std::equal_range(
                index_.begin(), index_.end(), IndexPoint{'M', {}, record},
                [](const IndexPoint& a, const IndexPoint& b) { return a.record < b.record; });
            for (auto it = first; it != last; ++it) {
                if (!add(*it))
                    return false;
            }
            return true;
        }
        const auto first = std::partition_point(order_.begin(), order_.end(), [&](std::uint32_t i) {
            return index_[i].record < record;
        });
        for (auto it = first; it != order_.end() && index_[*it].record == record; ++it) {
            if (!add(index_[*it]))
                return false;
        }
        return true;
    }

private:
    std::span<const IndexPoint> index_;
    std::vector<std::uint32_t> order_;  // index positions by record, when the index is not
    bool sorted_ = false;
    bool failed_ = false;
};

}  // namespace

AddResult AddRecordsToSelection(mapdata::QuerySelection& selection, int db,
                                std::span<const std::uint32_t> records,
                                std::span<const IndexPoint> index) {
    const PointsByRecord points(index);
    if (points.failed())
        return AddResult::NoMemory;
    if (!selection.exists) {
        selection.entries.clear();
        selection.exists = true;
    }
    // Room for the whole capacity at once: the table never grows while entries are added.
    if (!mapdata::TryReserve(selection.entries, mapdata::kMaxSelectionEntries))
        return AddResult::NoMemory;
    const auto capacity = static_cast<std::size_t>(mapdata::kMaxSelectionEntries);
    for (const std::uint32_t record : records) {
        if (record == kNoRecord)
            continue;
        const bool room = points.ForEachPoint(record, [&](const IndexPoint& point) {
            if (selection.entries.size() >= capacity)
                return false;
            selection.entries.push_back(mapdata::SelectionEntry{
                point.point, record, static_cast<std::int16_t>(db), point.tag});
            return true;
        });
        if (!room)
            return AddResult::Full;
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
