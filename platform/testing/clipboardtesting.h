#pragma once
// The test side of the clipboard: what a program put there, read back as a surface.

#include <optional>

#include "platform/surface.h"

namespace platform::testing {

// The bitmap on the clipboard, or nothing when it holds none.
std::optional<Surface> ClipboardBitmap();
// Empties the clipboard.
void ClearClipboard();

}  // namespace platform::testing
