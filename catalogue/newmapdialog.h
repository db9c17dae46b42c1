#pragma once
// The Initialize New Map dialog (INSTALL): adds a map code to the catalogue and writes the new
// map's setup file and, where it has no roads yet, its road file. It does not switch maps.

#include "platform/forward.h"

namespace catalogue {

platform::LRESULT INSTALLDLGPROC(platform::HWND dialog, platform::UINT message,
                                 platform::WPARAM wParam, platform::LPARAM lParam);
// Runs the dialog modally over `owner` (command 30).
void RunInitializeNewMapDialog(platform::HWND owner);

}  // namespace catalogue
