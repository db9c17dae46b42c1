#pragma once
// How the main window scrolls over the map: the furthest offsets, the step of each scroll code,
// the bars' ranges, and the keys that scroll and zoom as the bars and the menu do.

#include "platform/forward.h"
#include "platform/types.h"

namespace mapview {

// The largest offset that still fills the client area along one side: the zoomed map's side
// less the client's (0 when the map is no larger than the window).
int ScrollLimit(platform::HWND hwnd, bool horizontal);
// The new offset for a scroll code, within 0 ... limit.
int ScrolledOffset(int offset, platform::WPARAM code, platform::LPARAM lParam, int limit,
                   int client_side);
// Gives both scroll bars the range 0 ... limit, so that the thumb stops where the arrows do;
// again whenever the client size changes.
void SyncScrollRanges(platform::HWND hwnd);
// The main window's keys: arrows, Page Up/Down (with Shift across), Home/End send the scroll
// messages of the bars; "+" and "-" the zoom commands of the menu. False for any other key.
bool OnMapKey(platform::HWND hwnd, platform::WPARAM vk, platform::LPARAM lParam);
bool OnMapChar(platform::HWND hwnd, char32_t typed);

}  // namespace mapview
