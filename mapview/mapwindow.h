#pragma once
// The main map window: shows the map at the zoom factor, scrolls over it and carries the menu
// and the tool windows.

#include <string_view>

#include "platform/forward.h"
#include "platform/types.h"

platform::LRESULT MAPWNDPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                             platform::LPARAM lParam);

// Reads a WIN.INI switch of the section "Terravex" (default 8: on when absent); a switch that
// is on checks its menu item. Returns the value read.
int RestoreOption(platform::HMENU menu, std::string_view key, int item);

// Releases the map session, deletes the scratch file of found addresses and ends the program:
// what closing the window and the Exit command do.
void CloseMapWindow(platform::HWND hwnd);
