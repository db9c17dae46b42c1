#pragma once
// The main window and the windows it carries. Each handle is 0 while its window does not
// exist; the window that goes clears its own handle.

#include "platform/forward.h"
#include "platform/types.h"

namespace mapview {

struct MainWindowHandles {
    platform::HWND main_window = 0;    // the MAP window; 0 until its creation has returned
    platform::HWND ribbon = 0;         // the command ribbon (class COMMAND)
    platform::HWND mini_view = 0;      // the mini view (class MINI)
    platform::HWND scale_window = 0;   // the scale window (class SCALE)
    platform::HWND legend_window = 0;  // the legend window (class LEGEND)
    platform::HWND road_window = 0;    // the hidden road window (class ROAD)
    platform::HWND update_dialog = 0;  // the one modeless editing dialog (databases/), or 0
    platform::HMENU menu = 0;          // MAINMENU, attached at the end of the creation
    platform::HCURSOR map_cursor = 0;  // shown over the map; the pointer modes change it
    bool mini_drag = false;            // the mini view's rectangle is being dragged
};
MainWindowHandles& Windows();

// Loads the cursor `name` as the map cursor and shows it.
void ShowMapCursor(const char* name);

}  // namespace mapview
