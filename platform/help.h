#pragma once
// The help viewer: a window of its own showing a help file (HTML) from its start.

#include <string_view>

#include "platform/forward.h"

namespace platform {

// Opens the file in the help viewer (reusing the viewer when it is open already). False when
// the file does not exist or cannot be read.
bool ShowHelp(HWND owner, std::string_view path);

}  // namespace platform
