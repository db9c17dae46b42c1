#pragma once
// The title window shown while the main window is being created.

#include "platform/types.h"

namespace shell {

struct TitleState {
    platform::HWND window = 0;  // the TITLE window; 0 once destroyed
    bool mode = false;          // set while the title window exists
};
TitleState& Title();

platform::LRESULT TITLEWNDPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam);

}  // namespace shell
