/*
 * Creates, destroys, shows, moves and focuses windows and answers questions about them, working on
 * entries that FindWindow looks up in one shared table. CreateWindow fills an entry, gives it a
 * picture and puts it in the table before a host is made or a message sent; DestroyWindow takes it
 * down again, children first. Sending a message runs a window procedure, which may destroy the
 * very window being worked on, so entry pointers are looked up again afterwards. A window with a
 * host passes its changes to it, while a child without one shows through its parent's picture.
 */
#include "platform/window.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/heaptrim.h"
#include "platform/menu.h"
#include "platform/menutable.h"
#include "platform/names.h"
#include "platform/queue.h"
#include "platform/windowtable.h"
#include "platform/xlibrecords.h"

namespace platform {

using detail::FindWindow;
using detail::WindowEntry;

// Names are keyed in lower case and emplace leaves an existing entry alone, so registering
// "Button" after "BUTTON" returns false and the first class stays.
bool RegisterClass(const WindowClass& window_class) {
    if (window_class.name.empty() || !window_class.procedure)
        return false;
    auto& classes = detail::TheTables().classes;
    return classes.emplace(LowerCase(window_class.name), window_class).second;
}

bool IsClassRegistered(std::string_view name) {
    return detail::TheTables().classes.contains(LowerCase(name));
}

HWND CreateWindow(std::string_view class_name, std::string_view caption, UINT style, int x, int y,
                  int width, int height, HWND parent, int id, void* create_param) {
    EnsureApplication();
    detail::Tables& t = detail::TheTables();
    const auto cls = t.classes.find(LowerCase(class_name));
    if (cls == t.classes.end())
        return 0;
    const bool child = (style & WS_CHILD) != 0;
    // A child needs a live parent. A top-level window may pass 0, but a nonzero owner must name a
    // window too.
    if (child ? !FindWindow(parent) : (parent && !FindWindow(parent)))
        return 0;
    // The default in x replaces y as well, whatever was passed there. CW_USEDEFAULT is INT_MIN, so
    // it must be gone before the rectangle is computed.
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT) {
        const Size size = child ? Size{} : detail::DefaultWindowSize();
        width = size.width;
        height = size.height;
    }

    const HWND hwnd = t.next_handle++;
    auto entry = std::make_unique<WindowEntry>();
    WindowEntry& e = *entry;
    e.handle = hwnd;
    e.window_class = cls->second;
    e.caption = caption;
    // The shown and disabled states live in fields of their own. GetWindowStyle adds WS_VISIBLE
    // back from its field, and the window counts as hidden until ShowWindow runs at the end.
    e.style = style & ~(WS_VISIBLE | WS_DISABLED);
    e.disabled = (style & WS_DISABLED) != 0;
    e.parent = parent;
    e.id = id;
    // Negative sizes count as zero: x 10 with width -5 gives left and right both 10.
    e.rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
    // The bars are set before the client size is taken, because FrameInsetsOf makes room for those
    // of a top-level window.
    e.hbar = {(style & WS_HSCROLL) != 0, 0, (style & WS_HSCROLL) ? 100 : 0, 0};
    e.vbar = {(style & WS_VSCROLL) != 0, 0, (style & WS_VSCROLL) ? 100 : 0, 0};
    const Size client = detail::ClientSizeOf(e);
    e.surface = std::make_shared<Surface>(client.width, client.height, detail::FillColour(e));
    t.windows.emplace(hwnd, std::move(entry));
    if (child)
        FindWindow(parent)->children.push_back(hwnd);
    // The entry is already in the table here, since a maker receives only the handle. A child
    // whose class has no maker gets no host and is composed into its parent's picture.
    if (const detail::HostMaker maker = detail::FindHostMaker(class_name)) {
        FindWindow(hwnd)->host = maker(hwnd);
    } else if (!child) {
        FindWindow(hwnd)->host = detail::CreateFrameHost(hwnd);
    }

    CreateStruct cs{create_param, parent,    id, style, Rect{x, y, x + width, y + height},
                    caption,      class_name};
    // A refused window is already in the table and in its parent's list, so it goes through
    // DestroyWindow and still gets WM_DESTROY.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    // The procedure may have destroyed the window while handling WM_CREATE.
    WindowEntry* made = FindWindow(hwnd);
    if (!made)
        return 0;
    // The size comes from the surface and not from the arguments, as the procedure may have
    // resized the window in WM_CREATE.
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MakeLong(made->surface->width(), made->surface->height()));
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : 0;
}

