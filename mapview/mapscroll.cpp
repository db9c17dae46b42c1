#include "mapview/mapscroll.h"

#include <algorithm>

#include "mapdata/session.h"
#include "mapview/view.h"
#include "platform/message.h"
#include "platform/queue.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "resources/commandids.h"

using namespace platform;

namespace mapview {

namespace {

constexpr int kScrollLine = 10;

// Sends a scroll code and the end of the scroll, as a click on the bar reports them.
void SendScroll(HWND hwnd, bool horizontal, WPARAM code) {
    const UINT message = horizontal ? WM_HSCROLL : WM_VSCROLL;
    const ScrollBarKind bar = horizontal ? SB_HORZ : SB_VERT;
    SendMessage(hwnd, message, code, MakeScrollParam(GetScrollPos(hwnd, bar)));
    SendMessage(hwnd, message, SB_ENDSCROLL, MakeScrollParam(GetScrollPos(hwnd, bar)));
}

}  // namespace

int ScrollLimit(HWND hwnd, bool horizontal) {
    const Rect client = GetClientRect(hwnd);
    // A painted map's bitmap is already zoomed; a vector map is drawn at its extent divided by
    // the zoom factor.
    const mapdata::MapSession& s = mapdata::Session();
    const int side = horizontal ? s.extent.width : s.extent.height;
    const int shown = s.painted ? side : side / std::max(1, View().zoom);
    return std::max(0, shown - (horizontal ? client.Width() : client.Height()));
}

int ScrolledOffset(int offset, WPARAM code, LPARAM lParam, int limit, int client_side) {
    // A page is the client less one line, so that a line of the last page stays in sight.
    const int page = std::max(kScrollLine, client_side - kScrollLine);
    switch (code) {
        case SB_LINEUP:
            return std::max(offset - kScrollLine, 0);
        case SB_LINEDOWN:
            return std::max(std::min(offset + kScrollLine, limit), 0);
        case SB_PAGEUP:
            return std::max(offset - page, 0);
        case SB_PAGEDOWN:
            return std::max(std::min(offset + page, limit), 0);
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return std::max(limit, 0);
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            return std::clamp(ScrollPosFromParam(lParam), 0, std::max(limit, 0));
        default:
            return offset;
    }
}

void SyncScrollRanges(HWND hwnd) {
    // Showing or hiding a bar changes the client size, and with it the other bar's limit.
    static bool syncing = false;
    if (syncing)
        return;
    syncing = true;
    for (int round = 0; round < 3; ++round) {
        const Rect before = GetClientRect(hwnd);
        SetScrollRange(hwnd, SB_HORZ, 0, ScrollLimit(hwnd, true), false);
        SetScrollRange(hwnd, SB_VERT, 0, ScrollLimit(hwnd, false), false);
        if (GetClientRect(hwnd) == before)
            break;
    }
    syncing = false;
}

bool OnMapKey(HWND hwnd, WPARAM vk, LPARAM lParam) {
    if (lParam & (KF_CONTROL | KF_ALT))
        return false;
    const bool shift = (lParam & KF_SHIFT) != 0;
    switch (vk) {
        case VK_LEFT:
        case VK_RIGHT:
            SendScroll(hwnd, true, vk == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT);
            return true;
        case VK_UP:
        case VK_DOWN:
            SendScroll(hwnd, false, vk == VK_UP ? SB_LINEUP : SB_LINEDOWN);
            return true;
        case VK_PRIOR:
        case VK_NEXT:
            SendScroll(hwnd, shift, vk == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN);
            return true;
        case VK_HOME:
        case VK_END:
            SendScroll(hwnd, shift, vk == VK_HOME ? SB_TOP : SB_BOTTOM);
            return true;
        default:
            return false;
    }
}

bool OnMapChar(HWND hwnd, char32_t typed) {
    if (typed != U'+' && typed != U'-')
        return false;
    // Zoom In shows the map larger: the next smaller factor; Zoom Out the next larger one.
    const int zoom = View().zoom + (typed == U'+' ? -1 : 1);
    if (zoom >= 1 && zoom <= cmd::kZoomOut5 - cmd::kZoomBase)
        SendMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(cmd::kZoomBase + zoom), 0);
    return true;
}

}  // namespace mapview
