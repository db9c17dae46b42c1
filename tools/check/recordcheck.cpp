/*
 * Walks a record file from front to back and gathers breaches of the format rules, each with the
 * offset it belongs to. CheckRecordBytes works on bytes in memory and CheckRecordStream on an open
 * file in chunks; both cut records with SplitRecord and pass them to CheckRecord, so they apply
 * the same rules in the same order. A broken rule inside a record does not end the walk, but a
 * record without an end does. The two road checks stand apart: one relies on the road loader's
 * point limit, the other groups records by name.
 */
#include "tools/check/recordcheck.h"

#include <cstdio>
#include <map>

#include "mapdata/mappoints.h"
#include "platform/base/plantedfault.h"

namespace tvx::check {

namespace {

// In the order of a record's texts: CheckTexts uses one index for both arrays, so it must not be
// asked for more fields than there are names here.
constexpr const char* kFieldNames[] = {"name", "text 1", "text 2", "text 3", "linked map code"};

std::string Hex(unsigned value) {
    // A byte needs five characters with the closing zero: 77 becomes "0x4D".
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// The bytes of a field are gathered into flags first, so a field with ten bars gives one problem,
// not ten.
void CheckTexts(const mapdata::RecordLayout& record, int text_fields, std::uint64_t at,
                std::vector<FormatProblem>& problems) {
    for (int i = 0; i < text_fields; ++i) {
        const auto field = record.texts[static_cast<std::size_t>(i)];
        const std::string what = kFieldNames[i];
        bool bar = false;
        bool zero = false;
        for (const std::byte b : field) {
            bar = bar || b == mapdata::kSeparatorByte;
            zero = zero || b == std::byte{0};
        }
        if (bar)
            problems.push_back({at, what + " holds \"|\""});
        if (zero)
            problems.push_back({at, what + " holds a zero byte"});
        if (field.empty())
            problems.push_back({at, what + " is empty"});
    }
}

// Testing the high byte alone is enough for the limit: 0x7BFF is 31743, the largest coordinate
// allowed, and 0x7C00 is 31744. The byte is compared unsigned, so 0x80 to 0xFF are refused too,
// whatever sign the decoded value has.
void CheckCoordinate(std::byte high, const char* axis, std::size_t index, int value,
                     std::uint64_t at, std::vector<FormatProblem>& problems) {
    if (std::to_integer<unsigned>(high) < 0x7C)
        return;
    problems.push_back({at, "point " + std::to_string(index + 1) + ": " + axis + " " +
                                std::to_string(value) + " has the high byte " +
                                Hex(std::to_integer<unsigned>(high)) + ", 0x7C or more"});
}

void CheckPoints(const mapdata::RecordLayout& record, std::uint64_t at,
                 std::vector<FormatProblem>& problems) {
    const std::size_t count = record.point_count();
    if (count > mapdata::kMaxRecordPoints) {
        problems.push_back({at, std::to_string(count) + " points, more than " +
                                    std::to_string(mapdata::kMaxRecordPoints)});
    }
    // A list of 12 bytes, for example, leaves 2 over after two points. The loop below still checks
    // the points that are counted.
    if (record.point_list.size() % mapdata::kPointBytes != 0) {
        problems.push_back({at, "point list of " + std::to_string(record.point_list.size()) +
                                    " bytes is no whole number of 5-byte points"});
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The raw bytes are needed beside the decoded point: byte 0 is the tag, and bytes 2 and 4
        // are the high bytes of x and y that CheckCoordinate tests.
        const auto bytes =
            record.point_list.subspan(i * mapdata::kPointBytes, mapdata::kPointBytes);
        const mapdata::StoredPoint point = mapdata::PointAt(record.point_list, i);
        // A later move starts a piece of its own: a road in pieces apart is one record.
        const bool fits =
            point.tag == mapdata::kMoveTag || (i > 0 && point.tag == mapdata::kLineTag);
        // The first point must be a move, as a line would have no point to start from. The
        // messages count points from 1, so index 0 is "point 1".
        if (!fits) {
            problems.push_back({at, "point " + std::to_string(i + 1) + ": tag " +
                                        Hex(std::to_integer<unsigned>(point.tag)) +
                                        (i == 0 ? ", not 'M'" : ", neither 'L' nor 'M'")});
        }
        CheckCoordinate(bytes[2], "x", i, point.point.x, at, problems);
        CheckCoordinate(bytes[4], "y", i, point.point.y, at, problems);
    }
}

// All problems of a record carry the offset of its first byte, also those about a single point;
// the text tells which point is meant.
void CheckRecord(const mapdata::RecordLayout& record, mapdata::RecordType type, std::uint64_t at,
                 std::vector<FormatProblem>& problems) {
    if (record.length > mapdata::kMaxRecordBytes) {
        problems.push_back({at, "record of " + std::to_string(record.length) +
                                    " bytes, more than " +
                                    std::to_string(mapdata::kMaxRecordBytes)});
    }
    CheckTexts(record, mapdata::FieldCount(type) - 1, at, problems);
    CheckPoints(record, at, problems);
}

FormatProblem Leftover(std::uint64_t at, std::size_t bytes) {
    return {at, std::to_string(bytes) + " bytes after the last complete record"};
}

}  // namespace

std::vector<FormatProblem> CheckRecordBytes(std::span<const std::byte> bytes,
                                            mapdata::RecordType type) {
    std::vector<FormatProblem> problems;
    std::uint64_t at = 0;
    // `at` and `bytes` move on together, so `at` is the file offset of the first byte left. The
    // loop needs a complete record to be longer than zero bytes, or it would not end.
    while (!bytes.empty()) {
        const mapdata::RecordLayout record = mapdata::SplitRecord(bytes, type);
        if (!record.complete()) {
            // Without an end there is no telling where a next record would start, so the walk
            // stops. If the last whole record of a 100-byte file ends at 90, the problem is 10
            // bytes at offset 90.
            problems.push_back(Leftover(at, bytes.size()));
            break;
        }
        CheckRecord(record, type, at, problems);
        at += record.length;
        bytes = bytes.subspan(record.length);
    }
    return problems;
}

// Each round appends a chunk to the unfinished tail of the last one, checks the whole records and
// drops them, so a record cut by a chunk border is split again once more of it is there.
std::vector<FormatProblem> CheckRecordStream(InputFile& file, mapdata::RecordType type,
                                             std::string& read_error) {
    constexpr std::size_t kChunkBytes = 256 * 1024;
    std::vector<FormatProblem> problems;
    std::vector<std::byte> buffer;
    std::uint64_t at = 0;  // the file offset of buffer[0]
    bool end = false;
    while (!end) {
        const std::size_t kept = buffer.size();
        // The buffer grows by a full chunk for Read to fill and is then trimmed to what came. A
        // short read is no sign of the end; only a count of 0 is.
        buffer.resize(kept + kChunkBytes);
        const std::int64_t n = file.Read(std::span(buffer).subspan(kept));
        if (n < 0) {
            read_error = "cannot be read";
            return problems;
        }
        buffer.resize(kept + static_cast<std::size_t>(n));
        end = n == 0;
        std::span<const std::byte> rest(buffer);
        while (!rest.empty()) {
            const mapdata::RecordLayout record = mapdata::SplitRecord(rest, type);
            if (!record.complete())
                break;
            // Planted: 4 points, the third a second 'M', the fourth at the second's place. The
            // buffer's block ends at its capacity.
            TERRAVEX_PLANTED_OVERREAD(
                "check",
                record.point_count() == 4 && record.point_list.size() == 4 * mapdata::kPointBytes &&
                    mapdata::PointAt(record.point_list, 2).tag == mapdata::kMoveTag &&
                    mapdata::PointAt(record.point_list, 3).tag == mapdata::kLineTag &&
                    mapdata::PointAt(record.point_list, 3).point ==
                        mapdata::PointAt(record.point_list, 1).point,
                buffer.data() + buffer.capacity());
            CheckRecord(record, type, at, problems);
            at += record.length;
            rest = rest.subspan(record.length);
        }
        // An unfinished record is a leftover only once the file has ended; before that the next
        // chunk may complete it.
        if (end && !rest.empty()) {
            problems.push_back(Leftover(at, rest.size()));
        } else if (rest.size() > kMaxPendingRecordBytes) {
            // With full reads and no record end, four chunks make exactly 1048576 bytes, which is
            // still allowed, and the fifth goes over. This limit is what bounds the buffer.
            problems.push_back({at, "no end of record within " +
                                        std::to_string(kMaxPendingRecordBytes) +
                                        " bytes; the rest of the file is not checked"});
            return problems;
        }
        // Keeps just the unfinished tail, so `at` is again the offset of buffer[0]. `rest` points
        // into the buffer and must not be used after this.
        buffer.erase(buffer.begin(), buffer.end() - static_cast<std::ptrdiff_t>(rest.size()));
    }
    return problems;
}

// Other results of the loader give no problem here, only the one for too many points. The last
// point loaded is then the first over the limit, and its record gives the offset.
std::vector<FormatProblem> CheckRoadPoints(std::string_view path) {
    std::vector<mapdata::MapPoint> points;
    if (mapdata::LoadRoadFile(path, points) != mapdata::RoadLoad::TooManyPoints)
        return {};
    return {{points.back().record,
             "more than " + std::to_string(mapdata::kMaxMapPoints - 1) + " road points; the " +
                 std::to_string(mapdata::kMaxMapPoints) + "th is in this record"}};
}

std::vector<FormatProblem> CheckRoadNamesOnce(std::span<const std::byte> bytes,
                                              std::string_view index_file) {
    // The map sorts by name, so this list keeps the names in the order they first appear and the
    // problems come out in file order.
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::uint64_t>> offsets;
    std::uint64_t at = 0;
    while (!bytes.empty()) {
        const mapdata::RecordLayout record =
            mapdata::SplitRecord(bytes, mapdata::RecordType::MultiPoint);
        if (!record.complete())
            break;
        // A deleted record is not counted under its name, but the walk still has to step over its
        // bytes below.
        if (bytes.front() != mapdata::kDeletionMark) {
            const auto name = record.texts[0];
            // Names are compared byte for byte, so "Main St" and "MAIN ST" are two names.
            std::string text(reinterpret_cast<const char*>(name.data()), name.size());
            auto& list = offsets[text];
            // The list is empty only when the line above has just made it, so a name enters
            // `order` once.
            if (list.empty())
                order.push_back(text);
            list.push_back(at);
        }
        at += record.length;
        bytes = bytes.subspan(record.length);
    }
    std::vector<FormatProblem> problems;
    for (const std::string& name : order) {
        const auto& list = offsets[name];
        if (list.size() < 2)
            continue;
        std::string where;
        // Starts at 1 because the first offset is the problem's own: offsets 0, 120 and 300 give
        // "3 road records (also at 120, 300)".
        for (std::size_t i = 1; i < list.size(); ++i)
            where += (i > 1 ? ", " : "") + std::to_string(list[i]);
        problems.push_back(
            {list.front(), "\"" + name + "\" is held by " + std::to_string(list.size()) +
                               " road records (also at " + where + "); " + std::string(index_file) +
                               " finds its numbers on the first only"});
    }
    return problems;
}

}  // namespace tvx::check
