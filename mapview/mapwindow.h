#pragma once
// The main map window: shows the map at the zoom factor, scrolls over it and carries the menu
// and the tool windows.

#include "platform/forward.h"
#include "platform/types.h"

namespace mapview {

// What the map window asks of the program above it. The shell fills them in at start-up; an
// empty hook does nothing.
struct MapWindowHooks {
    // At the window's creation: loads the map session for the current map code.
    void (*load_map)(platform::HWND map_window) = nullptr;
    // Right after: makes the tool windows, restores the saved options into `menu` and
    // attaches it, and ends the title window.
    void (*make_tools)(platform::HWND map_window, platform::HMENU menu) = nullptr;
    // A WM_COMMAND, or the left double-click with its point in lParam.
    void (*command)(platform::HWND map_window, int id, platform::UINT message,
                    platform::LPARAM lParam) = nullptr;
    // The window was asked to close.
    void (*close)(platform::HWND map_window) = nullptr;
};
void SetMapWindowHooks(const MapWindowHooks& hooks);

// The start-up benchmark ends the program right after the first paint.
void QuitAfterFirstPaint(bool quit);

platform::LRESULT MAPWNDPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                             platform::LPARAM lParam);

}  // namespace mapview
