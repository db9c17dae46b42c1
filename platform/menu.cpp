/*
 * Holds the menus and the named menu templates in one shared table. A template is a flat list of
 * entries, checked for matching pop-up ends and then built into a tree under a new handle. State
 * changes walk that tree and tell the frame of the window the menu is attached to. The attachment
 * is recorded on both sides, in the menu and in the window entry, and SetMenu updates the two
 * together.
 */
#include "platform/menu.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/menutable.h"
#include "platform/names.h"
#include "platform/windowtable.h"

namespace platform {
namespace detail {
namespace {

struct Menus {
    std::map<HMENU, MenuData> menus;
    // The entries hold string views, so their texts need an owner that outlives them.
    std::map<std::string, std::vector<MenuTemplateEntry>> resources;  // by lower-case name
    // Each string has its own allocation: when the vector grows, only the pointers move and the
    // views stay valid. Strings held directly could move their short texts.
    std::vector<std::unique_ptr<std::string>> resource_texts;         // what the entries point into
    // Starts at 1 because 0 means no menu.
    HMENU next_handle = 1;
};

// Built on the first call, so it is ready even when a static initialiser elsewhere registers a
// menu.
Menus& TheMenus() {
    static Menus menus;
    return menus;
}

// Popup, Item, EndPopup takes the depth through 1, 1, 0. An end without its pop-up reaches -1 and
// fails at once, so a later pop-up cannot balance it.
bool WellFormed(MenuTemplate menu) {
    int depth = 0;
    for (const MenuTemplateEntry& entry : menu) {
        if (entry.kind == MenuEntryKind::Popup)
            ++depth;
        if (entry.kind == MenuEntryKind::EndPopup && --depth < 0)
            return false;
    }
    return depth == 0;
}

// All levels of the recursion share `at`. The call for a pop-up reads up to and including its
// EndPopup, and the caller goes on with the entry after it. The template must be well formed: a
// stray end at the top level would cut off the entries behind it.
std::vector<MenuNode> BuildNodes(MenuTemplate menu, std::size_t& at) {
    std::vector<MenuNode> nodes;
    while (at < menu.size()) {
        const MenuTemplateEntry& entry = menu[at++];
        if (entry.kind == MenuEntryKind::EndPopup)
            break;
        MenuNode node{entry.kind, entry.id, std::string(entry.text), 0, {}};
        if (entry.kind == MenuEntryKind::Popup)
            node.children = BuildNodes(menu, at);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// Applies `change` to every item with the identifier; returns the first one's old state or -1.
template <typename Change>
int ChangeItems(HMENU menu, int id, Change change) {
    auto it = TheMenus().menus.find(menu);
    if (it == TheMenus().menus.end())
        return -1;
    int previous = -1;
    auto visit = [&](auto& self, std::vector<MenuNode>& nodes) -> void {
        for (MenuNode& node : nodes) {
            if (node.kind == MenuEntryKind::Item && node.id == id) {
                // Only the first match in tree order sets the result; later items with the same
                // identifier are still changed.
                if (previous < 0)
                    previous = static_cast<int>(node.state);
                change(node.state);
            }
            self(self, node.children);
        }
    };
    visit(visit, it->second.bar);
    // The frame is told once for each call that found an item, not once for each item.
    if (previous >= 0 && it->second.window) {
        if (WindowEntry* e = FindWindow(it->second.window); e && e->host)
            e->host->MenuItemChanged(id);
    }
    return previous;
}

}  // namespace

const MenuData* FindMenu(HMENU menu) {
    const auto it = TheMenus().menus.find(menu);
    return it == TheMenus().menus.end() ? nullptr : &it->second;
}

// Clears the menu's side of the link only; the window entry is left to the caller.
void ForgetMenuWindow(HMENU menu) {
    if (auto it = TheMenus().menus.find(menu); it != TheMenus().menus.end())
        it->second.window = 0;
}

// The handle counter is not reset, so a handle kept from before finds nothing instead of some
// newer menu.
void ResetMenus() {
    Menus& m = TheMenus();
    m.menus.clear();
    m.resources.clear();
    m.resource_texts.clear();
}

}  // namespace detail

bool RegisterMenuResource(std::string_view name, MenuTemplate menu) {
    if (name.empty() || !detail::WellFormed(menu))
        return false;
    detail::Menus& m = detail::TheMenus();
    // The name is checked before texts are stored, so a refused registration leaves nothing
    // behind.
    const std::string key = LowerCase(name);
    if (m.resources.contains(key))
        return false;
    std::vector<MenuTemplateEntry> copy;
    // The entry is taken by value so that its text can be pointed at the stored copy; the caller's
    // strings may then go away.
    for (MenuTemplateEntry entry : menu) {
        m.resource_texts.push_back(std::make_unique<std::string>(entry.text));
        entry.text = *m.resource_texts.back();
        copy.push_back(entry);
    }
    m.resources.emplace(key, std::move(copy));
    return true;
}

HMENU LoadMenu(std::string_view name) {
    const auto& resources = detail::TheMenus().resources;
    const auto it = resources.find(LowerCase(name));
    return it == resources.end() ? 0 : LoadMenuFromTemplate(it->second);
}

HMENU LoadMenuFromTemplate(MenuTemplate menu) {
    if (!detail::WellFormed(menu))
        return 0;
    detail::Menus& m = detail::TheMenus();
    std::size_t at = 0;
    detail::MenuData data;
    data.bar = detail::BuildNodes(menu, at);
    const HMENU handle = m.next_handle++;
    m.menus.emplace(handle, std::move(data));
    return handle;
}

bool SetMenu(HWND hwnd, HMENU menu) {
    detail::WindowEntry* e = detail::FindWindow(hwnd);
    if (!e || e->IsChild())
        return false;
    auto& menus = detail::TheMenus().menus;
    // Handle 0 is never in the table, so for a removal `it` is the end and the attaching steps are
    // skipped.
    const auto it = menus.find(menu);
    if (menu != 0 && it == menus.end())
        return false;
    if (e->menu && e->menu != menu)
        detail::ForgetMenuWindow(e->menu);
    if (it != menus.end()) {
        // The menu is first taken off its other window. That nested call passes 0 and erases
        // nothing from the map, so `it` stays valid.
        if (it->second.window && it->second.window != hwnd)
            SetMenu(it->second.window, 0);
        it->second.window = hwnd;
    }
    // The nested call reaches another window's frame and size handling, so the entry is looked up
    // again before it is used.
    e = detail::FindWindow(hwnd);
    if (!e)
        return false;
    e->menu = menu;
    if (e->host)
        e->host->MenuChanged();
    // The client area depends on the bar, so it is worked out after the frame has taken the new
    // menu.
    detail::UpdateClientSize(hwnd);
    return true;
}

HMENU GetMenu(HWND hwnd) {
    const detail::WindowEntry* e = detail::FindWindow(hwnd);
    return e ? e->menu : 0;
}

bool DestroyMenu(HMENU menu) {
    auto& menus = detail::TheMenus().menus;
    const auto it = menus.find(menu);
    if (it == menus.end())
        return false;
    const HWND window = it->second.window;
    // Detaching comes first, while the handle can still be found and both sides of the link can be
    // cleared.
    if (window)
        SetMenu(window, 0);
    menus.erase(menu);
    return true;
}

void DrawMenuBar(HWND hwnd) {
    if (detail::WindowEntry* e = detail::FindWindow(hwnd); e && e->host)
        e->host->MenuChanged();
}

int CheckMenuItem(HMENU menu, int id, UINT check) {
    // Only the check bit is replaced. Unchecking an item in state 0x0009 leaves 0x0001, and the
    // call returns 0x0008.
    const int previous = detail::ChangeItems(
        menu, id, [check](UINT& state) { state = (state & ~MF_CHECKED) | (check & MF_CHECKED); });
    return previous < 0 ? -1 : previous & static_cast<int>(MF_CHECKED);
}

int EnableMenuItem(HMENU menu, int id, UINT enable) {
    // Both bits are replaced together and the check mark survives: MF_ENABLED is 0, so it turns
    // state 0x000B into 0x0008 and the call returns 0x0003.
    constexpr UINT kMask = MF_GRAYED | MF_DISABLED;
    const int previous = detail::ChangeItems(
        menu, id, [enable](UINT& state) { state = (state & ~kMask) | (enable & kMask); });
    return previous < 0 ? -1 : previous & static_cast<int>(kMask);
}

int GetMenuState(HMENU menu, int id, UINT) {
    // A change that does nothing turns the walk into a lookup of the first match.
    return detail::ChangeItems(menu, id, [](UINT&) {});
}

}  // namespace platform
