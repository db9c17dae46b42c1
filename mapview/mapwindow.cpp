#include "mapview/mapwindow.h"

#include <cstdlib>

#include "mapdata/distance.h"
#include "mapdata/draw.h"
#include "mapdata/mappoints.h"
#include "mapdata/pictures.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/labels.h"
#include "mapview/mapscroll.h"
#include "mapview/pointer.h"
#include "mapview/roadwindow.h"
#include "mapview/view.h"
#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/paint.h"
#include "platform/queue.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "resources/commandids.h"

using namespace platform;

namespace mapview {

namespace {

constexpr Rgb kRangeColor{200, 0, 0};

MapWindowHooks g_hooks;
bool g_quit_after_first_paint = false;
// How often a paint of the map asked the mini view to redraw: a scroll whose own repaint
// asked does not ask a second time.
int g_mini_redraws = 0;

LRESULT OnCreate(HWND hwnd) {
    if (g_hooks.load_map)
        g_hooks.load_map(hwnd);
    ShowMapCursor("CROSSHAIR");
    const HMENU menu = LoadMenu("MAINMENU");
    Windows().menu = menu;
    if (g_hooks.make_tools)
        g_hooks.make_tools(hwnd, menu);
    Pointer() = PointerState{};
    Distances() = DistanceState{};
    InvalidateRect(hwnd);
    return 0;
}

void OnSize(HWND hwnd) {
    if (!mapdata::Session().painted)
        InvalidateRect(hwnd);
    SyncScrollRanges(hwnd);
}

void DrawRangeCircle(DrawingContext& dc) {
    const PointerState& p = Pointer();
    if (p.anchor.x == -1 || p.end.x == -1)
        return;
    const int z = View().zoom;
    const int ox = View().scroll_x;
    const int oy = View().scroll_y;
    mapdata::DrawCurrentDatabaseMark(dc, mapdata::Session(), p.anchor.x / z - ox,
                                     p.anchor.y / z - oy);
    const int r = mapdata::Distance(p.anchor, p.end);
    dc.SelectPen(Pen{PenStyle::DashDot, 1, kRangeColor});
    dc.SelectBrush(HollowBrush());
    dc.Ellipse(Rect{(p.anchor.x - r) / z - ox, (p.anchor.y - r) / z - oy, (p.anchor.x + r) / z - ox,
                    (p.anchor.y + r) / z - oy});
}

// The query selection over the map. Drawn over the whole map, it may have changed: the mini
// view then shows it anew too. A part painted again (a scroll's strip, what a dialog
// uncovered) shows the selection the mini view has.
void DrawSelectionShown(DrawingContext& dc, const mapdata::DrawingView& view, bool whole) {
    const mapdata::QuerySelection& selection = mapdata::Selection();
    if (!selection.exists)
        return;
    mapdata::DrawSelection(dc, view, selection, mapdata::Session(),
                           {Options().show_names, RangeCircleShown(), {}});
    if (whole && Windows().mini_view) {
        ++g_mini_redraws;
        SendMessage(Windows().mini_view, WM_COMMAND, note::kMiniViewRedraw, 0);
    }
}

// Keeps the record of which offsets the picture shows (MapView::picture_at).
void NotePictureOffsets(HWND hwnd, Rect painted) {
    MapView& v = View();
    const Point at{v.scroll_x, v.scroll_y};
    if (painted == GetClientRect(hwnd)) {
        v.picture_at = at;
    } else if (!painted.IsEmpty() && v.picture_at != at) {
        v.picture_at.reset();
    }
}

void OnPaint(HWND hwnd) {
    const HCURSOR previous = SetCursor(LoadCursor(IDC_WAIT));
    WindowContext paint = BeginPaint(hwnd);
    DrawingContext& dc = paint.dc();
    const bool whole = paint.paint_rect() == GetClientRect(hwnd);
    NotePictureOffsets(hwnd, paint.paint_rect());
    const mapdata::MapSession& s = mapdata::Session();
    const mapdata::DrawingView view = ScreenView();
    if (s.painted) {
        if (const auto& picture = mapdata::Pictures().map_bitmap) {
            dc.BitBlt(0, 0, picture->width(), picture->height(), *picture, view.scroll_x,
                      view.scroll_y, RasterOp::SrcCopy);
        }
    } else {
        const Size zoomed{s.extent.width / view.divisor_x, s.extent.height / view.divisor_y};
        mapdata::DrawRoads(dc, view, s, mapdata::MapPoints(), zoomed, mapdata::kRoadsOnScreen);
    }
    DrawSelectionShown(dc, view, whole);
    if (Options().click_labels && !Labels().entries.empty())
        DrawAllLabels(dc);
    DrawRangeCircle(dc);
    paint.End();
    SetCursor(previous);
    // The start-up benchmark measures up to the first paint, not the teardown after it.
    if (g_quit_after_first_paint) {
        ShowPaintedNow();
        std::_Exit(0);
    }
}

// Moves the picture from the offsets it shows to the new ones, leaving the uncovered strip to
// be painted; true when it did. A picture that shows no one place is painted anew, and so is
// the roads' picture when drawing outside a paint (a rubber band, a road's marked points)
// would move along with it: a repaint of a vector map never shows that.
bool MovePicture(HWND hwnd) {
    MapView& v = View();
    const Point now{v.scroll_x, v.scroll_y};
    if (!v.picture_at || (!mapdata::Session().painted && DrawnOutsidePaint(hwnd))) {
        InvalidateRect(hwnd);
        return false;
    }
    ScrollWindow(hwnd, v.picture_at->x - now.x, v.picture_at->y - now.y);
    v.picture_at = now;
    return true;
}

void OnScroll(HWND hwnd, UINT message, WPARAM code, LPARAM lParam) {
    const bool horizontal = message == WM_HSCROLL;
    const Rect client = GetClientRect(hwnd);
    MapView& v = View();
    int& offset = horizontal ? v.scroll_x : v.scroll_y;
    const int before = offset;
    offset = ScrolledOffset(offset, code, lParam, ScrollLimit(hwnd, horizontal),
                            horizontal ? client.Width() : client.Height());
    SetScrollPos(hwnd, horizontal ? SB_HORZ : SB_VERT, offset);
    const MainWindowHandles& windows = Windows();
    // While the mini view's drag moves the offsets, the picture stays; the drag's end paints it.
    if (windows.mini_drag) {
        if (mapdata::Session().painted)
            UpdateWindow(hwnd);
        return;
    }
    const int mini_redraws = g_mini_redraws;
    const bool moved = MovePicture(hwnd);
    UpdateWindow(hwnd);
    // The mini view's rectangle moves with the offsets; a code that moves nothing (the end of
    // a scroll) leaves it where it is.
    if (windows.mini_view && (offset != before || !moved) && g_mini_redraws == mini_redraws)
        SendMessage(windows.mini_view, WM_COMMAND, note::kMiniViewRedraw, 0);
}

void OnCommand(HWND hwnd, UINT message, WPARAM id, LPARAM lParam) {
    if (g_hooks.command)
        g_hooks.command(hwnd, static_cast<int>(id), message, lParam);
}

void OnClose(HWND hwnd) {
    if (g_hooks.close)
        g_hooks.close(hwnd);
}

}  // namespace

void SetMapWindowHooks(const MapWindowHooks& hooks) {
    g_hooks = hooks;
}

void QuitAfterFirstPaint(bool quit) {
    g_quit_after_first_paint = quit;
}

LRESULT MAPWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(hwnd);
        case WM_SIZE:
            OnSize(hwnd);
            return 0;
        case WM_PAINT:
            OnPaint(hwnd);
            return 0;
        case WM_CLOSE:
            OnClose(hwnd);
            return 0;
        case WM_COMMAND:
        case WM_LBUTTONDBLCLK:
            OnCommand(hwnd, message, wParam, lParam);
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            OnScroll(hwnd, message, wParam, lParam);
            return 0;
        case WM_KEYDOWN:
            if (!OnMapKey(hwnd, wParam, lParam))
                return DefWindowProc(hwnd, message, wParam, lParam);
            return 0;
        case WM_CHAR:
            if (!OnMapChar(hwnd, static_cast<char32_t>(wParam)))
                return DefWindowProc(hwnd, message, wParam, lParam);
            return 0;
        case WM_MOUSEMOVE:
            OnMapPointerMove(hwnd, PointFromParam(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            OnMapLeftButtonDown(hwnd, PointFromParam(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnMapLeftButtonUp(hwnd, PointFromParam(lParam));
            return 0;
        case WM_RBUTTONDOWN:
            OnMapRightButtonDown(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace mapview
