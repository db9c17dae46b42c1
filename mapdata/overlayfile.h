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
std::optional<std::vector<SelectionEntry>> ReadOverlayFile(std::string_view path, Tail tail,
                                                           std::string& error);

// True when every entry's record offset lies inside its database's record file of map `code`:
// drawing reads each entry's record, and an overlay saved before a file was compacted, erased
// or deleted would point past its end (or into a file that reading would create). Otherwise
// `error` says which entry does not fit.
bool EntriesFitMap(std::span<const SelectionEntry> entries, std::string_view code,
                   std::string& error);

// The file image of the entries, kEntryBytes each.
std::vector<std::byte> EncodeOverlay(std::span<const SelectionEntry> entries);
// Writes the whole overlay at `path` through a new file renamed over the old one, so a full
// disk never leaves a torn overlay; false (and the old file untouched) on failure.
bool WriteOverlayFile(std::string_view path, std::span<const SelectionEntry> entries);

}  // namespace mapdata::overlay
