#pragma once
// The legend window: every defined database with its symbol, in its colour. The command that
// shows it and its size are the dispatcher's (shell/toolcommands.cpp).

#include "platform/forward.h"

namespace toolwindows {

platform::LRESULT LEGENDWNDPROC(platform::HWND hwnd, platform::UINT message,
                                platform::WPARAM wParam, platform::LPARAM lParam);

}  // namespace toolwindows
