#pragma once
// "Map Scale": the map pixels per distance unit and the unit's name.

#include "platform/forward.h"

namespace toolwindows {

platform::LRESULT MAPSCALEDLGPROC(platform::HWND dialog, platform::UINT message,
                                  platform::WPARAM wParam, platform::LPARAM lParam);
// Runs the dialog modally over `owner` (command 45).
void RunSetScaleDialog(platform::HWND owner);

}  // namespace toolwindows
