#pragma once
// The map link: a double-click on an item whose record names another map opens that map.

#include <string_view>

#include "platform/types.h"

namespace shell {

// The double-click at client point `at` of the main window: follows the linked map code of the
// query item under it, when that names a map whose setup file is in the working directory;
// does nothing otherwise (a road, no item there), and nothing in place mode.
void FollowMapLink(platform::HWND hwnd, platform::Point at);
// True when `code`, a record's linked map code, names a map that can be opened: a valid map
// code (at most 3 characters, no path) whose setup file exists.
bool IsOpenableMapLink(std::string_view code);

}  // namespace shell
