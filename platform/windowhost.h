#pragma once
// Inside the layer only: what shows a top-level window on the screen. The window table tells
// its host about every change; the Qt frame (qtframe.cpp) is the host of overlapped and popup
// windows, and other hosts (dialogs) can take the same place.

#include <memory>
#include <span>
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
    // A surface of the window or a child was drawn on; `area` is in the host's client pixels.
    virtual void PictureChanged(Rect area) = 0;
    // A paint drew `area` (host client pixels): what one input changes may show together,
    // once the message loop lets the host run.
    virtual void PicturePainted(Rect area) { PictureChanged(area); }
    // The pixels shown in each of `areas` (the host's client pixels, together the part of a
    // window that no child covers) moved by (dx, dy) on its surface. A host that cannot move
    // what it shows draws the areas again.
    virtual void PictureScrolled(std::span<const Rect> areas, int dx, int dy) {
        (void)dx;
        (void)dy;
        for (const Rect& area : areas)
            PictureChanged(area);
    }
    virtual void CursorChanged() = 0;
    virtual void EnabledChanged(bool) {}
    virtual void TakeFocus() {}  // the window became the focus window
};

// Makes the Qt frame for a top-level window.
std::unique_ptr<WindowHost> CreateFrameHost(HWND hwnd);

// Windows of a class with a host maker of its own (dialogs, controls mapped to Qt widgets) get
// that host instead of the frame; a child with a host of its own is shown by its host, not
// composed into its parent's picture, and takes its input from its own widget.
using HostMaker = std::unique_ptr<WindowHost> (*)(HWND hwnd);
// Registers the maker for the class (matched without regard to case); nullptr removes it.
void SetHostMaker(std::string_view class_name, HostMaker maker);
HostMaker FindHostMaker(std::string_view class_name);

}  // namespace platform::detail
