/*
 * Keeps the program's cursors in one shared table and tracks which is current. A resource is
 * checked and stored under its lower-case name, loading turns a name into a handle, and that
 * handle is what setting and looking up work with. So a resource must be registered before it can
 * be loaded, and loaded before it can be made current. A change of the current cursor is passed on
 * to the window hosts.
 */
#include "platform/cursor.h"

#include <algorithm>
#include <map>

#include "platform/cursortable.h"
#include "platform/names.h"
#include "platform/windowtable.h"

namespace platform {
namespace detail {
namespace {

struct Cursors {
    std::map<std::string, CursorData> resources;  // by lower-case name
    std::map<HCURSOR, CursorData> loaded;
    std::map<std::string, HCURSOR> by_name;  // lower-case name to handle
    // Starts at 1 because handle 0 stands for no loaded cursor.
    HCURSOR next_handle = 1;
    HCURSOR current = 0;
};

Cursors& TheCursors() {
    static Cursors cursors;
    return cursors;
}

bool ValidGrid(const CursorTemplate& c) {
    if (c.width <= 0 || c.height <= 0 || c.width > kMaxCursorSize || c.height > kMaxCursorSize) {
        return false;
    }
    // The height is known to be positive here, so the cast cannot wrap.
    if (c.rows.size() != std::size_t(c.height))
        return false;
    if (c.hot_spot.x < 0 || c.hot_spot.y < 0 || c.hot_spot.x >= c.width ||
        c.hot_spot.y >= c.height) {
        return false;
    }
    return std::all_of(c.rows.begin(), c.rows.end(), [&](std::string_view row) {
        return row.size() == std::size_t(c.width) &&
               row.find_first_not_of("#o.~") == std::string_view::npos;
    });
}

void TellHosts() {
    for (HWND hwnd : AllWindows()) {
        if (WindowEntry* e = FindWindow(hwnd); e && e->host)
            e->host->CursorChanged();
    }
}

}  // namespace

// The pointer stays good while further cursors are loaded, as map entries do not move;
// ResetCursors ends it.
const CursorData* FindCursor(HCURSOR cursor) {
    const auto& loaded = TheCursors().loaded;
    const auto it = loaded.find(cursor);
    return it == loaded.end() ? nullptr : &it->second;
}

// The handle counter is not reset, so a handle from before matches nothing afterwards instead of
// naming a newer cursor.
void ResetCursors() {
    Cursors& c = TheCursors();
    c.resources.clear();
    c.loaded.clear();
    c.by_name.clear();
    c.current = 0;
}

}  // namespace detail

bool RegisterCursorResource(std::string_view name, const CursorTemplate& cursor) {
    if (name.empty() || name == IDC_ARROW || name == IDC_WAIT || !detail::ValidGrid(cursor)) {
        return false;
    }
    detail::CursorData data{std::string(name), detail::CursorKind::Grid, cursor.width,
                            cursor.height,     cursor.hot_spot,          {}};
    // The template only views its rows, so the text is copied to outlive the caller's.
    for (std::string_view row : cursor.rows)
        data.rows.emplace_back(row);
    // emplace leaves an existing entry alone, so a taken name yields false and keeps its first
    // grid.
    return detail::TheCursors().resources.emplace(LowerCase(name), std::move(data)).second;
}

HCURSOR LoadCursor(std::string_view name) {
    detail::Cursors& c = detail::TheCursors();
    const std::string key = LowerCase(name);
    if (const auto it = c.by_name.find(key); it != c.by_name.end())
        return it->second;
    detail::CursorData data;
    if (name == IDC_ARROW) {
        data = {std::string(name), detail::CursorKind::Arrow, 0, 0, {}, {}};
    } else if (name == IDC_WAIT) {
        data = {std::string(name), detail::CursorKind::Hourglass, 0, 0, {}, {}};
    } else if (const auto it = c.resources.find(key); it != c.resources.end()) {
        data = it->second;
    } else {
        // A failed name is not remembered, so it can still be loaded once registered.
        return 0;
    }
    const HCURSOR handle = c.next_handle++;
    c.loaded.emplace(handle, std::move(data));
    c.by_name.emplace(key, handle);
    return handle;
}

HCURSOR SetCursor(HCURSOR cursor) {
    detail::Cursors& c = detail::TheCursors();
    const HCURSOR previous = c.current;
    // An unknown handle changes nothing.
    if (cursor != 0 && !detail::FindCursor(cursor))
        return previous;
    if (cursor == previous)
        return previous;
    // Stored before the hosts are told, so one that asks for the current cursor gets the new one.
    c.current = cursor;
    detail::TellHosts();
    return previous;
}

HCURSOR GetCursor() {
    return detail::TheCursors().current;
}

std::string CursorName(HCURSOR cursor) {
    const detail::CursorData* data = detail::FindCursor(cursor);
    return data ? data->name : std::string();
}

}  // namespace platform
