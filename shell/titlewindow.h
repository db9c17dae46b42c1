#pragma once
// The title window shown while the main window is being created.

#include "platform/types.h"

platform::LRESULT TITLEWNDPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam);
