/*
 * Reads a record file into memory and decodes its undeleted records one by one, noting where a
 * later piece of a record starts.
 */
#include "tools/common/recordin.h"

#include "tools/common/inputfile.h"

namespace tvx {

std::optional<std::vector<OutRecord>> ReadRecordFileWhole(std::string_view path,
                                                          mapdata::RecordType type,
                                                          std::string& error) {
    const auto bytes = ReadRecordFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    std::vector<OutRecord> records;
    std::span<const std::byte> rest(*bytes);
    // Shared by all records, so each one is taken out of it before the next is decoded.
    mapdata::RecordBuffer buffer;
    while (!rest.empty()) {
        const mapdata::RecordLayout layout = mapdata::SplitRecord(rest, type);
        if (!layout.complete())
            break;
        if (rest.front() != mapdata::kDeletionMark) {
            const int count =
                mapdata::DecodeRecord(layout, type, buffer, mapdata::kMaxRecordPoints);
            OutRecord r{buffer.name, buffer.texts, buffer.map_code, {}, {}};
            r.points.assign(buffer.points.begin(), buffer.points.begin() + count);
            // Starts at 1 because the first point opens the first piece and needs no entry: tags
            // M, L, M, L give moves {2}.
            for (int i = 1; i < count; ++i) {
                if (mapdata::PointAt(layout.point_list, static_cast<std::size_t>(i)).tag ==
                    mapdata::kMoveTag)
                    r.moves.push_back(static_cast<std::size_t>(i));
            }
            records.push_back(std::move(r));
        }
        // Deleted records are stepped over here as well, or the loop would stay on them.
        rest = rest.subspan(layout.length);
    }
    return records;
}

}  // namespace tvx
