#pragma once
// Record files: every database of a map is one flat file of map records, nothing before,
// between or after them. A record is its name, for a single-point database three texts and a
// linked map code, then its point list (5 bytes a point: tag, x, y little-endian), each of
// these ended by "||". A record is addressed by the offset of its first byte; overwriting that
// byte with "!" marks it deleted until the file is restructured.
//
// The routines here work on a file by its path (or an open file) and take the record type as
// an argument, so tools use them without any program state. The program's own entry points
// on the current map are in mapdata/recordops.h.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "mapdata/types.h"
#include "platform/base/file.h"

namespace mapdata {

enum class RecordType : std::uint8_t { SinglePoint, MultiPoint };

// The record type of database `db` whose table type is `table_type`: 0 is single-point, any
// other value multi-point, and the road file (database 0) is always multi-point.
RecordType TypeOfDatabase(int db, std::int16_t table_type);

// Fields of a record, the point list included: 6 for single-point, 2 for multi-point.
constexpr int FieldCount(RecordType type) {
    return type == RecordType::SinglePoint ? 6 : 2;
}

inline constexpr std::byte kDeletionMark{'!'};
inline constexpr std::byte kSeparatorByte{'|'};
inline constexpr std::size_t kPointBytes = 5;
inline constexpr std::byte kMoveTag{'M'};
inline constexpr std::byte kLineTag{'L'};
// The largest coordinate the format has room for: a high byte of 0x7C ("|") could put "||"
// into the point list, and every reader would take it for a separator.
inline constexpr std::int16_t kLargestCoordinate = 0x7BFF;
// WriteRecord's result when it appended nothing (all 32 bits set).
inline constexpr std::uint32_t kNoOffset = 0xFFFFFFFF;

// Where the fields of one record lie in a run of bytes that starts with the record. Spans
// point into the bytes that were split.
struct RecordLayout {
    std::array<std::span<const std::byte>, 5> texts{};  // name, texts 1 to 3, linked map code
    int text_fields = 0;                    // text fields ended by a separator (1 or 5 when whole)
    bool has_point_list = false;            // the separator before the point list was found
    std::span<const std::byte> point_list;  // to the final separator, or to the end of the bytes
    std::size_t text_part = 0;              // bytes from the record's start to its point list
    std::size_t length = 0;  // bytes through the final separator; 0 when the record is cut off

    bool complete() const { return length != 0; }
    // Whole points in the point list; a cut-off point at its end does not count.
    std::size_t point_count() const { return point_list.size() / kPointBytes; }
};

// Splits the record at the start of `bytes`. Scans byte by byte; every pair "||" ends a field
// and the scan goes on after it. Never looks past the end of `bytes`.
RecordLayout SplitRecord(std::span<const std::byte> bytes, RecordType type);

// One point of a point list as stored.
struct StoredPoint {
    std::byte tag{};
    mapdata::WorldPoint point;
};
// Point `index` (below point_count()) of a point list.
inline StoredPoint PointAt(std::span<const std::byte> point_list, std::size_t index) {
    const std::byte* p = point_list.data() + index * kPointBytes;
    const auto coordinate = [](const std::byte* at) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(
            std::to_integer<std::uint16_t>(at[0]) | (std::to_integer<std::uint16_t>(at[1]) << 8)));
    };
    return {p[0], mapdata::WorldPoint{coordinate(p + 1), coordinate(p + 3)}};
}

// Fills the text fields of `out` and up to `max_points` entries of its point list, with the
// points that start a piece, from a split record; texts are "" for a multi-point record.
// Returns the number of points stored.
int DecodeRecord(const RecordLayout& layout, RecordType type, mapdata::RecordBuffer& out,
                 int max_points = mapdata::kMaxReadPoints);

// Appends the bytes of one record to `out`: the fields of `record` cut to their capacities (an
// empty field written as " ", a "|" or zero byte in a text as a blank, and so is a "!" that
// begins the name, which would read as the deletion mark), then at most 200 of
// `points`, the first tagged 'M', a later one 'M' where `record.piece_starts` marks it (the
// start of a piece) and the others 'L', and the final separator. A coordinate above 31743 is
// written as 31743: larger ones could hold a byte pair "||".
void EncodeRecord(const mapdata::RecordBuffer& record, std::span<const mapdata::WorldPoint> points,
                  RecordType type, std::vector<std::byte>& out);

