#pragma once
// The two scroll bars of a window (WS_HSCROLL, WS_VSCROLL). A bar whose range is empty
// (minimum = maximum) is hidden and gives its room to the client area. The position always
// lies in the range; the bar moves only when the program sets the position, and reports a
// click or a drag with WM_HSCROLL / WM_VSCROLL and the SB_ codes.

#include "platform/forward.h"

namespace platform {

enum ScrollBarKind { SB_HORZ = 0, SB_VERT = 1 };

// Sets the range (a maximum below the minimum is taken as the minimum) and clamps the
// position into it. Showing or hiding the bar changes the client size (WM_SIZE).
bool SetScrollRange(HWND hwnd, ScrollBarKind bar, int min, int max, bool redraw = true);
// Sets the position, clamped into the range; returns the previous position.
int SetScrollPos(HWND hwnd, ScrollBarKind bar, int pos, bool redraw = true);
int GetScrollPos(HWND hwnd, ScrollBarKind bar);
struct ScrollRange {
    int min = 0;
    int max = 0;
    friend bool operator==(ScrollRange, ScrollRange) = default;
};
ScrollRange GetScrollRange(HWND hwnd, ScrollBarKind bar);

}  // namespace platform
