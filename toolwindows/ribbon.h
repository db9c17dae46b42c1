#pragma once
// The command ribbon: the strip of tool buttons, the database and zoom boxes and the four
// status lines across the top of the main map window.

#include "platform/types.h"

platform::LRESULT COMMDLGPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam);
