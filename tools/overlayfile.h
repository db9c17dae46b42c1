#pragma once
// Reads an overlay file for tvx: a saved query selection, 11 bytes an entry (x, y, record
// offset, database, tag; little-endian) with no header. The file comes from anywhere, so
// anything the program could not have written is refused with a reason.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/state.h"

namespace tvx {

inline constexpr std::size_t kOverlayEntryBytes = 11;

// The entries of the overlay at `path`; none with `error` set when the file cannot be read,
// its length is not a whole number of entries, it holds more than the selection can, or an
// entry names a database outside 0 to 25.
std::optional<std::vector<SelectionEntry>> ReadOverlayFile(std::string_view path,
                                                           std::string& error);

}  // namespace tvx
