#pragma once
// "Map Update": the modeless dialog that adds, changes and deletes the polylines of the road
// file or of a multi-point database, placing their points by clicks on the map.

#include "platform/forward.h"

namespace databases {

// The dialog procedure; lParam of WM_INITDIALOG is the database it edits.
platform::LRESULT ROADDLGPROC(platform::HWND dialog, platform::UINT message,
                              platform::WPARAM wParam, platform::LPARAM lParam);
// Opens the dialog beside `owner` for the road file while the map flag is set, else for the
// current database, and remembers it as the update dialog.
void OpenMapUpdateDialog(platform::HWND owner);

}  // namespace databases
