#pragma once
// Accelerators: keys that choose a command of a window beside its menu, wherever the keyboard
// focus is in that window, in its children or in a window it owns (a modeless dialog).

#include <span>

#include "platform/forward.h"
#include "platform/message.h"

namespace platform {

struct Accelerator {
    WPARAM key = 0;        // the virtual key
    LPARAM modifiers = 0;  // KF_SHIFT, KF_CONTROL and KF_ALT held, exactly these
    int command = 0;       // the WM_COMMAND id it chooses
};

// For a key press of the table reaching `hwnd` (enabled) or a window inside it or owned by it:
// posts WM_COMMAND with the command to `hwnd`, as its menu does, and returns true.
bool TranslateAccelerator(HWND hwnd, std::span<const Accelerator> table, const MSG& msg);

}  // namespace platform
