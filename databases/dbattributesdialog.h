#pragma once
// "Change DB Attributes": the current database's name, type, symbol and colour.

#include "platform/forward.h"

namespace databases {

platform::LRESULT DBNAMEDLGPROC(platform::HWND dialog, platform::UINT message,
                                platform::WPARAM wParam, platform::LPARAM lParam);
// Runs the dialog modally over `owner` (command 15).
void RunChangeDbAttributesDialog(platform::HWND owner);

}  // namespace databases
