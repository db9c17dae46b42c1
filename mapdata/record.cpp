#include "mapdata/record.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "mapdata/memory.h"
#include "mapdata/text.h"
#include "platform/base/plantedfault.h"

namespace mapdata {

namespace {

constexpr std::size_t kReadPiece = 32768;
// Record offsets are 32 bits and kNoOffset is taken, so no record may start at or past it.
constexpr std::int64_t kMaxRecordFileBytes = std::int64_t{kNoOffset};

// The position of the first "||" at or after `from`, or bytes.size() when there is none.
std::size_t FindSeparator(std::span<const std::byte> bytes, std::size_t from) {
    const std::size_t n = bytes.size();
    while (from + 1 < n) {
        const void* bar = std::memchr(bytes.data() + from, '|', n - from - 1);
        if (bar == nullptr)
            return n;
        const auto at = static_cast<std::size_t>(static_cast<const std::byte*>(bar) - bytes.data());
        if (bytes[at + 1] == kSeparatorByte)
            return at;
        from = at + 1;
    }
    return n;
}

void AppendBytes(std::vector<std::byte>& out, std::string_view text) {
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    out.insert(out.end(), first, first + text.size());
}

// A text field as written: cut to its capacity, never empty, never holding a separator byte.
void AppendField(std::vector<std::byte>& out, std::string_view text, std::size_t capacity) {
    text = CutUtf8(text, capacity);
    if (text.empty())
        text = " ";
    const std::size_t start = out.size();
    AppendBytes(out, text);
    for (std::size_t i = start; i < out.size(); ++i) {
        if (out[i] == kSeparatorByte || out[i] == std::byte{0})
            out[i] = std::byte{' '};
    }
    AppendBytes(out, "||");
}

void AppendCoordinate(std::vector<std::byte>& out, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(std::min(value, kLargestCoordinate));
    out.push_back(static_cast<std::byte>(bits & 0xFF));
    out.push_back(static_cast<std::byte>(bits >> 8));
}

}  // namespace

RecordType TypeOfDatabase(int db, std::int16_t table_type) {
    return db == 0 || table_type != 0 ? RecordType::MultiPoint : RecordType::SinglePoint;
}

RecordLayout SplitRecord(std::span<const std::byte> bytes, RecordType type) {
    RecordLayout layout;
    const int text_fields = FieldCount(type) - 1;
    std::size_t field_start = 0;
    while (true) {
        const std::size_t separator = FindSeparator(bytes, field_start);
        if (separator == bytes.size())
            break;
        if (!layout.has_point_list) {
            layout.texts[static_cast<std::size_t>(layout.text_fields++)] =
                bytes.subspan(field_start, separator - field_start);
            field_start = separator + 2;
            if (layout.text_fields == text_fields) {
                layout.has_point_list = true;
                layout.text_part = field_start;
            }
        } else {
            layout.point_list = bytes.subspan(field_start, separator - field_start);
            layout.length = separator + 2;
            // Planted: text 3 of exactly 7 bytes before a point list of exactly 2 points.
            TERRAVEX_PLANTED_OVERREAD("records",
                                      layout.texts[3].size() == 7 && layout.point_count() == 2 &&
                                          layout.point_list.size() == 2 * kPointBytes &&
                                          PointAt(layout.point_list, 1).tag == kLineTag,
                                      bytes.data() + bytes.size());
            return layout;
        }
    }
    // Cut off by the end of the bytes: the field under scan runs to the end.
    const auto rest = bytes.subspan(std::min(field_start, bytes.size()));
    if (layout.has_point_list) {
        layout.point_list = rest;
    } else {
        layout.texts[static_cast<std::size_t>(layout.text_fields)] = rest;
    }
    return layout;
}

int DecodeRecord(const RecordLayout& layout, RecordType type, mapdata::RecordBuffer& out,
                 int max_points) {
    out.name = FieldText(layout.texts[0], mapdata::kNameCapacity);
    for (auto& text : out.texts)
        text.clear();
    out.map_code.clear();
    if (type == RecordType::SinglePoint) {
        for (std::size_t i = 0; i < out.texts.size(); ++i) {
            out.texts[i] = FieldText(layout.texts[i + 1], mapdata::kNameCapacity);
        }
        out.map_code = FieldText(layout.texts[4], mapdata::kLinkCodeCapacity);
    }
    const std::size_t limit =
        static_cast<std::size_t>(std::clamp(max_points, 0, mapdata::kMaxRecordPoints));
    const std::size_t count = std::min(layout.point_count(), limit);
    out.piece_starts.fill(false);
    for (std::size_t i = 0; i < count; ++i) {
        const StoredPoint stored = PointAt(layout.point_list, i);
        out.points[i] = stored.point;
        // The drawing moves at any tag but 'L'.
        out.piece_starts[i] = i > 0 && stored.tag != kLineTag;
    }
    return static_cast<int>(count);
}

void EncodeRecord(const mapdata::RecordBuffer& record, std::span<const mapdata::WorldPoint> points,
                  RecordType type, std::vector<std::byte>& out) {
    const std::size_t start = out.size();
    AppendField(out, record.name, mapdata::kNameCapacity);
    // A record's first byte is its deletion mark: a name may not begin with it, or the record
    // written would count as deleted and go at the next compaction.
    if (out[start] == kDeletionMark)
        out[start] = std::byte{' '};
    if (type == RecordType::SinglePoint) {
        for (const std::string& text : record.texts)
            AppendField(out, text, mapdata::kNameCapacity);
        AppendField(out, record.map_code, mapdata::kLinkCodeCapacity);
    }
    const std::size_t count = std::min(points.size(), std::size_t{mapdata::kMaxRecordPoints});
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(i == 0 || record.piece_starts[i] ? kMoveTag : kLineTag);
        AppendCoordinate(out, points[i].x);
        AppendCoordinate(out, points[i].y);
    }
    AppendBytes(out, "||");
}