bool DestroyWindow(HWND hwnd) {
    WindowEntry* e = FindWindow(hwnd);
    if (!e || e->destroying)
        return false;
    // Makes a second call for this window return false, for example one from its own WM_DESTROY
    // handler.
    e->destroying = true;
    detail::Tables& tables = detail::TheTables();
    // A top-level window that goes with the focus in it hands the focus to its owner, as the
    // desktop activates the owner of a closed window.
    const HWND owner = e->IsChild() ? 0 : e->parent;
    // Must be worked out before the children go: destroying the child that has the focus sets the
    // focus to 0.
    const bool had_focus = owner && tables.focus && detail::TopLevelOf(tables.focus) == hwnd;
    // An owned window shown on the screen took the keys there when it was shown (the Print
    // Map dialog too, which takes no focus of its own); it hands them on when it goes.
    const bool was_shown = owner && e->host && e->visible;
    if (e->host)
        e->host->Hide();
    // A copy, because each child destroyed erases itself from the parent's own list.
    const std::vector<HWND> children = e->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        DestroyWindow(*it);
    SendMessage(hwnd, WM_DESTROY);

    e = FindWindow(hwnd);
    detail::Tables& t = detail::TheTables();
    if (t.focus == hwnd)
        t.focus = 0;
    // Done while the entry still has its rectangle and its place in the parent's list.
    detail::InvalidateUnderChild(*e);
    // Copied out because the entry is freed below and the last steps still need both.
    const HWND parent = e->parent;
    const bool child = e->IsChild();
    if (WindowEntry* p = FindWindow(parent))
        std::erase(p->children, hwnd);
    const HMENU menu = e->menu;
    e->menu = 0;
    if (menu) {
        detail::ForgetMenuWindow(menu);
        DestroyMenu(menu);
    }
    detail::DropMessagesFor(hwnd);
    auto node = t.windows.extract(hwnd);  // the host goes last, after the table forgot it
    node.mapped().reset();
    if (child)
        detail::NotifyPictureChanged(parent);
    // The owner gets nothing while it is disabled, so a modal dialog has to enable its owner
    // before it is destroyed. If the focus is already in some other window it stays there, and
    // only the keys are handed on.
    if ((had_focus || was_shown) && owner && IsWindowEnabled(owner) && IsWindowVisible(owner)) {
        if (t.focus == 0)
            SetFocus(owner);
        detail::GiveKeysToFocusWindow();
    }
    // Skipped for children, so taking down a dialog full of controls does this once, at the end.
    if (!child) {
        detail::ReleaseXlibRecords();
        detail::ReturnFreeHeapPages();
    }
    return true;
}

bool IsWindow(HWND hwnd) {
    return FindWindow(hwnd) != nullptr;
}

HWND GetParent(HWND hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    return e ? e->parent : 0;
}

// Looks at direct children only, in order of creation, so of two with the same identifier the
// earlier one is returned.
HWND GetDlgItem(HWND parent, int id) {
    const WindowEntry* p = FindWindow(parent);
    if (!p)
        return 0;
    for (HWND child : p->children) {
        if (FindWindow(child)->id == id)
            return child;
    }
    return 0;
}

int GetWindowId(HWND hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    return e ? e->id : 0;
}

UINT GetWindowStyle(HWND hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    return e ? (e->style | (e->visible ? WS_VISIBLE : 0)) : 0;
}

std::string GetClassName(HWND hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    return e ? e->window_class.name : std::string();
}

bool ShowWindow(HWND hwnd, int show_command) {
    WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return false;
    const bool was_visible = e->visible;
    if (show_command == SW_HIDE) {
        if (!was_visible)
            return false;
        // Comes before the visible flag is cleared, while the entry still describes a shown
        // window.
        detail::InvalidateUnderChild(*e);
        e->visible = false;
        if (e->host)
            e->host->Hide();
        SendMessage(hwnd, WM_SHOWWINDOW, 0);
        detail::NotifyPictureChanged(hwnd);
        return true;
    }
    // SW_SHOW and SW_SHOWNOACTIVATE keep the window as it was: maximized, minimized or normal.
    if (show_command == SW_SHOWMAXIMIZED) {
        e->maximized = true;
        e->minimized = false;
    } else if (show_command == SW_SHOWMINIMIZED || show_command == SW_MINIMIZE) {
        // Leaves the maximized flag alone, so a window minimized from the maximized state is still
        // recorded as maximized; restoring clears both.
        e->minimized = true;
    } else if (show_command == SW_SHOWNORMAL || show_command == SW_RESTORE) {
        e->maximized = e->minimized = false;
    }
    // Only a change from hidden to shown invalidates the client area and sends WM_SHOWWINDOW; the
    // host gets the show command either way.
    if (!was_visible) {
        e->visible = true;
        detail::AddInvalid(*e, {0, 0, e->surface->width(), e->surface->height()}, true);
        SendMessage(hwnd, WM_SHOWWINDOW, 1);
    }
    if ((e = FindWindow(hwnd)) == nullptr)
        return was_visible;
    if (e->host)
        e->host->Show(show_command);
    // A shown top-level window takes the focus only when no window has it.
    if (!e->IsChild() && detail::TheTables().focus == 0 && show_command != SW_SHOWNOACTIVATE) {
        SetFocus(hwnd);
    }
    detail::NotifyPictureChanged(hwnd);
    return was_visible;
}

