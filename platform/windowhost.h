#pragma once
// Inside the layer only: what shows a top-level window on the screen. The window table tells
// its host about every change; the Qt frame (qtwindow.cpp) is the host of overlapped and popup
// windows, and other hosts (dialogs) can take the same place.

#include <memory>
#include <string_view>

#include "platform/forward.h"

namespace platform::detail {

class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual void Show(int show_command) = 0;  // an SW_ code
    virtual void Hide() = 0;
    virtual void CaptionChanged(std::string_view caption) = 0;
    virtual void GeometryChanged() = 0;    // rectangle, client size, scroll bars or menu bar
    virtual void ScrollBarsChanged() = 0;  // range or position only
    virtual void MenuChanged() = 0;        // a menu attached, removed or rebuilt
    virtual void MenuItemChanged(int id) = 0;
    virtual void PictureChanged() = 0;  // a surface of the window or a child was drawn on
    virtual void CursorChanged() = 0;
};

// Makes the Qt frame for a top-level window.
std::unique_ptr<WindowHost> CreateFrameHost(HWND hwnd);

}  // namespace platform::detail
