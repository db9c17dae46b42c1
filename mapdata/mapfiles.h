#pragma once
// The files of a map are named by its map code and lie in the working directory. A code from
// outside (settings, the catalogue, a record's linked map code, a dialog) is checked here first,
// so that a file name made from it never leaves the working directory.

#include <cstddef>
#include <string>
#include <string_view>

namespace mapdata {

// True when `code` can name a map: not empty, at most `max_len` bytes, and free of path
// separators, "..", and control characters.
bool IsValidMapCode(std::string_view code, std::size_t max_len);

// The record file of database `db`: the code followed by "%d.fil" ("usc3.fil").
std::string RecordFileName(std::string_view code, int db);
// The map setup file "<code>.ini".
std::string SetupFileName(std::string_view code);
// The path of that file in the working directory ("<dir>/<code>.ini"). A working directory that
// has been removed has no path: the bare name then, which finds nothing, as it should.
std::string SetupFilePath(std::string_view code);
// The painted picture of the whole map "<code>map.bmp".
std::string PaintedMapFileName(std::string_view code);
// The address index "<code>.idx".
std::string IndexFileName(std::string_view code);

}  // namespace mapdata
