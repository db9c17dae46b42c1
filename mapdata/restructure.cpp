#include "mapdata/restructure.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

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

namespace {

bool SameFile(const platform::File& file, std::string_view path) {
    const platform::FileIdentity open = file.Identity();
    const platform::FileIdentity there = platform::IdentityOf(path);
    return open.exists && there.exists && open.device == there.device && open.inode == there.inode;
}

// Opens the file at `path` and takes its lock; the file at the path once the lock is held.
std::optional<platform::File> LockedFile(std::string_view path, RestructureOutcome& failure) {
    const auto deadline = std::chrono::steady_clock::now() + kRecordLockWait;
    while (true) {
        auto file = platform::File::Open(path, platform::FileMode::Read);
        if (!file) {
            failure = RestructureOutcome::NoFile;
            return std::nullopt;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (!file->Lock(platform::LockKind::Exclusive,
                        std::max(left, std::chrono::milliseconds(0)))) {
            failure = RestructureOutcome::Locked;
            return std::nullopt;
        }
        if (SameFile(*file, path))
            return file;
        if (std::chrono::steady_clock::now() >= deadline) {
            failure = RestructureOutcome::Locked;
            return std::nullopt;
        }
    }
}

}  // namespace

RestructureResult RestructureFile(std::string_view path, RecordType type,
                                  const platform::FileIdentity* expected) {
    RestructureResult result;
    if (platform::LinkLeadsOutOfFolder(path)) {
        result.outcome = RestructureOutcome::NoCreate;
        result.link = true;
        return result;
    }
    auto locked = LockedFile(path, result.outcome);
    if (!locked)
        return result;
    if (expected && locked->Identity() != *expected) {
        result.outcome = RestructureOutcome::Changed;
        return result;
    }
    FileBytes old = ReadWholeFile(*locked);
    result.length = old.length;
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
        result.error = replacement.error();
        result.link = replacement.refused_link();
        return result;
    }
    const std::size_t kept = CompactRecords(old.bytes, type);
    const auto compacted = std::span<const std::byte>(old.bytes).first(kept);
    if (replacement.file().Write(compacted) != static_cast<std::int64_t>(kept)) {
        result.outcome = RestructureOutcome::NotWritten;
        return result;
    }
    // A program that keeps no lock (a copy by hand) may have put another file in its place
    // meanwhile: that one is not replaced by a compaction of the file read.
    if (!SameFile(*locked, path)) {
        result.outcome = RestructureOutcome::Changed;
        return result;
    }
    if (!replacement.Commit())
        result.outcome = RestructureOutcome::NotWritten;
    return result;
}

}  // namespace mapdata