// Climbs through parents and stops at the first top-level window, so a hidden owner does not make
// its dialog count as hidden.
bool IsWindowVisible(HWND hwnd) {
    for (const WindowEntry* e = FindWindow(hwnd); e;
         e = e->IsChild() ? FindWindow(e->parent) : nullptr) {
        if (!e->visible)
            return false;
        if (!e->IsChild())
            return true;
    }
    return false;
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
    WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return false;
    // Must come before the rectangle changes, since it is the old place that gets uncovered.
    if (repaint)
        detail::InvalidateUnderChild(*e);
    e->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
    detail::UpdateClientSize(hwnd);
    // UpdateClientSize sends WM_SIZE when the size changed, and its handler may destroy the
    // window.
    if ((e = FindWindow(hwnd)) == nullptr)
        return true;
    if (repaint)
        InvalidateRect(hwnd);
    // The old place shows again too: a moved child is redrawn with its whole parent.
    detail::NotifyPictureChanged(e->IsChild() ? e->parent : hwnd);
    return true;
}

Rect GetClientRect(HWND hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    return e ? Rect{0, 0, e->surface->width(), e->surface->height()} : Rect{};
}

Rect GetWindowRect(HWND hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    return e ? e->rect : Rect{};
}

// Adds the client origin of each child on the way up. Without borders, point (1, 1) in a child at
// (5, 6) inside a panel at (10, 20) becomes (6, 7) and then (16, 27).
Point ClientToTopLevel(HWND hwnd, Point p) {
    for (const WindowEntry* e = FindWindow(hwnd); e && e->IsChild(); e = FindWindow(e->parent)) {
        const Rect client = detail::ChildClientRect(*e);
        p.x += client.left;
        p.y += client.top;
    }
    return p;
}

Point ClientToScreen(HWND hwnd, Point p) {
    const Point q = ClientToTopLevel(hwnd, p);
    const WindowEntry* top = FindWindow(detail::TopLevelOf(hwnd));
    if (!top)
        return p;
    const detail::FrameInsets f = detail::FrameInsetsOf(*top);
    return {q.x + top->rect.left + f.left, q.y + top->rect.top + f.top};
}

// The mapping to the screen is a pure shift, so subtracting the mapped origin undoes it: with the
// origin at (110, 150), screen point (115, 160) is client point (5, 10).
Point ScreenToClient(HWND hwnd, Point p) {
    const Point origin = ClientToScreen(hwnd, {0, 0});
    return {p.x - origin.x, p.y - origin.y};
}

bool EnableWindow(HWND hwnd, bool enable) {
    WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return false;
    const bool was_disabled = e->disabled;
    e->disabled = !enable;
    // The two flags have opposite senses, so equal values mean a real change: a disabled window
    // (true) being enabled (true).
    if (e->host && was_disabled == enable)
        e->host->EnabledChanged(enable);
    return was_disabled;
}

bool IsWindowEnabled(HWND hwnd) {
    for (const WindowEntry* e = FindWindow(hwnd); e;
         e = e->IsChild() ? FindWindow(e->parent) : nullptr) {
        if (e->disabled)
            return false;
    }
    // Reached when nothing on the way up was disabled, and also for a handle that names no window,
    // which must give false.
    return IsWindow(hwnd);
}

bool SetWindowText(HWND hwnd, std::string_view text) {
    WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return false;
    e->caption = text;
    if (e->host)
        e->host->CaptionChanged(text);
    detail::NotifyPictureChanged(hwnd);
    return true;
}

std::string GetWindowText(HWND hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    return e ? e->caption : std::string();
}

HWND SetFocus(HWND hwnd) {
    detail::Tables& t = detail::TheTables();
    const HWND previous = t.focus;
    if (hwnd && !IsWindow(hwnd))
        return previous;
    if (hwnd == previous)
        return previous;
    // Set before any message goes out, so GetFocus in the WM_KILLFOCUS handler already returns the
    // new window.
    t.focus = hwnd;
    if (IsWindow(previous))
        SendMessage(previous, WM_KILLFOCUS, hwnd);
    if (WindowEntry* e = FindWindow(hwnd); e && e->host)
        e->host->TakeFocus();
    if (hwnd)
        SendMessage(hwnd, WM_SETFOCUS, previous);
    return previous;
}

HWND GetFocus() {
    return detail::TheTables().focus;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_PAINT:
            ValidateRect(hwnd);
            return 0;
        case WM_SETCURSOR: {
            const WindowEntry* e = FindWindow(hwnd);
            if (!e)
                return 0;
            // The parent is asked first, and a nonzero answer ends the matter. The parameters go
            // up unchanged, so wParam still names the window under the pointer and a parent with
            // default handling does not set its own cursor.
            if (e->IsChild() && SendMessage(e->parent, WM_SETCURSOR, wParam, lParam))
                return 1;
            // Only the window under the pointer sets its own class cursor.
            if (wParam != hwnd || LoWord(lParam) != HTCLIENT || !e->window_class.cursor)
                return 0;
            SetCursor(e->window_class.cursor);
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace platform
