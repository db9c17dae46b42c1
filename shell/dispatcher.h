#pragma once
// Carries out the commands of the menu, the command ribbon and the program's own windows.

#include "platform/forward.h"
#include "platform/types.h"

namespace shell {

// id: the command identifier of a WM_COMMAND; message: WM_COMMAND or the left double-click,
// whose lParam is the click point.
void DispatchCommand(platform::HWND hwnd, int id, platform::UINT message, platform::LPARAM lParam);

// Changes the zoom factor to `zoom` (1 to 5): the session's partial load and the repaints.
void ChangeZoom(platform::HWND hwnd, int zoom);
// Removes the check marks of the zoom items 20 to 24.
void UncheckZoomItems(platform::HMENU menu);

}  // namespace shell
