#pragma once
// The program's window classes and the creation of the main window's tool windows.

#include "platform/types.h"

namespace shell {

// Registers the seven window classes; false when one cannot be registered.
bool RegisterWindowClasses();
// Creates the mini view below the ribbon for a main window of client size `client`.
void CreateMiniView(platform::HWND main_window, platform::Size client);
// Creates the command ribbon across the top of the main window.
void CreateRibbon(platform::HWND main_window, platform::Size client);

}  // namespace shell
