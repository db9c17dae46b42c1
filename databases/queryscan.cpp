#include "databases/queryscan.h"

#include <algorithm>
#include <optional>
#include <span>

#include "mapdata/memory.h"
#include "mapdata/text.h"
#include "platform/base/file.h"

namespace databases::query {

namespace {

using mapdata::kPointBytes;
using mapdata::RecordType;

// Where one record lies at the start of some bytes.
struct RecordExtent {
    std::span<const std::byte> name;
    bool name_ended = false;            // the separator after the name was seen
    std::span<const std::byte> points;  // the point list, a whole number of points
    std::size_t length = 0;             // through the final separator; 0 when cut off
};

// The position of the first "||" in `bytes`, if any.
std::optional<std::size_t> FirstSeparator(std::span<const std::byte> bytes) {
    const mapdata::RecordLayout first = mapdata::SplitRecord(bytes, RecordType::MultiPoint);
    if (first.text_fields < 1)
        return std::nullopt;
    return first.texts[0].size();
}

RecordExtent MeasureRecord(std::span<const std::byte> bytes, RecordType type) {
    const mapdata::RecordLayout layout = mapdata::SplitRecord(bytes, type);
    RecordExtent extent;
    extent.name = layout.texts[0];
    extent.name_ended = layout.text_fields >= 1;
    if (!layout.complete())
        return extent;
    // A pair "||" inside a point leaves a part of a point before it; the point list goes on to
    // the first separator after a whole number of points. A tag is never "|", so that one is
    // the record's end. The search starts at the pair's second byte: "|||" holds the real
    // separator one byte on.
    const std::size_t start = layout.text_part;
    std::size_t end = layout.length;
    while ((end - 2 - start) % kPointBytes != 0) {
        const auto next = FirstSeparator(bytes.subspan(end - 1));
        if (!next)
            return extent;
        end = end - 1 + *next + 2;
    }
    extent.points = bytes.subspan(start, end - 2 - start);
    extent.length = end;
    return extent;
}

void IndexPoints(RecordScan& scan, std::span<const std::byte> points, std::uint32_t record) {
    if (scan.index_full)
        return;
    const std::size_t count = points.size() / kPointBytes;
    if (scan.points.size() + count > std::size_t{mapdata::kMaxMapPoints}) {
        scan.index_full = true;
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const mapdata::StoredPoint stored = mapdata::PointAt(points, i);
        scan.points.push_back(IndexPoint{std::to_integer<char>(stored.tag), stored.point, record});
    }
}

// The part of a file that one window shows.
class ReadWindow {
public:
    ReadWindow(platform::File& file, std::size_t file_bytes) : file_(file), usable_(file_bytes) {}

    bool Allocate(std::size_t bytes) {
        return mapdata::TryResize(bytes_, std::min(std::max<std::size_t>(bytes, 1), usable_));
    }
    // Reads the window from file position `from`; false when the read falls short.
    bool Fill(std::size_t from) {
        const std::size_t count = std::min(bytes_.size(), usable_ - from);
        filled_ = 0;
        if (!file_.Seek(static_cast<std::int64_t>(from)) ||
            mapdata::ReadBlock(file_, std::span(bytes_).first(count)) != count)
            return false;
        base_ = from;
        filled_ = count;
        return true;
    }
    std::size_t base() const { return base_; }
    std::size_t end() const { return base_ + filled_; }
    bool AtFileEnd() const { return end() >= usable_; }
    // The bytes from file position `from` to the window's end.
    std::span<const std::byte> From(std::size_t from) const {
        return std::span(bytes_).first(filled_).subspan(from - base_);
    }

private:
    platform::File& file_;
    std::size_t usable_;
    std::vector<std::byte> bytes_;
    std::size_t base_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace

RecordScan ScanRecordFile(std::string_view path, RecordType type, std::size_t window_bytes) {
    RecordScan scan;
    auto file = platform::File::Open(path, platform::FileMode::Read);
    const std::int64_t length = file ? file->Length() : -1;
    if (length < 0) {
        scan.error = ScanError::Open;
        return scan;
    }
    // Record offsets are 32 bits: no record can start past that reach of the file.
    const auto usable =
        static_cast<std::size_t>(std::min<std::int64_t>(length, mapdata::kNoOffset));
    ReadWindow window(*file, usable);
    if (!window.Allocate(window_bytes)) {
        scan.error = ScanError::WindowMemory;
        return scan;
    }
    if (!mapdata::TryReserve(scan.points, mapdata::kMaxMapPoints)) {
        scan.error = ScanError::IndexMemory;
        return scan;
    }
    if (usable == 0)
        return scan;
    if (!window.Fill(0)) {
        scan.cut_off = true;
        return scan;
    }
    std::size_t record = 0;
    while (record < usable) {
        // A record of the format fits in 2000 bytes: the window is moved to a record that
        // might run past its end.
        const bool may_run_past = record + mapdata::kMaxRecordBytes > window.end();
        if (may_run_past && !window.AtFileEnd() && record > window.base()) {
            if (!window.Fill(record)) {
                scan.cut_off = true;
                break;
            }
        }
        const RecordExtent extent = MeasureRecord(window.From(record), type);
        if (extent.length == 0) {
            if (!window.AtFileEnd() && record > window.base()) {
                if (!window.Fill(record)) {
                    scan.cut_off = true;
                    break;
                }
                continue;
            }
            // Cut off by the end of the file, or longer than the whole window.
            if (extent.name_ended) {
                scan.records.push_back({mapdata::FieldText(extent.name, mapdata::kNameCapacity),
                                        std::uint32_t(record)});
            }
            scan.cut_off = true;
            break;
        }
        const auto offset = static_cast<std::uint32_t>(record);
        scan.records.push_back({mapdata::FieldText(extent.name, mapdata::kNameCapacity), offset});
        IndexPoints(scan, extent.points, offset);
        record += extent.length;
    }
    scan.points.shrink_to_fit();
    return scan;
}

}  // namespace databases::query
