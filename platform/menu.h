#pragma once
// Menus from menu resources. A menu template is plain data: pop-ups with their text, items with
// a command identifier and text, separators; '&' marks the mnemonic letter ("&&" is an
// ampersand). Items are checked, enabled and greyed by command identifier; choosing an item
// posts WM_COMMAND with its identifier (lParam 0) to the window the menu is attached to.

#include <span>
#include <string_view>

#include "platform/forward.h"

namespace platform {

enum class MenuEntryKind { Popup, Item, Separator, EndPopup };

struct MenuTemplateEntry {
    MenuEntryKind kind = MenuEntryKind::Item;
    int id = 0;
    std::string_view text;
};
using MenuTemplate = std::span<const MenuTemplateEntry>;

// Opens a pop-up; the entries up to its MenuEnd() are its items.
constexpr MenuTemplateEntry MenuPopup(std::string_view text) {
    return {MenuEntryKind::Popup, 0, text};
}
constexpr MenuTemplateEntry MenuItem(int id, std::string_view text) {
    return {MenuEntryKind::Item, id, text};
}
constexpr MenuTemplateEntry MenuSeparator() {
    return {MenuEntryKind::Separator, 0, {}};
}
constexpr MenuTemplateEntry MenuEnd() {
    return {MenuEntryKind::EndPopup, 0, {}};
}

// Menu item states: what EnableMenuItem and CheckMenuItem take and GetMenuState returns.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// Makes a template loadable by name (matched without regard to case). False when the name is
// taken or empty, or the template is malformed (a pop-up without its end, an end too many).
bool RegisterMenuResource(std::string_view name, MenuTemplate menu);
// A new menu built from the named resource; 0 when there is none.
HMENU LoadMenu(std::string_view name);
// A new menu built from a template; 0 when it is malformed.
HMENU LoadMenuFromTemplate(MenuTemplate menu);
// Attaches the menu as the window's menu bar (0 removes it); the client area shrinks by the
// bar. A menu belongs to one window at a time.
bool SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
// Frees a menu (and detaches it from its window).
bool DestroyMenu(HMENU menu);
// Redraws the window's menu bar (the bar follows every change by itself; kept for callers).
void DrawMenuBar(HWND hwnd);

// Check marks: `check` is MF_CHECKED or MF_UNCHECKED. Returns the previous check state, or -1
// when no item has the identifier.
int CheckMenuItem(HMENU menu, int id, UINT check);
// `enable` is MF_ENABLED, MF_GRAYED or MF_DISABLED. Returns the previous state, or -1.
int EnableMenuItem(HMENU menu, int id, UINT enable);
// The item's MF_CHECKED, MF_GRAYED and MF_DISABLED flags, or -1 when there is no such item.
int GetMenuState(HMENU menu, int id, UINT by = MF_BYCOMMAND);

}  // namespace platform
