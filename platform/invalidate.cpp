/*
 * Keeps one bounding rectangle of stale pixels for each window, with a flag that its background
 * must be erased before painting. Invalidating grows the rectangle, validating erases and cuts it,
 * and scrolling shifts it and adds the strips that come into view. UpdateWindow sends the paint
 * message while the rectangle is not empty. Right and bottom edges lie just outside the area.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/testhooks.h"
#include "platform/queue.h"
#include "platform/uncovertable.h"
#include "platform/window.h"
#include "platform/windowtable.h"

namespace platform {
namespace detail {

// Rectangles that do not meet give a left edge past the right one: {0,0,10,10} and {20,0,30,10}
// make left 20, right 10. Those results become a plain Rect{}.
Rect IntersectRects(Rect a, Rect b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

// An empty operand is skipped, since merging its zero corners would stretch the result to the
// origin. The union may cover pixels of neither: {0,0,10,10} with {90,90,100,100} gives
// {0,0,100,100}.
Rect UnionRects(Rect a, Rect b) {
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// What is left of `area` once `cut` is taken away, as a bounding rectangle: exact when the cut
// spans a whole edge of the area, else the area stays as it was.
Rect SubtractRect(Rect area, Rect cut) {
    const Rect c = IntersectRects(area, cut);
    if (c.IsEmpty())
        return area;
    if (c == area)
        return {};
    // With area {0,0,100,100}, a cut {0,0,100,30} leaves {0,30,100,100}. A band through the
    // middle, {0,40,100,60}, touches neither the top nor the bottom and falls through to the end.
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
    // Keeping too much only costs extra painting; dropping too much would leave stale pixels on
    // view.
    return area;
}

// The rectangle is clipped to the surface, and a request wholly outside it changes nothing, not
// even the erase flag. Once set, the flag covers the whole merged area, and a later request
// without erase does not clear it.
void AddInvalid(WindowEntry& e, Rect rect, bool erase) {
    const Rect r = IntersectRects(rect, Rect{0, 0, e.surface->width(), e.surface->height()});
    if (r.IsEmpty())
        return;
    e.invalid = UnionRects(e.invalid, r);
    e.erase_pending = e.erase_pending || erase;
}

// The part of the parent a child covered, to be repainted once the child is gone.
void InvalidateUnderChild(const WindowEntry& child) {
    // A hidden child covered nothing, so its going exposes nothing.
    if (!child.IsChild() || !child.visible)
        return;
    if (WindowEntry* parent = FindWindow(child.parent))
        AddInvalid(*parent, child.rect, true);
    InvalidateSiblingsUnder(child);
}

}  // namespace detail

using detail::FindWindow;
using detail::WindowEntry;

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
    // The pending erase is done here for the part being validated, before the subtraction, because
    // it needs the old invalid area.
    if (e->erase_pending) {
        detail::EraseBackground(*e, detail::IntersectRects(cut, e->invalid));
        detail::NotifyPictureChanged(hwnd);
    }
    e->invalid = detail::SubtractRect(e->invalid, cut);
    // While some area is left, the flag stays set so that the rest is still erased later.
    if (e->invalid.IsEmpty())
        e->erase_pending = false;
}

Rect GetUpdateRect(HWND hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    return e ? e->invalid : Rect{};
}

// The paint goes out through SendMessage now, without waiting for the queue to run empty.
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
    // A shift by the full width or height or more leaves no old pixel inside the window, so the
    // copy is skipped.
    const bool pixels_moved = std::abs(dx) < w && std::abs(dy) < h;
    if (pixels_moved) {
        // Row by row in place, in the order that reads each row before it is overwritten.
        const int first = std::max(0, dy);
        // These are the destination rows: with h 100, dy 10 gives rows 10 to 99 and dy -10 gives
        // rows 0 to 89.
        const int last = std::min(h, h + dy);
        const std::size_t count = std::size_t(w - std::abs(dx));
        for (int step = 0; step < last - first; ++step) {
            const int y = dy > 0 ? last - 1 - step : first + step;
            // With dx 5, columns from 0 are copied to columns from 5; with dx -5 it is the other
            // way round. Both copy w - 5 pixels.
            const std::uint32_t* from = s.Row(y - dy).data() + std::max(0, -dx);
            std::uint32_t* to = s.Row(y).data() + std::max(0, dx);
            // When dy is 0, source and target overlap in the same row, which memmove allows and
            // memcpy does not.
            std::memmove(to, from, count * sizeof(std::uint32_t));
        }
    }
    if (detail::TestHooks* hooks = detail::Hooks())
        hooks->SurfaceScrolled(s, dx, dy);
    const auto moved = [dx, dy](Rect r) {
        return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    };
    for (SharpText& text : s.SharpTexts()) {
        text.baseline = {text.baseline.x + dx, text.baseline.y + dy};
        text.clip = moved(text.clip);
        text.box = moved(text.box);
        text.fill = moved(text.fill);
    }
    // The stale area moves with the pixels it describes. This must come before the new strips are
    // added, or they would be shifted too.
    if (!e->invalid.IsEmpty()) {
        e->invalid = detail::IntersectRects({e->invalid.left + dx, e->invalid.top + dy,
                                             e->invalid.right + dx, e->invalid.bottom + dy},
                                            {0, 0, w, h});
    }
    // With dx 5 the strip is {0,0,5,h}, with dx -5 it is {w-5,0,w,h}. A strip longer than the
    // window is clipped by AddInvalid. Scrolling both ways at once invalidates the whole window,
    // as the two strips have it as their bounding rectangle.
    const Rect strip_x = dx > 0 ? Rect{0, 0, dx, h} : Rect{w + dx, 0, w, h};
    const Rect strip_y = dy > 0 ? Rect{0, 0, w, dy} : Rect{0, h + dy, w, h};
    if (dx != 0)
        detail::AddInvalid(*e, strip_x, true);
    if (dy != 0)
        detail::AddInvalid(*e, strip_y, true);
    if (pixels_moved) {
        detail::NotifyPictureScrolled(hwnd, dx, dy);
    } else {
        detail::NotifyPictureChanged(hwnd);
    }
}

}  // namespace platform
