#pragma once
// QUERY: picks records of a database by name and adds their points to the query selection.
// With the map flag set it queries the road network, else the current database.

#include "platform/forward.h"

namespace databases {

platform::LRESULT QUERYDLGPROC(platform::HWND dialog, platform::UINT message,
                               platform::WPARAM wParam, platform::LPARAM lParam);
// Runs the dialog modally over `owner` (commands 70 and 75).
void RunQueryDialog(platform::HWND owner);

}  // namespace databases
