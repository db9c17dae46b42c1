#pragma once
// Inside the layer only: the menus in memory, which the Qt frame turns into its menu bar.

#include <string>
#include <vector>

#include "platform/menu.h"

namespace platform::detail {

struct MenuNode {
    MenuEntryKind kind = MenuEntryKind::Item;  // Popup, Item or Separator
    int id = 0;
    std::string text;
    UINT state = 0;                  // MF_CHECKED | MF_GRAYED | MF_DISABLED
    std::vector<MenuNode> children;  // a pop-up's entries
};

struct MenuData {
    std::vector<MenuNode> bar;  // the top row
    HWND window = 0;            // the window it is attached to, or 0
};

// The menu, or nullptr.
const MenuData* FindMenu(HMENU menu);
// Called by the window table when the window goes.
void ForgetMenuWindow(HMENU menu);
// Forgets every menu and menu resource.
void ResetMenus();

}  // namespace platform::detail
