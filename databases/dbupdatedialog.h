#pragma once
// "Update DataBase" for a single-point database: the modeless dialog ADD that adds, changes
// and deletes one item at a time, its point placed by a click on the map.

#include "platform/forward.h"

namespace databases {

platform::LRESULT ADDDLGPROC(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                             platform::LPARAM lParam);
// Opens the dialog beside `owner` for the current database and makes it the update dialog;
// returns it, or 0 when it could not be made.
platform::HWND OpenDatabaseUpdateDialog(platform::HWND owner);

}  // namespace databases
