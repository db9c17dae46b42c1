#pragma once
// The scale window: a bar one distance unit long at the zoom factor, labelled with the unit.
// The command that shows it and its size are the dispatcher's (shell/toolcommands.cpp).

#include "platform/forward.h"

namespace toolwindows {

platform::LRESULT SCALEWNDPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam);

}  // namespace toolwindows
