#include "platform/window.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/menutable.h"
#include "platform/queue.h"
#include "platform/scrollbar.h"
#include "platform/uncovertable.h"
#include "platform/windowtable.h"

namespace platform {
namespace detail {
namespace {

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct Tables {
    std::map<std::string, WindowClass> classes;    // by lower-case name
    std::map<std::string, HostMaker> host_makers;  // by lower-case class name; kept on reset
    std::map<HWND, std::unique_ptr<WindowEntry>> windows;
    HWND next_handle = 1;
    HWND focus = 0;

    // Windows still here when the process ends outlive Qt's own globals: their widgets are
    // left to the end of the process instead of being torn down after Qt is gone. The program
    // destroys them properly with DestroyRemainingWindows.
    ~Tables() {
        for (auto& [handle, entry] : windows) {
            [[maybe_unused]] WindowHost* left = entry->host.release();
        }
    }
};

Tables& TheTables() {
    static Tables tables;
    return tables;
}

Rect Intersect(Rect a, Rect b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

Rect Union(Rect a, Rect b) {
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// What is left of `area` once `cut` is taken away, as a bounding rectangle: exact when the cut
// spans a whole edge of the area, else the area stays as it was.
Rect Subtract(Rect area, Rect cut) {
    const Rect c = Intersect(area, cut);
    if (c.IsEmpty())
        return area;
    if (c == area)
        return {};
    if (c.left == area.left && c.right == area.right) {
        if (c.top == area.top)
            return {area.left, c.bottom, area.right, area.bottom};
        if (c.bottom == area.bottom)
            return {area.left, area.top, area.right, c.top};
    }
    if (c.top == area.top && c.bottom == area.bottom) {
        if (c.left == area.left)
            return {c.right, area.top, area.right, area.bottom};
        if (c.right == area.right)
            return {area.left, area.top, c.left, area.bottom};
    }
    return area;
}

Size ClientSizeOf(const WindowEntry& e) {
    int width = e.rect.Width();
    int height = e.rect.Height();
    if (e.IsChild()) {
        if (e.HasCaption()) {
            height -= GetSystemMetrics(SM_CYCAPTION);
        } else if (e.style & WS_BORDER) {
            width -= 2 * GetSystemMetrics(SM_CXBORDER);
            height -= 2 * GetSystemMetrics(SM_CYBORDER);
        }
    } else {
        const FrameInsets f = FrameInsetsOf(e);
        width -= f.left + f.right;
        height -= f.top + f.bottom;
    }
    return {std::max(0, width), std::max(0, height)};
}

Rgb FillColour(const WindowEntry& e) {
    return e.window_class.background ? GetSysColor(*e.window_class.background) : Rgb{255, 255, 255};
}

void AddInvalid(WindowEntry& e, Rect rect, bool erase) {
    const Rect r = Intersect(rect, Rect{0, 0, e.surface->width(), e.surface->height()});
    if (r.IsEmpty())
        return;
    e.invalid = Union(e.invalid, r);
    e.erase_pending = e.erase_pending || erase;
}

// The part of the parent a child covered, to be repainted once the child is gone.
void InvalidateUnderChild(const WindowEntry& child) {
    if (!child.IsChild() || !child.visible)
        return;
    if (WindowEntry* parent = FindWindow(child.parent))
        AddInvalid(*parent, child.rect, true);
    InvalidateSiblingsUnder(child);
}

}  // namespace

void SetHostMaker(std::string_view class_name, HostMaker maker) {
    if (maker) {
        TheTables().host_makers[Lowered(class_name)] = maker;
    } else {
        TheTables().host_makers.erase(Lowered(class_name));
    }
}

HostMaker FindHostMaker(std::string_view class_name) {
    const auto& makers = TheTables().host_makers;
    const auto it = makers.find(Lowered(class_name));
    return it == makers.end() ? nullptr : it->second;
}

WindowEntry* FindWindow(HWND hwnd) {
    auto& windows = TheTables().windows;
    const auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

std::vector<HWND> AllWindows() {
    std::vector<HWND> out;
    for (const auto& [handle, entry] : TheTables().windows)
        out.push_back(handle);
    return out;
}

HWND TopLevelOf(HWND hwnd) {
    WindowEntry* e = FindWindow(hwnd);
    while (e && e->IsChild())
        e = FindWindow(e->parent);
    return e ? e->handle : 0;
}

Rect ChildClientRect(const WindowEntry& child) {
    Rect r = child.rect;
    if (child.HasCaption()) {
        r.top += GetSystemMetrics(SM_CYCAPTION);
    } else if (child.style & WS_BORDER) {
        r.left += GetSystemMetrics(SM_CXBORDER);
        r.top += GetSystemMetrics(SM_CYBORDER);
    }
    r.right = r.left + child.surface->width();
    r.bottom = r.top + child.surface->height();
    return r;
}

FrameInsets FrameInsetsOf(const WindowEntry& e) {
    FrameInsets f;
    if (e.style & WS_THICKFRAME) {
        f.border = GetSystemMetrics(SM_CXFRAME);
    } else if (e.style & (WS_BORDER | WS_DLGFRAME)) {
        f.border = GetSystemMetrics(SM_CXBORDER);
    }
    f.caption = e.HasCaption() ? GetSystemMetrics(SM_CYCAPTION) : 0;
    f.menu = e.menu ? GetSystemMetrics(SM_CYMENU) : 0;
    f.vscroll = e.vbar.Shown() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    f.hscroll = e.hbar.Shown() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    f.left = f.border;
    f.right = f.border + f.vscroll;
    f.top = f.caption + f.border + f.menu;
    f.bottom = f.border + f.hscroll;
    return f;
}

void UpdateClientSize(HWND hwnd) {
    WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return;
    const Size old_size = e->surface->size();
    const Size size = ClientSizeOf(*e);
    if (e->host)
        e->host->GeometryChanged();
    if (size == old_size)
        return;
    e->surface->Resize(size.width, size.height, FillColour(*e));
    const bool redraw_all =
        ((e->window_class.style & CS_HREDRAW) && size.width != old_size.width) ||
        ((e->window_class.style & CS_VREDRAW) && size.height != old_size.height);
    if (redraw_all) {
        AddInvalid(*e, {0, 0, size.width, size.height}, true);
    } else {
        AddInvalid(*e, {old_size.width, 0, size.width, size.height}, true);
        AddInvalid(*e, {0, old_size.height, size.width, size.height}, true);
        e->invalid = Intersect(e->invalid, {0, 0, size.width, size.height});
    }
    const WPARAM kind = e->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(hwnd, WM_SIZE, kind, MakeLong(size.width, size.height));
    NotifyPictureChanged(hwnd);
}

void ReportFrameResized(HWND hwnd, Size frame_size) {
    PostMessage(hwnd, kFrameResizedMessage, 0, MakeLong(frame_size.width, frame_size.height));
}

void ReportFrameMoved(HWND hwnd, Point frame_position) {
    PostMessage(hwnd, kFrameMovedMessage, 0, MakeLong(frame_position.x, frame_position.y));
}

bool HandleLayerMessage(const MSG& msg) {
    if (msg.message == kCaptionDragMessage) {
        const Rect r = GetWindowRect(msg.hwnd);
        const Point p = PointFromParam(msg.lParam);
        MoveWindow(msg.hwnd, p.x, p.y, r.Width(), r.Height(), true);
        return true;
    }
    if (msg.message != kFrameResizedMessage && msg.message != kFrameMovedMessage)
        return false;
    WindowEntry* e = FindWindow(msg.hwnd);
    if (!e || e->IsChild())
        return true;
    const FrameInsets f = FrameInsetsOf(*e);
    if (msg.message == kFrameResizedMessage) {
        e->rect.right = e->rect.left + LoWord(msg.lParam) + 2 * f.border;
        e->rect.bottom = e->rect.top + HiWord(msg.lParam) + f.caption + 2 * f.border;
        UpdateClientSize(msg.hwnd);
    } else {
        const Point p = PointFromParam(msg.lParam);
        const int dx = p.x - f.border - e->rect.left;
        const int dy = p.y - f.caption - f.border - e->rect.top;
        e->rect = {e->rect.left + dx, e->rect.top + dy, e->rect.right + dx, e->rect.bottom + dy};
    }
    return true;
}

void NotifyPictureChanged(HWND hwnd) {
    // The nearest window with a host of its own shows this one.
    WindowEntry* e = FindWindow(hwnd);
    while (e && !e->host && e->IsChild())
        e = FindWindow(e->parent);
    if (e && e->host)
        e->host->PictureChanged();
}

void EraseBackground(WindowEntry& e, Rect rect) {
    if (!e.window_class.background)
        return;
    const std::uint32_t pixel = PackPixel(GetSysColor(*e.window_class.background));
    const Rect r = Intersect(rect, Rect{0, 0, e.surface->width(), e.surface->height()});
    for (int y = r.top; y < r.bottom; ++y) {
        auto row = e.surface->Row(y);
        std::fill(row.begin() + r.left, row.begin() + r.right, pixel);
    }
}

void ResetWindows() {
    DestroyRemainingWindows();
    Tables& t = TheTables();
    t.classes.clear();
    t.focus = 0;
    ClearQueue();
}

}  // namespace detail

void DestroyRemainingWindows() {
    detail::Tables& t = detail::TheTables();
    while (!t.windows.empty()) {
        // Top-level windows first; each takes its children with it.
        HWND victim = t.windows.begin()->first;
        for (const auto& [handle, entry] : t.windows) {
            if (!entry->IsChild()) {
                victim = handle;
                break;
            }
        }
        if (!DestroyWindow(victim))
            t.windows.erase(victim);
    }
}

using detail::FindWindow;
using detail::WindowEntry;

bool RegisterClass(const WindowClass& window_class) {
    if (window_class.name.empty() || !window_class.procedure)
        return false;
    auto& classes = detail::TheTables().classes;
    return classes.emplace(detail::Lowered(window_class.name), window_class).second;
}

bool IsClassRegistered(std::string_view name) {
    return detail::TheTables().classes.contains(detail::Lowered(name));
}

HWND CreateWindow(std::string_view class_name, std::string_view caption, UINT style, int x, int y,
                  int width, int height, HWND parent, int id, void* create_param) {
    EnsureApplication();
    detail::Tables& t = detail::TheTables();
    const auto cls = t.classes.find(detail::Lowered(class_name));
    if (cls == t.classes.end())
        return 0;
    const bool child = (style & WS_CHILD) != 0;
    if (child ? !FindWindow(parent) : (parent && !FindWindow(parent)))
        return 0;
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
        height = child ? 0 : GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    }

    const HWND hwnd = t.next_handle++;
    auto entry = std::make_unique<WindowEntry>();
    WindowEntry& e = *entry;
    e.handle = hwnd;
    e.window_class = cls->second;
    e.caption = caption;
    e.style = style & ~(WS_VISIBLE | WS_DISABLED);
    e.disabled = (style & WS_DISABLED) != 0;
    e.parent = parent;
    e.id = id;
    e.rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
    e.hbar = {(style & WS_HSCROLL) != 0, 0, (style & WS_HSCROLL) ? 100 : 0, 0};
    e.vbar = {(style & WS_VSCROLL) != 0, 0, (style & WS_VSCROLL) ? 100 : 0, 0};
    const Size client = detail::ClientSizeOf(e);
    e.surface = std::make_shared<Surface>(client.width, client.height, detail::FillColour(e));
    t.windows.emplace(hwnd, std::move(entry));
    if (child)
        FindWindow(parent)->children.push_back(hwnd);
    if (const detail::HostMaker maker = detail::FindHostMaker(class_name)) {
        FindWindow(hwnd)->host = maker(hwnd);
    } else if (!child) {
        FindWindow(hwnd)->host = detail::CreateFrameHost(hwnd);
    }

    CreateStruct cs{create_param, parent,    id, style, Rect{x, y, x + width, y + height},
                    caption,      class_name};
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    WindowEntry* made = FindWindow(hwnd);
    if (!made)
        return 0;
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
    e->destroying = true;
    if (e->host)
        e->host->Hide();
    const std::vector<HWND> children = e->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        DestroyWindow(*it);
    SendMessage(hwnd, WM_DESTROY);

    e = FindWindow(hwnd);
    detail::Tables& t = detail::TheTables();
    if (t.focus == hwnd)
        t.focus = 0;
    detail::InvalidateUnderChild(*e);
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
    return true;
}

bool IsWindow(HWND hwnd) {
    return FindWindow(hwnd) != nullptr;
}

HWND GetParent(HWND hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    return e ? e->parent : 0;
}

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
        detail::InvalidateUnderChild(*e);
        e->visible = false;
        if (e->host)
            e->host->Hide();
        SendMessage(hwnd, WM_SHOWWINDOW, 0);
        detail::NotifyPictureChanged(hwnd);
        return true;
    }
    e->maximized = show_command == SW_SHOWMAXIMIZED;
    e->minimized = show_command == SW_SHOWMINIMIZED || show_command == SW_MINIMIZE;
    if (!was_visible) {
        e->visible = true;
        detail::AddInvalid(*e, {0, 0, e->surface->width(), e->surface->height()}, true);
        SendMessage(hwnd, WM_SHOWWINDOW, 1);
    }
    if ((e = FindWindow(hwnd)) == nullptr)
        return was_visible;
    if (e->host)
        e->host->Show(show_command);
    if (!e->IsChild() && detail::TheTables().focus == 0 && show_command != SW_SHOWNOACTIVATE) {
        SetFocus(hwnd);
    }
    detail::NotifyPictureChanged(hwnd);
    return was_visible;
}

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
    if (repaint)
        detail::InvalidateUnderChild(*e);
    e->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
    detail::UpdateClientSize(hwnd);
    if ((e = FindWindow(hwnd)) == nullptr)
        return true;
    if (repaint)
        InvalidateRect(hwnd);
    detail::NotifyPictureChanged(hwnd);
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
    t.focus = hwnd;
    if (IsWindow(previous))
        SendMessage(previous, WM_KILLFOCUS, hwnd);
    if (hwnd)
        SendMessage(hwnd, WM_SETFOCUS, previous);
    return previous;
}

