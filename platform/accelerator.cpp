#include "platform/accelerator.h"

#include "platform/queue.h"
#include "platform/window.h"

namespace platform {
namespace {

// `hwnd` itself, a window inside it, or a window it owns (and those inside that).
bool ReachesWindow(HWND target, HWND hwnd) {
    for (HWND w = target; w != 0; w = GetParent(w)) {
        if (w == hwnd)
            return true;
    }
    return false;
}

}  // namespace

bool TranslateAccelerator(HWND hwnd, std::span<const Accelerator> table, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !IsWindowEnabled(hwnd) || !ReachesWindow(msg.hwnd, hwnd))
        return false;
    const LPARAM held = msg.lParam & (KF_SHIFT | KF_CONTROL | KF_ALT);
    for (const Accelerator& a : table) {
        if (a.key == msg.wParam && a.modifiers == held) {
            PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(a.command), 0);
            return true;
        }
    }
    return false;
}

}  // namespace platform
