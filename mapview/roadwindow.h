#pragma once
// The hidden road window: it owns the map-point table for the life of a map session and
// answers two requests of the main window: WM_COMMAND 997 with a click point (the roads under
// it, their names, labels and the distance from the last click) and WM_COMMAND 999 (mark every
// road point on the map).

#include "platform/types.h"

platform::LRESULT ROADPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                           platform::LPARAM lParam);
