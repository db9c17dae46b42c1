/*
 * Hands out drawing contexts on a window's shared picture and tells the screen when one ends.
 * BeginPaint takes over the window's invalid area and clears it, while GetDC covers the client
 * area and marks the window as drawn outside a paint. Both report through End, reached by a call,
 * the destructor or an assignment.
 */
#include "platform/paint.h"

#include "platform/qtframe.h"
#include "platform/windowtable.h"

namespace platform {

WindowContext::WindowContext(HWND hwnd, std::shared_ptr<Surface> surface, Rect clip, bool erased,
                             bool painting)
    : hwnd_(hwnd),
      surface_(std::move(surface)),
      paint_rect_(clip),
      erased_(erased),
      painting_(painting) {
    dc_.emplace(*surface_, clip);
}

WindowContext::WindowContext(WindowContext&& other) noexcept
    : hwnd_(other.hwnd_),
      surface_(std::move(other.surface_)),
      dc_(std::move(other.dc_)),
      paint_rect_(other.paint_rect_),
      erased_(other.erased_),
      painting_(other.painting_) {
    // With a zero handle and no surface, End does nothing on the moved-from object; its dc() must
    // not be used any more.
    other.hwnd_ = 0;
    other.dc_.reset();
}

WindowContext& WindowContext::operator=(WindowContext&& other) noexcept {
    if (this != &other) {
        // Reports this context's own drawing before its handle is overwritten, or the screen would
        // not be told.
        End();
        hwnd_ = other.hwnd_;
        surface_ = std::move(other.surface_);
        dc_ = std::move(other.dc_);
        paint_rect_ = other.paint_rect_;
        erased_ = other.erased_;
        painting_ = other.painting_;
        other.hwnd_ = 0;
        other.dc_.reset();
    }
    return *this;
}

WindowContext::~WindowContext() {
    End();
}

void WindowContext::End() {
    // A paint changed only the area it was clipped to; GetDC may have drawn anywhere.
    if (hwnd_ != 0 && painting_) {
        detail::NotifyPicturePainted(hwnd_, paint_rect_);
    } else if (hwnd_ != 0) {
        detail::NotifyPictureChanged(hwnd_);
    }
    // A second End, such as the destructor's after EndPaint, then notifies nobody.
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
    // An unknown window still yields a usable context, on a spare surface with an empty clip.
    if (!e)
        return WindowContext(0, std::make_shared<Surface>(), Rect{}, false, true);
    const Rect area = e->invalid;
    const bool erase = e->erase_pending;
    if (erase)
        detail::EraseBackground(*e, area);
    e->invalid = {};
    e->erase_pending = false;
    // Only a paint of the whole surface drops the mark: on 200 x 100, the area {0, 0, 200, 50}
    // keeps it.
    if (area == Rect{0, 0, e->surface->width(), e->surface->height()})
        e->drawn_outside_paint = false;
    return WindowContext(hwnd, e->surface, area, erase, true);
}

bool DrawnOutsidePaint(HWND hwnd) {
    const detail::WindowEntry* e = detail::FindWindow(hwnd);
    return e && e->drawn_outside_paint;
}

Surface CaptureClient(HWND hwnd) {
    return detail::ComposePicture(hwnd);
}

WindowContext GetDC(HWND hwnd) {
    detail::WindowEntry* e = detail::FindWindow(hwnd);
    if (!e)
        return WindowContext(0, std::make_shared<Surface>(), Rect{}, false, false);
    e->drawn_outside_paint = true;
    return WindowContext(hwnd, e->surface, GetClientRect(hwnd), false, false);
}

}  // namespace platform
