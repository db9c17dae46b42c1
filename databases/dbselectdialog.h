#pragma once
// "DataBase Selections": chooses the current database.

#include "platform/forward.h"

namespace databases {

platform::LRESULT DBDLGPROC(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                            platform::LPARAM lParam);
// Runs the dialog modally over `owner` (command 14).
void RunSelectDatabaseDialog(platform::HWND owner);

}  // namespace databases
