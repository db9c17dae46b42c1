/*
 * Draws the title bitmap of a folder unless one is there, and turns free text into a one-line name
 * without commas or colons.
 */
#include "tools/folderfiles.h"

#include <cstdlib>

#include "mapdata/catalogue.h"
#include "mapdata/bmpwrite.h"
#include "mapdata/text.h"
#include "platform/application.h"
#include "platform/base/file.h"
#include "tools/titlegen/titlepicture.h"
#include "tools/mapdir.h"
#include "tools/recordout.h"

namespace tvx {

bool StartTextEngine() {
    // Qt reads this variable when the application is created, so it is set first; "offscreen"
    // needs no display, and a value the user set is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return platform::EnsureApplication();
}

FolderFile MakeTitlePicture(const std::string& dir, std::string_view map_name, std::string& error) {
    const std::string path = JoinPath(dir, "title.bmp");
    if (platform::FileExists(path))
        return FolderFile::There;
    if (!StartTextEngine()) {
        error = "cannot draw " + path + ": the text engine cannot start";
        return FolderFile::Failed;
    }
    if (!mapdata::WriteBitmapFile(path, PaintTitlePicture(map_name))) {
        error = "cannot write " + path;
        return FolderFile::Failed;
    }
    return FolderFile::Made;
}

std::string CatalogueName(std::string_view name) {
    std::string text(name.substr(0, name.find_first_of("\r\n")));
    // "Road,A:1" becomes "Road A 1"; FieldFit runs last so that blanks made here at the ends go
    // too.
    for (char& c : text) {
        if (c == ',' || c == ':')
            c = ' ';
    }
    return FieldFit(text, mapdata::catalogue::kMaxNameBytes);
}

}  // namespace tvx
