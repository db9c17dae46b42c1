#pragma once
// The help viewer: a window of its own showing a help file (HTML) from its start.

#include <string>
#include <string_view>

#include "platform/forward.h"

namespace platform {

// What opening a help file came to: whether the viewer shows it, and what was refused (one
// sentence for the user, empty when nothing was). A file that is not there is not shown and
// has no problem of its own: the caller says where the guide belongs.
struct HelpOpened {
    bool shown = false;
    std::string problem;
};

// Opens the file in the help viewer (reusing the viewer when it is open already). The file and
// its pictures are read as hostile input (platform/helpsource.h): a file that is no regular
// file, too large or nested too deep is not shown; a picture refused is left out.
HelpOpened ShowHelp(HWND owner, std::string_view path);

}  // namespace platform
