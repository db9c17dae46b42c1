#pragma once
// The command ribbon: the strip of tool buttons, the database and zoom boxes and the four
// status lines across the top of the main map window.

#include <array>
#include <optional>

#include "platform/font.h"
#include "platform/surface.h"
#include "platform/types.h"

namespace toolwindows {

// The command ribbon's state. Its font and pictures live as long as the window; the last
// pressed button is remembered from one ribbon to the next.
struct RibbonState {
    // Slots 1 to 17 at the indices 0 to 16: the buttons' normal pictures, their pressed
    // pictures and the selector with its left arrow pressed; empty where no picture exists.
    std::array<std::optional<platform::Surface>, 17> slots;
    std::optional<platform::Font> font;  // the ribbon font while the ribbon exists
    int last_button = 0;                 // 0 until the first press, then 1 to 8
    bool left_arrow = false;             // the last press on button 8 hit its left arrow
    // "Alt" in WIN.INI: the ribbon shows the alternate tool set; the shell switches it.
    bool alternate_tools = false;
};
RibbonState& Ribbon();

platform::LRESULT COMMDLGPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam);

}  // namespace toolwindows
