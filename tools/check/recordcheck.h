#pragma once
// The format rules of record files, checked record by record with the program's own record
// splitter and road loader, for `tvx check`.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/record.h"
#include "tools/common/inputfile.h"

namespace tvx::check {

struct FormatProblem {
    std::uint64_t offset = 0;  // where in the file: the record's first byte, or the stray bytes
    std::string text;
};

// Every breach of the format rules in the bytes of one record file: a record over 2000 bytes,
// more than 200 points, a "|" or zero byte in a name or text, an empty name, a point list that
// is no whole number of points, a tag other than 'M' first and 'L' or 'M' after, a coordinate whose
// high byte is 0x7C or more, bytes after the last complete record.
std::vector<FormatProblem> CheckRecordBytes(std::span<const std::byte> bytes,
                                            mapdata::RecordType type);

// The longest record CheckRecordStream waits for the end of; far above the format's 2000 bytes.
inline constexpr std::size_t kMaxPendingRecordBytes = 1024 * 1024;

// The same rules over an open record file, read in pieces: the memory it takes does not grow
// with the file. A record without an end within kMaxPendingRecordBytes is a problem that ends
// the check. `read_error` is set when the file cannot be read to its end.
std::vector<FormatProblem> CheckRecordStream(InputFile& file, mapdata::RecordType type,
                                             std::string& read_error);

// The road file at `path` as the road loader reads it: a problem when it holds more than
// 18299 points, which the program refuses.
std::vector<FormatProblem> CheckRoadPoints(std::string_view path);

// Road names held by more than one record of the road file `bytes` (deleted records left out),
// one problem each at the name's first record: the address index finds numbers on the first
// record of a name only, so a map with an index keeps every street in one record.
std::vector<FormatProblem> CheckRoadNamesOnce(std::span<const std::byte> bytes,
                                              std::string_view index_file);

}  // namespace tvx::check
