/*
 * Gives a folder of maps the title picture it lacks and turns a map's name into one that a
 * catalogue entry can hold; the two functions share no state.
 */
#include "tools/gis/import/folderfiles.h"

#include "mapdata/bmpwrite.h"
#include "mapdata/catalogue.h"
#include "mapdata/text.h"
#include "platform/base/file.h"
#include "platform/textengine.h"
#include "tools/common/mapdir.h"
#include "tools/common/recordout.h"
#include "tools/titlegen/titlepicture.h"

namespace tvx::gis::import {

FolderFile MakeTitlePicture(const std::string& dir, std::string_view map_name, std::string& error) {
    const std::string path = JoinPath(dir, "title.bmp");
    // An existing picture is kept, whatever name it shows, and the text engine is not started.
    if (platform::FileExists(path))
        return FolderFile::There;
    if (!platform::EnsureTextEngine()) {
        error = "cannot draw " + path + ": the text engine cannot start";
        return FolderFile::Failed;
    }
    if (!mapdata::WriteBitmapFile(path, titlegen::PaintTitlePicture(map_name))) {
        error = "cannot write " + path;
        return FolderFile::Failed;
    }
    return FolderFile::Made;
}

std::string CatalogueName(std::string_view name) {
    std::string text(name.substr(0, name.find_first_of("\r\n")));
    // Separators become blanks, so "Oslo,West" gives "Oslo West".
    for (char& c : text) {
        if (c == ',' || c == ':')
            c = ' ';
    }
    return FieldFit(text, mapdata::catalogue::kMaxNameBytes);
}

}  // namespace tvx::gis::import
