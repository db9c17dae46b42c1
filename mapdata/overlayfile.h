#pragma once
// Overlay files: a saved query selection, 11 bytes an entry (x, y, record offset, database,
// tag; little-endian) one after the other with no header and no count. The program, tvx and
// the tests share this reader and writer. An overlay comes from anywhere, so anything the
// program could not have written is refused with a reason.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/record.h"
#include "mapdata/types.h"

namespace mapdata::overlay {

inline constexpr std::size_t kEntryBytes = 11;

// What becomes of bytes after the last whole entry.
enum class Tail {
    Ignore,  // the whole entries load; the rest is left unread
    Refuse,  // the file is refused
};

// The entries of the overlay at `path`; none with `error` set when the file cannot be opened
// or read, holds bytes past its whole entries (with Tail::Refuse), holds more entries than the
// selection can, or names a database outside 0 to 25.
std::optional<std::vector<mapdata::SelectionEntry>> ReadOverlayFile(std::string_view path,
                                                                    Tail tail, std::string& error);

// True when every entry's record offset lies inside its database's record file of map `code`:
// drawing reads each entry's record, and an overlay saved before a file was compacted, erased
// or deleted would point past its end (or into a file that reading would create). Otherwise
// `error` says which entry does not fit.
bool EntriesFitMap(std::span<const mapdata::SelectionEntry> entries, std::string_view code,
                   std::string& error);

// What is left of an overlay once every entry is checked against its record.
struct MatchedEntries {
    std::vector<mapdata::SelectionEntry> entries;  // the entries that match, in their order
    std::size_t left_out = 0;                      // the entries that do not
};

// Keeps the entries whose record is still the one they were saved from: in the record file of
// the entry's database of map `code`, read as `types` gives that database's record type, a
// record starts at the entry's record offset and the entry's point is one of its points. An
// overlay saved before a file was compacted (records moved), erased by a type change or
// written anew points past the end, into the middle of a record, or at another record; the
// point tells the last apart. Files are only read, never made.
MatchedEntries MatchEntriesToRecords(std::span<const mapdata::SelectionEntry> entries,
                                     std::string_view code,
                                     std::span<const RecordType, mapdata::kDatabaseCount> types);

// The file image of the entries, kEntryBytes each.
std::vector<std::byte> EncodeOverlay(std::span<const mapdata::SelectionEntry> entries);
// Writes the whole overlay at `path` through a new file renamed over the old one, so a full
// disk never leaves a torn overlay; false (and the old file untouched) on failure.
bool WriteOverlayFile(std::string_view path, std::span<const mapdata::SelectionEntry> entries);

}  // namespace mapdata::overlay