std::size_t ReadBlock(platform::File& file, std::span<std::byte> destination) {
    std::span<std::byte> rest = destination;
    while (!rest.empty()) {
        const std::size_t piece = std::min(rest.size(), kReadPiece);
        if (file.Read(rest.first(piece)) != static_cast<std::int64_t>(piece))
            return 0;
        rest = rest.subspan(piece);
    }
    return destination.size();
}

namespace {

// A file as a reading pass holds it: whole, or not at all (it is then read record by record).
struct PassFile {
    bool whole = false;
    std::vector<std::byte> bytes;
};

struct ReadingPass {
    int depth = 0;
    std::uint64_t serial = 0;  // of the outermost pass that lives, counted from 1
    std::map<std::string, PassFile, std::less<>> files;
};

ReadingPass& ThePass() {
    static ReadingPass pass;
    return pass;
}

// The largest file a pass keeps in memory.
constexpr std::int64_t kMostPassBytes = std::int64_t{64} << 20;

const PassFile* FileOfPass(std::string_view path) {
    ReadingPass& pass = ThePass();
    if (pass.depth == 0)
        return nullptr;
    auto it = pass.files.find(path);
    if (it == pass.files.end()) {
        PassFile kept;
        // Opened as a record read opens it: created empty when missing.
        if (auto file = platform::File::OpenOrCreate(path, platform::FileMode::Read)) {
            const std::int64_t length = file->Length();
            kept.whole = length >= 0 && length <= kMostPassBytes &&
                         TryResize(kept.bytes, static_cast<std::size_t>(length)) &&
                         (length == 0 || ReadBlock(*file, kept.bytes) == std::size_t(length));
        }
        if (!kept.whole)
            kept.bytes.clear();
        it = pass.files.emplace(std::string(path), std::move(kept)).first;
    }
    return it->second.whole ? &it->second : nullptr;
}

}  // namespace

RecordReadingPass::RecordReadingPass() {
    if (ThePass().depth++ == 0)
        ++ThePass().serial;
}

std::uint64_t CurrentReadingPass() {
    return ThePass().depth > 0 ? ThePass().serial : 0;
}

RecordReadingPass::~RecordReadingPass() {
    if (--ThePass().depth == 0)
        ThePass().files.clear();
}

