#pragma once
// The clipboard: the program hands it pictures. What it holds belongs to the clipboard from
// then on; the program keeps no handle to it.

#include "platform/surface.h"

namespace platform {

// Empties the clipboard and puts a copy of the picture on it as a bitmap. False when the
// clipboard cannot be had or the picture is empty; the clipboard is then left as it was.
bool SetClipboardBitmap(const Surface& picture);

}  // namespace platform