HWND GetFocus() {
    return detail::TheTables().focus;
}

void InvalidateRect(HWND hwnd, std::optional<Rect> rect, bool erase) {
    WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return;
    detail::AddInvalid(*e, rect.value_or(GetClientRect(hwnd)), erase);
}

void ValidateRect(HWND hwnd, std::optional<Rect> rect) {
    WindowEntry* e = FindWindow(hwnd);
    if (!e || e->invalid.IsEmpty())
        return;
    const Rect cut = rect.value_or(GetClientRect(hwnd));
    if (e->erase_pending) {
        detail::EraseBackground(*e, detail::Intersect(cut, e->invalid));
        detail::NotifyPictureChanged(hwnd);
    }
    e->invalid = detail::Subtract(e->invalid, cut);
    if (e->invalid.IsEmpty())
        e->erase_pending = false;
}

Rect GetUpdateRect(HWND hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    return e ? e->invalid : Rect{};
}

void UpdateWindow(HWND hwnd) {
    if (!IsWindowVisible(hwnd) || GetUpdateRect(hwnd).IsEmpty())
        return;
    SendMessage(hwnd, WM_PAINT);
}

void ScrollWindow(HWND hwnd, int dx, int dy) {
    WindowEntry* e = FindWindow(hwnd);
    if (!e || (dx == 0 && dy == 0))
        return;
    Surface& s = *e->surface;
    const int w = s.width();
    const int h = s.height();
    if (std::abs(dx) < w && std::abs(dy) < h) {
        const std::vector<std::uint32_t> old(s.Pixels().begin(), s.Pixels().end());
        for (int y = std::max(0, dy); y < std::min(h, h + dy); ++y) {
            auto row = s.Row(y);
            const std::size_t from = std::size_t(y - dy) * std::size_t(w);
            for (int x = std::max(0, dx); x < std::min(w, w + dx); ++x) {
                row[std::size_t(x)] = old[from + std::size_t(x - dx)];
            }
        }
    }
    for (DrawnText& text : s.TextLog()) {
        text.at.x += dx;
        text.at.y += dy;
    }
    if (!e->invalid.IsEmpty()) {
        e->invalid = detail::Intersect({e->invalid.left + dx, e->invalid.top + dy,
                                        e->invalid.right + dx, e->invalid.bottom + dy},
                                       {0, 0, w, h});
    }
    const Rect strip_x = dx > 0 ? Rect{0, 0, dx, h} : Rect{w + dx, 0, w, h};
    const Rect strip_y = dy > 0 ? Rect{0, 0, w, dy} : Rect{0, h + dy, w, h};
    if (dx != 0)
        detail::AddInvalid(*e, strip_x, true);
    if (dy != 0)
        detail::AddInvalid(*e, strip_y, true);
    detail::NotifyPictureChanged(hwnd);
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
