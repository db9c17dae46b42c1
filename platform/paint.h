#pragma once
// Drawing into a window's picture. BeginPaint (inside WM_PAINT) gives a context clipped to the
// invalid area, erased first with the class background when the invalidation asked for it,
// and validates that area; GetDC gives a context on the whole client area at any time, whose
// drawing stays on the screen until the window is next painted. Both hand the picture to the
// screen when they end (EndPaint / ReleaseDC, or when the object goes).

#include <memory>
#include <optional>

#include "platform/dc.h"
#include "platform/forward.h"

namespace platform {

class WindowContext {
public:
    WindowContext(WindowContext&& other) noexcept;
    WindowContext& operator=(WindowContext&& other) noexcept;
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;
    ~WindowContext();

    DrawingContext& dc() { return *dc_; }
    HWND window() const { return hwnd_; }
    // The area being painted (BeginPaint) or the client area (GetDC), in client pixels.
    Rect paint_rect() const { return paint_rect_; }
    // True when BeginPaint erased the area with the class background.
    bool erased() const { return erased_; }
    // Hands the drawing to the screen and ends the context; later drawing goes nowhere.
    void End();

private:
    friend WindowContext BeginPaint(HWND hwnd);
    friend WindowContext GetDC(HWND hwnd);
    WindowContext(HWND hwnd, std::shared_ptr<Surface> surface, Rect clip, bool erased,
                  bool painting);

    HWND hwnd_ = 0;
    std::shared_ptr<Surface> surface_;  // keeps the picture alive even if the window goes
    std::optional<DrawingContext> dc_;
    Rect paint_rect_;
    bool erased_ = false;
    bool painting_ = false;  // made by BeginPaint
};

WindowContext BeginPaint(HWND hwnd);
// The client area as the screen shows it: the window's picture with its shown child windows
// (and their captions) on it. What a copy "from the screen" takes.
Surface CaptureClient(HWND hwnd);
// True when a context of GetDC drew on the window since its whole client area was last
// painted: its picture then holds drawing that a repaint would not make again.
bool DrawnOutsidePaint(HWND hwnd);
inline void EndPaint(WindowContext& paint) {
    paint.End();
}
WindowContext GetDC(HWND hwnd);
inline void ReleaseDC(WindowContext& context) {
    context.End();
}

}  // namespace platform
