#pragma once
// The shell's part of the main window: what its creation sets up beyond the map view (the tool
// windows, the saved options, the menu), its commands and its closing.

#include "platform/types.h"

namespace shell {

// Gives the map window its hooks into the shell: the map session, the tool windows, the
// command dispatcher and the closing.
void InstallMapWindowHooks();

// Releases the map session, deletes the scratch file of found addresses and ends the program:
// what closing the window and the Exit command do.
void CloseMapWindow(platform::HWND hwnd);

}  // namespace shell
