#pragma once
// The mini view: the thumbnail of the whole map with the query selection on it and a red
// rectangle over the part the main window shows; dragging the rectangle scrolls the main window.

#include <optional>

#include "platform/drawobjects.h"
#include "platform/forward.h"
#include "platform/types.h"

namespace toolwindows {

// How thumbnail pixels relate to the map, fixed when the window is made and again at every
// recalculation notice, and where its rectangle was drawn.
struct MiniViewState {
    platform::Size thumbnail;  // the thumbnail's own size; 0 x 0 while there is none
    int rx = 1;                // world units per thumbnail pixel across, at least 1
    int ry = 1;                // and down
    float rw = 0.0f;           // the view rectangle's width in thumbnail pixels
    float rh = 0.0f;           // and height
    bool rect_shown = false;   // the last paint drew the rectangle (it fits the thumbnail)
    platform::Rect rect;       // the rectangle of the last paint, in client pixels
    platform::Point last;      // during a drag: the pointer's last position
    std::optional<platform::Brush> brush;  // the red highlight, while the window exists
};
MiniViewState& Mini();

platform::LRESULT MINIWNDPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam);

}  // namespace toolwindows
