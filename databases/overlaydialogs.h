#pragma once
// "Select Overlay" and "Save Overlay": a query selection loaded from, or saved to, an overlay
// file of the current map.

#include "platform/forward.h"

namespace databases {

platform::LRESULT SELECTOVLPROC(platform::HWND dialog, platform::UINT message,
                                platform::WPARAM wParam, platform::LPARAM lParam);
platform::LRESULT SAVEOVLPROC(platform::HWND dialog, platform::UINT message,
                              platform::WPARAM wParam, platform::LPARAM lParam);

// Runs "Select Overlay" modally over `owner` (command 51).
void RunSelectOverlayDialog(platform::HWND owner);
// Runs "Save Overlay" modally over `owner` (command 52).
void RunSaveOverlayDialog(platform::HWND owner);

}  // namespace databases
