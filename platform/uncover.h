#pragma once
// Repainting what a window uncovers. The program's windows keep no copy of what lies under a
// window over them: when a dialog, a message box, the help viewer or another top-level window
// of the program closes or moves, and when a child window is hidden, destroyed or moved, the
// parts of the windows that it covered are invalidated with their background erased, so that
// each repaints them as after being covered. The layer does this by itself; the entry below is
// for anything else that covers the program's windows.

#include "platform/forward.h"
#include "platform/types.h"

namespace platform {

// Invalidates (erasing the background) every part of the program's shown windows that lies in
// `screen_area`, in screen pixels.
void InvalidateScreenArea(Rect screen_area);

}  // namespace platform
