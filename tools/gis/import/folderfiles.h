#pragma once
// The files a folder of maps needs besides the maps for Terravex to open there: the title
// picture title.bmp, which the program shows while it starts (and without which it ends), and
// the catalogue guide.ini, which Change Map lists. tvx import makes each when the folder has
// none.

#include <string>
#include <string_view>

namespace tvx::gis::import {

enum class FolderFile { There, Made, Failed };

// Writes DIR/title.bmp, the program's title picture with `map_name` beneath the program's
// name, when the folder has no title.bmp. Failed with `error` set when it cannot be written.
FolderFile MakeTitlePicture(const std::string& dir, std::string_view map_name, std::string& error);

// A map's name as it can stand in the catalogue: its first line, without "," and ":" (which
// split entries), blanks at its ends gone, cut to the catalogue's 39 bytes on a character
// boundary.
std::string CatalogueName(std::string_view name);

}  // namespace tvx::gis::import