ReadResult ReadRecordFile(std::string_view path, std::uint32_t offset, RecordType type,
                          mapdata::RecordBuffer& out) {
    if (const PassFile* kept = FileOfPass(path)) {
        const std::span<const std::byte> bytes = kept->bytes;
        if (offset >= bytes.size())
            return {RecordError::Range, 0};
        const auto record = bytes.subspan(
            offset, std::min<std::size_t>(mapdata::kMaxRecordBytes, bytes.size() - offset));
        return {RecordError::None, DecodeRecord(SplitRecord(record, type), type, out)};
    }
    auto file = platform::File::OpenOrCreate(path, platform::FileMode::Read);
    if (!file)
        return {RecordError::Open, 0};
    const std::int64_t length = file->Length();
    if (length < 0)
        return {RecordError::Read, 0};
    if (std::int64_t{offset} >= length)
        return {RecordError::Range, 0};
    const auto window = static_cast<std::size_t>(
        std::min<std::int64_t>(mapdata::kMaxRecordBytes, length - std::int64_t{offset}));
    std::array<std::byte, mapdata::kMaxRecordBytes> bytes;
    const auto record = std::span(bytes).first(window);
    if (!file->Seek(offset) || ReadBlock(*file, record) != window)
        return {RecordError::Read, 0};
    file->Close();
    return {RecordError::None, DecodeRecord(SplitRecord(record, type), type, out)};
}

WriteResult RecordWriter::Append(const mapdata::RecordBuffer& record,
                                 std::span<const mapdata::WorldPoint> points) {
    const std::int64_t old_length = file_.SeekEnd();
    if (old_length < 0 || old_length >= kMaxRecordFileBytes)
        return {RecordError::Write, kNoOffset};
    bytes_.clear();
    EncodeRecord(record, points, type_, bytes_);
    if (file_.Write(bytes_) != static_cast<std::int64_t>(bytes_.size())) {
        // A torn record at the end would be misread by every later reader.
        file_.Truncate(old_length);
        file_.Seek(old_length);
        return {RecordError::Write, kNoOffset};
    }
    return {RecordError::None, static_cast<std::uint32_t>(old_length)};
}

RecordError RecordWriter::MarkDeleted(std::uint32_t offset) {
    // A mark past the end would grow the file with bytes that belong to no record.
    if (std::int64_t{offset} >= file_.Length())
        return RecordError::Write;
    const std::byte mark[] = {kDeletionMark};
    if (!file_.Seek(offset) || file_.Write(mark) != 1)
        return RecordError::Write;
    return RecordError::None;
}

namespace {

// True when the open file is the one at `path`: a compaction may have renamed a new file into
// its place while the lock was awaited.
bool StillAtPath(const platform::File& file, std::string_view path) {
    const platform::FileIdentity open = file.Identity();
    const platform::FileIdentity there = platform::IdentityOf(path);
    return open.exists && there.exists && open.device == there.device && open.inode == there.inode;
}

}  // namespace

WritableRecordFile OpenRecordFileForWriting(std::string_view path) {
    if (platform::LinkLeadsOutOfFolder(path))
        return {std::nullopt, RecordError::Link};
    // Each turn waits for one holder; a file still replaced again and again when the wait is
    // over is given up.
    const auto deadline = std::chrono::steady_clock::now() + kRecordLockWait;
    while (true) {
        auto file = platform::File::OpenOrCreate(path, platform::FileMode::ReadWrite);
        if (!file)
            return {std::nullopt, RecordError::Open};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (!file->Lock(platform::LockKind::Exclusive,
                        std::max(left, std::chrono::milliseconds(0))))
            return {std::nullopt, RecordError::Locked};
        if (StillAtPath(*file, path))
            return {std::move(file), RecordError::None};
        if (std::chrono::steady_clock::now() >= deadline)
            return {std::nullopt, RecordError::Locked};
    }
}

FileBytes ReadWholeFile(std::string_view path) {
    auto file = platform::File::Open(path, platform::FileMode::Read);
    if (!file) {
        FileBytes result;
        result.error = RecordError::Open;
        return result;
    }
    return ReadWholeFile(*file);
}

FileBytes ReadWholeFile(platform::File& opened) {
    FileBytes result;
    auto* file = &opened;
    if (!file->Seek(0)) {
        result.error = RecordError::Read;
        return result;
    }
    const std::int64_t length = file->Length();
    result.length = length;
    if (length < 0) {
        result.error = RecordError::Read;
    } else if (length > kMaxRecordFileBytes ||
               !TryResize(result.bytes, static_cast<std::size_t>(length))) {
        result.error = RecordError::Memory;
    } else if (length > 0 && ReadBlock(*file, result.bytes) == 0) {
        result.error = RecordError::Read;
    }
    if (result.error != RecordError::None)
        result.bytes.clear();
    return result;
}

}  // namespace mapdata
