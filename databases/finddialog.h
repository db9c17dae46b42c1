#pragma once
// FIND, "Find Address": places a house number on a street through the map's address index, as
// an item of the scratch database shown in the query selection.

#include "platform/forward.h"

namespace databases {

platform::LRESULT FINDDLGPROC(platform::HWND dialog, platform::UINT message,
                              platform::WPARAM wParam, platform::LPARAM lParam);
// Runs the dialog modally over `owner` (command 31).
void RunFindAddressDialog(platform::HWND owner);

}  // namespace databases
