#pragma once
// The Change Map dialog (GUIDE): lists the maps of the catalogue guide.ini and switches the
// program to the one chosen.

#include "platform/forward.h"

platform::LRESULT GUIDEDLGPROC(platform::HWND dialog, platform::UINT message,
                               platform::WPARAM wParam, platform::LPARAM lParam);
// Reads the catalogue and runs the dialog modally over the main window `owner` (command 16);
// on OK loads the chosen map into it. A catalogue that cannot be read is a fatal error.
void RunChangeMapDialog(platform::HWND owner);
