#pragma once
// The mini view: the thumbnail of the whole map with the query selection on it and a red
// rectangle over the part the main window shows; dragging the rectangle scrolls the main window.

#include "platform/forward.h"

platform::LRESULT MINIWNDPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam);
