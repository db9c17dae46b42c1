/*
 * Holds the shared window table and does the geometry, resizing and screen updates that rest on
 * it. Sizes run from the outer rectangle through the frame insets to the client size, and the
 * surface is kept at that client size. What a host reports about its frame is posted as a message
 * and applied later by HandleLayerMessage. Changes to a picture travel the other way: the area is
 * carried up through the parents to the nearest window with a host, which is told to show it.
 */
#include "platform/windowtable.h"

#include <algorithm>
#include <vector>

#include "platform/names.h"
#include "platform/queue.h"
#include "platform/syscolor.h"

namespace platform::detail {

// Built on the first call, so it can be used at any point of start-up, before main included.
Tables& TheTables() {
    static Tables tables;
    return tables;
}

// A child gives up either its caption strip or its border, a top-level window its whole frame.
// With a one-pixel border, a 100 by 30 child keeps 98 by 28. ChildClientRect places the client
// area by the same cases, so the two must change together.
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

// White stands in when the class has no background, so that new surface pixels still get a defined
// colour.
Rgb FillColour(const WindowEntry& e) {
    return e.window_class.background ? GetSysColor(*e.window_class.background) : Rgb{255, 255, 255};
}

void SetHostMaker(std::string_view class_name, HostMaker maker) {
    if (maker) {
        TheTables().host_makers[LowerCase(class_name)] = maker;
    } else {
        TheTables().host_makers.erase(LowerCase(class_name));
    }
}

HostMaker FindHostMaker(std::string_view class_name) {
    const auto& makers = TheTables().host_makers;
    const auto it = makers.find(LowerCase(class_name));
    return it == makers.end() ? nullptr : it->second;
}

// The table holds entries through owning pointers, so the result stays good while other windows
// are added, but not after this window is destroyed. Look it up again after sending a message.
WindowEntry* FindWindow(HWND hwnd) {
    auto& windows = TheTables().windows;
    const auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

// A list of handles taken now, which a caller can walk while windows come and go; a handle in it
// may have died by the time it is reached.
std::vector<HWND> AllWindows() {
    std::vector<HWND> out;
    for (const auto& [handle, entry] : TheTables().windows)
        out.push_back(handle);
    return out;
}

// Follows parents of children only, so the owner of a dialog is not reached. Gives 0 when the
// handle or a parent on the way names no window.
HWND TopLevelOf(HWND hwnd) {
    WindowEntry* e = FindWindow(hwnd);
    while (e && e->IsChild())
        e = FindWindow(e->parent);
    return e ? e->handle : 0;
}

// Leaves the focus window as it is and sends it no message; only the host of its top-level window
// is asked to take the keys.
void GiveKeysToFocusWindow() {
    const HWND top = TopLevelOf(TheTables().focus);
    WindowEntry* e = FindWindow(top);
    if (e && e->host && !e->destroying && IsWindowVisible(top))
        e->host->TakeFocus();
}

Rect ChildClientRect(const WindowEntry& child) {
    Rect r = child.rect;
    if (child.HasCaption()) {
        r.top += GetSystemMetrics(SM_CYCAPTION);
    } else if (child.style & WS_BORDER) {
        r.left += GetSystemMetrics(SM_CXBORDER);
        r.top += GetSystemMetrics(SM_CYBORDER);
    }
    // The size comes from the surface, so the result matches the picture even where the outer
    // rectangle is smaller than its own border.
    r.right = r.left + child.surface->width();
    r.bottom = r.top + child.surface->height();
    return r;
}

FrameInsets FrameInsetsOf(const WindowEntry& e) {
    FrameInsets f;
    // A sizing border wins over a plain one when both styles are set.
    if (e.style & WS_THICKFRAME) {
        f.border = GetSystemMetrics(SM_CXFRAME);
    } else if (e.style & (WS_BORDER | WS_DLGFRAME)) {
        f.border = GetSystemMetrics(SM_CXBORDER);
    }
    f.caption = e.HasCaption() ? GetSystemMetrics(SM_CYCAPTION) : 0;
    f.menu = e.menu ? GetSystemMetrics(SM_CYMENU) : 0;
    f.vscroll = e.vbar.Shown() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    f.hscroll = e.hbar.Shown() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    // With a border of 4, a caption of 20, a menu of 18 and a vertical bar of 16, the insets are
    // left 4, right 20 and top 42.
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
    // Told before the sizes are compared, because a plain move changes the rectangle and leaves
    // the client size alone.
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
        // Only the strips gained need painting. Growing from 100 by 80 to 120 by 90 invalidates
        // (100, 0) to (120, 90) and (0, 80) to (120, 90).
        AddInvalid(*e, {old_size.width, 0, size.width, size.height}, true);
        AddInvalid(*e, {0, old_size.height, size.width, size.height}, true);
        // After shrinking, an older invalid area may reach past the new edge; this cuts it back to
        // the client area.
        e->invalid = IntersectRects(e->invalid, {0, 0, size.width, size.height});
    }
    const WPARAM kind = e->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(hwnd, WM_SIZE, kind, MakeLong(size.width, size.height));
    // A window with a host of its own shows its new size with the paint that follows.
    if (const WindowEntry* resized = FindWindow(hwnd); resized && resized->host) {
        NotifyPicturePainted(hwnd, {0, 0, size.width, size.height});
    } else {
        NotifyPictureChanged(hwnd);
    }
}

// Posted rather than applied here, so the table changes and WM_SIZE goes out when the message is
// handled, not inside the host's call.
void ReportFrameResized(HWND hwnd, Size frame_size) {
    PostMessage(hwnd, kFrameResizedMessage, 0, MakeLong(frame_size.width, frame_size.height));
}

void ReportFrameMoved(HWND hwnd, Point frame_position) {
    PostMessage(hwnd, kFrameMovedMessage, 0, MakeLong(frame_position.x, frame_position.y));
}

// True means the message was the layer's own and is dealt with, even when its window is gone;
// false leaves it to the caller.
bool HandleLayerMessage(const MSG& msg) {
    if (msg.message == kWindowActivatedMessage) {
        // The keys the screen sends the window are for its controls: the focus goes into it
        // (a dialog gives it to its control) unless it is there already.
        const WindowEntry* e = FindWindow(msg.hwnd);
        const HWND focus = GetFocus();
        // The enabled test keeps the focus out of an owner that a modal dialog has disabled.
        if (e && !e->IsChild() && !e->destroying && IsWindowVisible(msg.hwnd) &&
            IsWindowEnabled(msg.hwnd) && !(focus && TopLevelOf(focus) == msg.hwnd)) {
            SetFocus(msg.hwnd);
        }
        return true;
    }
    if (msg.message == kCaptionDragMessage) {
        const Rect r = GetWindowRect(msg.hwnd);
        const Point p = PointFromParam(msg.lParam);
        MoveWindow(msg.hwnd, p.x, p.y, r.Width(), r.Height(), true);
        return true;
    }
    if (msg.message != kFrameResizedMessage && msg.message != kFrameMovedMessage)
        return false;
    // The window may have been destroyed between the post and now.
    WindowEntry* e = FindWindow(msg.hwnd);
    if (!e || e->IsChild())
        return true;
    const FrameInsets f = FrameInsetsOf(*e);
    if (msg.message == kFrameResizedMessage) {
        // The reported size leaves out border and caption but includes menu and scroll bars. With
        // a border of 4 and a caption of 20, a report of 300 by 200 gives a rectangle of 308 by
        // 228.
        e->rect.right = e->rect.left + LoWord(msg.lParam) + 2 * f.border;
        e->rect.bottom = e->rect.top + HiWord(msg.lParam) + f.caption + 2 * f.border;
        UpdateClientSize(msg.hwnd);
    } else {
        const Point p = PointFromParam(msg.lParam);
        // The reported point lies inside border and caption, so both are taken off: with 4 and 20,
        // a report of (104, 124) puts the corner at (100, 100). Both edges shift alike, so the
        // size holds and no WM_SIZE is needed.
        const int dx = p.x - f.border - e->rect.left;
        const int dy = p.y - f.caption - f.border - e->rect.top;
        e->rect = {e->rect.left + dx, e->rect.top + dy, e->rect.right + dx, e->rect.bottom + dy};
        if (e->host)
            e->host->GeometryChanged();
    }
    return true;
}

namespace {

// The nearest window with a host of its own, which shows `e`, with `area` (in `e`'s own
// coordinates as the caller gives them: a child's rectangle in its parent's client pixels, or
// client pixels of a window with a host) taken into that host's client coordinates.
WindowEntry* HostShowing(WindowEntry* e, Rect& area) {
    // The area starts in the parent's coordinates, so the first step up adds nothing for the child
    // itself. An offset is added only for a parent that is in turn a child without a host: (5, 5)
    // in a panel at (10, 20) becomes (15, 25).
    while (e && !e->host && e->IsChild()) {
        e = FindWindow(e->parent);
        if (e && !e->host && e->IsChild()) {
            const Rect client = ChildClientRect(*e);
            area = {area.left + client.left, area.top + client.top, area.right + client.left,
                    area.bottom + client.top};
        }
    }
    return e && e->host ? e : nullptr;
}

// `rect` less `cut`: up to four rectangles.
void SubtractInto(Rect rect, Rect cut, std::vector<Rect>& out) {
    const Rect c = IntersectRects(rect, cut);
    if (c.IsEmpty()) {
        out.push_back(rect);
        return;
    }
    // The strips above and below take the full width and the side pieces only the height of the
    // cut, so none overlap. Cutting (20, 30, 60, 70) from (0, 0, 100, 100) leaves (0, 0, 100, 30),
    // (0, 70, 100, 100), (0, 30, 20, 70) and (60, 30, 100, 70). A cut over the whole rectangle
    // leaves nothing.
    const Rect parts[] = {{rect.left, rect.top, rect.right, c.top},
                          {rect.left, c.bottom, rect.right, rect.bottom},
                          {rect.left, c.top, c.left, c.bottom},
                          {c.right, c.top, rect.right, c.bottom}};
    for (const Rect& part : parts) {
        if (!part.IsEmpty())
            out.push_back(part);
    }
}

}  // namespace

void NotifyPictureChanged(HWND hwnd) {
    // The area changed is the window's rectangle (caption included) in the host's client
    // coordinates.
    WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return;
    Rect area{0, 0, e->surface->width(), e->surface->height()};
    if (!e->host && e->IsChild())
        area = e->rect;  // in the parent's client coordinates, caption included
    if (WindowEntry* host = HostShowing(e, area))
        host->host->PictureChanged(area);
}

void NotifyPicturePainted(HWND hwnd, Rect client_area) {
    WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return;
    Rect area = IntersectRects(client_area, {0, 0, e->surface->width(), e->surface->height()});
    if (area.IsEmpty())
        return;
    // HostShowing expects a child's area in its parent's coordinates, so the child's own client
    // offset is added here first.
    if (!e->host && e->IsChild()) {
        const Rect client = ChildClientRect(*e);
        area = {area.left + client.left, area.top + client.top, area.right + client.left,
                area.bottom + client.top};
    }
    if (WindowEntry* host = HostShowing(e, area))
        host->host->PicturePainted(area);
}

void NotifyPictureScrolled(HWND hwnd, int dx, int dy) {
    WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return;
    // Only a window that its host shows itself is moved on the screen; a child composed into
    // its parent's picture is drawn again.
    if (!e->host) {
        NotifyPictureChanged(hwnd);
        return;
    }
    // The children composed on the picture stay where they are: what moves is the rest.
    std::vector<Rect> areas{Rect{0, 0, e->surface->width(), e->surface->height()}};
    for (const HWND child_handle : e->children) {
        const WindowEntry* child = FindWindow(child_handle);
        if (!child || !child->visible || child->host)
            continue;
        std::vector<Rect> left;
        // Each child is cut from all the pieces left by those before it. In a client area of 100
        // by 50, a child at (0, 0, 100, 20) leaves (0, 20, 100, 50) to move.
        for (const Rect& area : areas)
            SubtractInto(area, child->rect, left);
        areas = std::move(left);
    }
    e->host->PictureScrolled(areas, dx, dy);
}

void EraseBackground(WindowEntry& e, Rect rect) {
    // Without a class background the old pixels stay, as the window paints everything itself.
    if (!e.window_class.background)
        return;
    const std::uint32_t pixel = PackPixel(GetSysColor(*e.window_class.background));
    // Clipped to the surface, since the loop below writes straight into its rows.
    const Rect r = IntersectRects(rect, Rect{0, 0, e.surface->width(), e.surface->height()});
    for (int y = r.top; y < r.bottom; ++y) {
        auto row = e.surface->Row(y);
        std::fill(row.begin() + r.left, row.begin() + r.right, pixel);
    }
}

// The windows go first, while their classes are still registered, and the queue is cleared last to
// drop what WM_DESTROY handlers posted. Host makers stay registered and handle numbers go on
// counting.
void ResetWindows() {
    DestroyRemainingWindows();
    Tables& t = TheTables();
    t.classes.clear();
    t.focus = 0;
    ClearQueue();
}

}  // namespace platform::detail

namespace platform {

void DestroyRemainingWindows() {
    detail::Tables& t = detail::TheTables();
    // The search starts afresh each round, because destroying one window can remove or create
    // others and would upset an iterator kept across the call.
    while (!t.windows.empty()) {
        // Top-level windows first; each takes its children with it.
        HWND victim = t.windows.begin()->first;
        for (const auto& [handle, entry] : t.windows) {
            if (!entry->IsChild()) {
                victim = handle;
                break;
            }
        }
        // DestroyWindow refuses a window already being destroyed; without the erase, the loop
        // would pick the same one for ever.
        if (!DestroyWindow(victim))
            t.windows.erase(victim);
    }
}

}  // namespace platform
