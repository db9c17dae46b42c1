#pragma once
// Inside the layer only: the one place where a test program reaches into the window layer. The
// program installs nothing, so every call site below finds no hooks and does what the program
// does; the test library (platform/testing/) installs hooks that record what was drawn and
// shown and answer in place of a user. No other code of the test side is in the program.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/types.h"

namespace platform {

class Surface;
struct PrinterPage;

namespace detail {

class TestHooks {
public:
    virtual ~TestHooks() = default;

    // Files: how many of `wanted` bytes a write may still put down (a full disk).
    virtual std::size_t WriteAllowance(std::size_t wanted) = 0;

    // Drawing: a text drawn into a surface (before it is clipped away or drawn), and the
    // surface's life, so that what is noted about a surface follows it through copies and
    // moves and ends with it.
    virtual void TextDrawn(const Surface& surface, std::string_view text, Point at) = 0;
    virtual void SurfaceCopied(const Surface& from, const Surface& to) = 0;
    virtual void SurfaceMoved(const Surface& from, const Surface& to) = 0;
    virtual void SurfaceGone(const Surface& surface) = 0;
    // A window's picture scrolled by (dx, dy) in place.
    virtual void SurfaceScrolled(const Surface& surface, int dx, int dy) = 0;

    // A message box about to be shown; `show` shows it for real and returns the button
    // pressed. Returns the box's answer.
    using ShowBox = int (*)(HWND owner, std::string_view text, std::string_view caption,
                            UINT flags);
    virtual int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT flags,
                           ShowBox show) = 0;
    // A modal loop has nothing to do: true to go on, false to abandon it; nullopt leaves it
    // to wait for input as the program does.
    virtual std::optional<bool> IdleInModalLoop() = 0;

    // Printers: answers a driver's set-up dialog on the page (true: OK, false: Cancel);
    // nullopt shows the real dialog.
    virtual std::optional<bool> AnswerPrinterSetup(PrinterPage& page) = 0;
    // A job asked for band `band` (1, 2, ...).
    virtual void PrinterBand(int band) = 0;
    // A job's document ended; `page` is its page surface as it stands.
    virtual void PrinterPageEnded(const Surface& page) = 0;
};

// The installed hooks; null in the program.
inline constinit TestHooks* installed_test_hooks = nullptr;

inline TestHooks* Hooks() {
    return installed_test_hooks;
}

}  // namespace detail
}  // namespace platform
