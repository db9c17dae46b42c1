#pragma once
// Handles and procedure types of the window layer, for headers that only pass them on.

#include <cstdint>

#include "platform/types.h"

namespace platform {

// A menu and a cursor are small handles into tables owned by the layer; 0 means none.
using HMENU = std::uint32_t;
using HCURSOR = std::uint32_t;

// A window procedure: handles one message sent or dispatched to its window.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

class DrawingContext;
class Surface;
struct MSG;

}  // namespace platform
