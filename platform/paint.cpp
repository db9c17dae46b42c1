#include "platform/paint.h"

#include "platform/qtframe.h"
#include "platform/windowtable.h"

namespace platform {

WindowContext::WindowContext(HWND hwnd, std::shared_ptr<Surface> surface, Rect clip, bool erased)
    : hwnd_(hwnd), surface_(std::move(surface)), paint_rect_(clip), erased_(erased) {
    dc_.emplace(*surface_, clip);
}

WindowContext::WindowContext(WindowContext&& other) noexcept
    : hwnd_(other.hwnd_),
      surface_(std::move(other.surface_)),
      dc_(std::move(other.dc_)),
      paint_rect_(other.paint_rect_),
      erased_(other.erased_) {
    other.hwnd_ = 0;
    other.dc_.reset();
}

WindowContext& WindowContext::operator=(WindowContext&& other) noexcept {
    if (this != &other) {
        End();
        hwnd_ = other.hwnd_;
        surface_ = std::move(other.surface_);
        dc_ = std::move(other.dc_);
        paint_rect_ = other.paint_rect_;
        erased_ = other.erased_;
        other.hwnd_ = 0;
        other.dc_.reset();
    }
    return *this;
}

WindowContext::~WindowContext() {
    End();
}

void WindowContext::End() {
    if (hwnd_ != 0)
        detail::NotifyPictureChanged(hwnd_);
    hwnd_ = 0;
    if (surface_) {
        // Drawing after the end lands in a picture of its own that nobody shows. The old
        // context goes first: its text painter still points into the old picture.
        dc_.reset();
        surface_ = std::make_shared<Surface>();
        dc_.emplace(*surface_, Rect{});
    }
}

WindowContext BeginPaint(HWND hwnd) {
    detail::WindowEntry* e = detail::FindWindow(hwnd);
    if (!e)
        return WindowContext(0, std::make_shared<Surface>(), Rect{}, false);
    const Rect area = e->invalid;
    const bool erase = e->erase_pending;
    if (erase)
        detail::EraseBackground(*e, area);
    e->invalid = {};
    e->erase_pending = false;
    return WindowContext(hwnd, e->surface, area, erase);
}

Surface CaptureClient(HWND hwnd) {
    return detail::ComposePicture(hwnd);
}

WindowContext GetDC(HWND hwnd) {
    detail::WindowEntry* e = detail::FindWindow(hwnd);
    if (!e)
        return WindowContext(0, std::make_shared<Surface>(), Rect{}, false);
    return WindowContext(hwnd, e->surface, GetClientRect(hwnd), false);
}

}  // namespace platform
