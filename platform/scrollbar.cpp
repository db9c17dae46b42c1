/*
 * Reads and changes the range and position kept in the window's table entry, then lets the
 * window's host know. Both setters clamp, so the position stays within the range whichever of them
 * runs.
 */
#include "platform/scrollbar.h"

#include <algorithm>

#include "platform/windowtable.h"

namespace platform {
namespace {

detail::ScrollBarState* BarOf(HWND hwnd, ScrollBarKind bar) {
    detail::WindowEntry* e = detail::FindWindow(hwnd);
    if (!e)
        return nullptr;
    return bar == SB_HORZ ? &e->hbar : &e->vbar;
}

void TellHost(HWND hwnd) {
    if (detail::WindowEntry* e = detail::FindWindow(hwnd); e && e->host) {
        e->host->ScrollBarsChanged();
    }
}

}  // namespace

bool SetScrollRange(HWND hwnd, ScrollBarKind bar, int min, int max, bool) {
    detail::ScrollBarState* s = BarOf(hwnd, bar);
    if (!s)
        return false;
    const bool was_shown = s->Shown();
    s->min = min;
    // The maximum is raised before the clamp below, which needs ordered limits: 10 to 5 becomes 10
    // to 10, and a position of 80 becomes 10.
    s->max = std::max(min, max);
    s->pos = std::clamp(s->pos, s->min, s->max);
    // A bar that appears or vanishes changes the room for the client area, so the size is
    // recomputed; otherwise the host is just told.
    if (s->Shown() != was_shown) {
        detail::UpdateClientSize(hwnd);
    } else {
        TellHost(hwnd);
    }
    return true;
}

int SetScrollPos(HWND hwnd, ScrollBarKind bar, int pos, bool) {
    detail::ScrollBarState* s = BarOf(hwnd, bar);
    if (!s)
        return 0;
    const int previous = s->pos;
    s->pos = std::clamp(pos, s->min, s->max);
    TellHost(hwnd);
    return previous;
}

int GetScrollPos(HWND hwnd, ScrollBarKind bar) {
    const detail::ScrollBarState* s = BarOf(hwnd, bar);
    return s ? s->pos : 0;
}

ScrollRange GetScrollRange(HWND hwnd, ScrollBarKind bar) {
    const detail::ScrollBarState* s = BarOf(hwnd, bar);
    return s ? ScrollRange{s->min, s->max} : ScrollRange{};
}

}  // namespace platform