// Reads destination.size() bytes from the file's position in pieces of at most 32768 bytes.
// The requested count when every piece arrived whole, else 0.
std::size_t ReadBlock(platform::File& file, std::span<std::byte> destination);

enum class RecordError {
    None,
    Open,     // the file can be neither opened nor created
    Range,    // the offset lies at or beyond the end of the file
    Read,     // fewer bytes arrived than the file holds
    Write,    // a write was cut short (a full disk) or refused
    Memory,   // no memory for the file
    Link,     // the file is a link that leads out of its folder: nothing is written through it
    Locked,   // another program holds the file's lock and kept it too long
    Changed,  // the file is not the one whose records the caller knows
};

struct ReadResult {
    RecordError error = RecordError::None;
    int points = 0;  // points placed in the record's point list
};

// Reads the record at `offset` of the file at `path` (created empty when missing) into `out`:
// at most 2000 bytes from the offset, at most 199 points.
ReadResult ReadRecordFile(std::string_view path, std::uint32_t offset, RecordType type,
                          mapdata::RecordBuffer& out);

// While a reading pass lives, ReadRecordFile reads each file once, whole, and takes its records
// from memory with the same results: a drawing reads thousands of records and writes none. A
// file that cannot be read whole, or is larger than the pass keeps, is read record by record.
class RecordReadingPass {
public:
    RecordReadingPass();
    ~RecordReadingPass();
    RecordReadingPass(const RecordReadingPass&) = delete;
    RecordReadingPass& operator=(const RecordReadingPass&) = delete;
};
// A number of the reading pass that lives now, new for each outermost pass; 0 when none lives.
std::uint64_t CurrentReadingPass();

struct WriteResult {
    RecordError error = RecordError::None;
    std::uint32_t offset = kNoOffset;  // the appended record's offset
};

// Appends records to an open record file and marks records deleted. Every append is whole or
// undone: when a write falls short the file is cut back to its old length.
class RecordWriter {
public:
    RecordWriter(platform::File& file, RecordType type) : file_(file), type_(type) {}

    // Appends one record at the end of the file; its offset is the file's old length.
    WriteResult Append(const mapdata::RecordBuffer& record,
                       std::span<const mapdata::WorldPoint> points);
    // Overwrites the first byte of the record at `offset` with the deletion mark; Write when
    // the offset lies outside the file, which would grow it with bytes of no record.
    RecordError MarkDeleted(std::uint32_t offset);

private:
    platform::File& file_;
    RecordType type_;
    std::vector<std::byte> bytes_;
};

// Every write to a record file holds the file's lock (File::Lock) from its opening to its
// close: an append, a deletion mark, a compaction. A compaction puts a new file in the old
// one's place while it holds the old one's lock, so a writer that waited for the lock checks
// that its file is still the one at the path and opens that one otherwise.
inline constexpr std::chrono::milliseconds kRecordLockWait{3000};

struct WritableRecordFile {
    std::optional<platform::File> file;     // open for reading and writing, its lock held
    RecordError error = RecordError::None;  // Open, Link or Locked when there is no file
};
// Opens the record file at `path` for writing, creating it empty when missing, and takes its
// lock. A link that leads out of the file's folder is refused (Link).
WritableRecordFile OpenRecordFileForWriting(std::string_view path);

// A whole record file in memory, for the routines that walk every record.
struct FileBytes {
    RecordError error = RecordError::None;
    std::int64_t length = -1;  // the file's length, once it was opened
    std::vector<std::byte> bytes;
};
// Reads the file at `path` whole: Open when it does not exist, Memory when it is larger than a
// record file can be (record offsets are 32 bits) or the memory cannot be had.
FileBytes ReadWholeFile(std::string_view path);
// The same from an open file, from its start.
FileBytes ReadWholeFile(platform::File& file);

}  // namespace mapdata
