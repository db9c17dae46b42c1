#pragma once
// The test side of the clipboard: what a program put there, read back as a surface, and a
// text that another program had put there before.

#include <optional>
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace platform::testing {

// The bitmap on the clipboard, or nothing when it holds none.
std::optional<Surface> ClipboardBitmap();
// Empties the clipboard.
void ClearClipboard();
// Puts a text on the clipboard, as another program would; the text it holds, or nothing when
// it holds none.
void SetClipboardText(std::string_view text);
std::optional<std::string> ClipboardText();

}  // namespace platform::testing
