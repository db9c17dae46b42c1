#include "mapdata/restructure.h"

#include <algorithm>

namespace mapdata {

namespace {

constexpr std::size_t kOutputChunk = 256 * 1024;

// Collects the new file's bytes and writes them in large pieces, remembering any failure.
class ChunkedOutput {
public:
    explicit ChunkedOutput(platform::File& file) : file_(file) { pending_.reserve(kOutputChunk); }

    void Add(std::span<const std::byte> bytes) {
        if (bytes.size() >= kOutputChunk) {
            Flush();
            Write(bytes);
            return;
        }
        if (pending_.size() + bytes.size() > kOutputChunk)
            Flush();
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    }
    bool Finish() {
        Flush();
        return ok_;
    }
    bool ok() const { return ok_; }

private:
    void Flush() {
        Write(pending_);
        pending_.clear();
    }
    void Write(std::span<const std::byte> bytes) {
        if (ok_ && !bytes.empty()) {
            ok_ = file_.Write(bytes) == static_cast<std::int64_t>(bytes.size());
        }
    }

    platform::File& file_;
    std::vector<std::byte> pending_;
    bool ok_ = true;
};

constexpr std::byte kSeparator[] = {kSeparatorByte, kSeparatorByte};

}  // namespace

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
    ChunkedOutput out(replacement.file());
    std::span<const std::byte> rest(old.bytes);
    while (!rest.empty() && out.ok()) {
        const RecordLayout record = SplitRecord(rest, type);
        // Bytes after the last complete record belong to no record and are dropped.
        if (!record.complete())
            break;
        if (rest[0] != kDeletionMark) {
            out.Add(rest.first(record.text_part));
            out.Add(record.point_list.first(record.point_count() * kPointBytes));
            out.Add(kSeparator);
        }
        rest = rest.subspan(record.length);
    }
    if (!out.Finish() || !replacement.Commit())
        result.outcome = RestructureOutcome::NotWritten;
    return result;
}

}  // namespace mapdata
