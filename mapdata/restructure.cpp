#include "mapdata/restructure.h"

#include <cstring>

namespace mapdata {

std::size_t CompactRecords(std::span<std::byte> bytes, RecordType type) {
    // The kept bytes never outrun the bytes read, so they can move down in place.
    std::size_t kept = 0;
    std::size_t read = 0;
    const auto keep = [&](std::span<const std::byte> piece) {
        std::memmove(bytes.data() + kept, piece.data(), piece.size());
        kept += piece.size();
    };
    while (read < bytes.size()) {
        const std::span<const std::byte> rest = bytes.subspan(read);
        const RecordLayout record = SplitRecord(rest, type);
        // Bytes after the last complete record belong to no record and are dropped.
        if (!record.complete())
            break;
        if (rest[0] != kDeletionMark) {
            keep(rest.first(record.text_part));
            keep(record.point_list.first(record.point_count() * kPointBytes));
            keep(std::as_bytes(std::span("||", 2)));
        }
        read += record.length;
    }
    return kept;
}

RestructureResult RestructureFile(std::string_view path, RecordType type) {
    FileBytes old = ReadWholeFile(path);
    RestructureResult result{RestructureOutcome::Done, old.length};
    switch (old.error) {
        case RecordError::None:
            break;
        case RecordError::Open:
            result.outcome = RestructureOutcome::NoFile;
            return result;
        case RecordError::Memory:
            result.outcome = RestructureOutcome::NoMemory;
            return result;
        default:
            result.outcome = RestructureOutcome::ShortRead;
            return result;
    }

    platform::ReplacementFile replacement(path);
    if (!replacement.IsOpen()) {
        result.outcome = RestructureOutcome::NoCreate;
        return result;
    }
    const std::size_t kept = CompactRecords(old.bytes, type);
    const auto compacted = std::span<const std::byte>(old.bytes).first(kept);
    if (replacement.file().Write(compacted) != static_cast<std::int64_t>(kept) ||
        !replacement.Commit()) {
        result.outcome = RestructureOutcome::NotWritten;
    }
    return result;
}

}  // namespace mapdata
