/*
 * Shows the map's thumbnail, draws the query selection and an inverted view rectangle over it, and
 * turns drags of that rectangle into scroll messages for the parent window. The state behind
 * Mini() links the steps: Recalculate stores the ratios and the rectangle's size, Paint derives
 * the rectangle from them and the current scroll offsets, and StartDrag tests the pointer against
 * what Paint stored. A drag therefore needs an earlier paint that showed the rectangle. The drag
 * flag is kept in mapview::Windows() and also decides whether Paint draws the selection.
 */
#include "toolwindows/miniview.h"

#include <cstdint>

#include "mapdata/draw.h"
#include "mapdata/pictures.h"
#include "mapdata/record.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/paint.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "toolwindows/miniscale.h"

using namespace platform;

namespace toolwindows {

namespace {

// Used with PatInvert, this flips just the red channel: white under the rectangle turns into
// (0,255,255) and black into (255,0,0).
constexpr Rgb kHighlightColor{255, 0, 0};
constexpr Rgb kFirstPenColor{255, 0, 0};
// The previous record before the first entry: no entry has it, so the first is always new.
constexpr int kNoDatabase = 9999;
constexpr std::uint32_t kNoRecord = 999999;

// Repackages the numbers stored by the last Recalculate, so a paint does not pick up a changed
// extent by itself. The initialiser is positional and must follow the field order of Scale.
miniview::Scale CurrentScale() {
    const MiniViewState& m = Mini();
    return {m.thumbnail, m.rx, m.ry, m.rw, m.rh};
}

// Takes the thumbnail, the map extent and the zoom factor as they are now.
void Recalculate() {
    const mapdata::MapSession& s = mapdata::Session();
    const auto& picture = mapdata::Pictures().thumbnail;
    // Without a picture the size is 0 x 0, for which ComputeScale returns ratios of 1 and an empty
    // rectangle.
    const Size thumbnail = picture ? picture->size() : Size{};
    const int zoom = mapview::View().zoom;
    // Example: a painted extent 3000 wide at zoom 2 is 6000 world units. With a thumbnail 200 wide
    // and a reference client width of 600, rx is 6000 / 200 = 30 and rw is 200 / 6000 x 2 x 600 =
    // 40 pixels.
    const miniview::Scale scale = miniview::ComputeScale(
        thumbnail, miniview::WorldSize(s.extent, s.painted, zoom), zoom, s.reference_client);
    MiniViewState& m = Mini();
    m.thumbnail = scale.thumbnail;
    m.rx = scale.rx;
    m.ry = scale.ry;
    m.rw = scale.rw;
    m.rh = scale.rh;
}

// UpdateWindow has the paint done before this returns instead of when the queue runs empty, so the
// rectangle keeps up with a drag.
void RepaintNow(HWND hwnd) {
    InvalidateRect(hwnd);
    UpdateWindow(hwnd);
}

bool ValidDatabase(int database) {
    return database >= 0 && database < mapdata::kDatabaseCount;
}

// The query selection in thumbnail pixels: lines in their database's colour, every point of
// a single-point database as symbol 1.
void DrawSelectionOnThumbnail(DrawingContext& dc, const miniview::Scale& scale) {
    // The old pen is kept because the loop may select several others; it goes back in at the end.
    const Pen previous_pen = dc.SelectPen(SolidPen(kFirstPenColor));
    int last_database = kNoDatabase;
    std::uint32_t last_record = kNoRecord;
    for (const mapdata::SelectionEntry& entry : mapdata::Selection().entries) {
        // An entry read from a hostile overlay may name no database; it has no colour.
        if (!ValidDatabase(entry.database))
            continue;
        const Point at = miniview::ThumbnailPoint(scale, entry.point);
        // Neighbouring entries with the same database and record form one run. Both parts are
        // compared, since two databases can use the same record number.
        const bool new_record = entry.database != last_database || entry.record != last_record;
        if (new_record) {
            last_database = entry.database;
            last_record = entry.record;
        }
        const mapdata::DatabaseInfo& db = mapdata::Session().databases[std::size_t(entry.database)];
        if (mapdata::TypeOfDatabase(entry.database, db.type) == mapdata::RecordType::MultiPoint) {
            if (new_record)
                dc.SelectPen(SolidPen(db.color));
            // LineTo starts at the current position, so an 'M' entry has to come before a record's
            // first 'L', or the line would join on to the previous one. Other tags draw nothing.
            if (entry.tag == 'L') {
                dc.LineTo(at);
            } else if (entry.tag == 'M') {
                dc.MoveTo(at);
            }
        } else {
            mapdata::DrawSymbol(dc, 1, db.color, at.x, at.y);
        }
    }
    dc.SelectPen(previous_pen);
}

void Paint(HWND hwnd) {
    WindowContext paint = BeginPaint(hwnd);
    DrawingContext& dc = paint.dc();
    MiniViewState& m = Mini();
    const miniview::Scale scale = CurrentScale();
    // Stored for StartDrag's hit test. The division comes first and drops its remainder: with rx
    // 30 and zoom 2, a scroll_x of 300 gives left 20, and 299 gives 18.
    m.rect = miniview::ViewRectangle(scale, mapview::View().scroll_x, mapview::View().scroll_y,
                                     mapview::View().zoom);
    m.rect_shown = miniview::RectangleShown(scale);
    // Without a thumbnail (a map load that failed) the window shows its background.
    if (!mapdata::Pictures().thumbnail || m.thumbnail.width <= 0 || m.thumbnail.height <= 0) {
        // Also keeps StartDrag from beginning a drag on a window that has no thumbnail.
        m.rect_shown = false;
        return;
    }
    dc.BitBlt(0, 0, m.thumbnail.width, m.thumbnail.height, *mapdata::Pictures().thumbnail, 0, 0,
              RasterOp::SrcCopy);
    // The selection is left out while dragging, which keeps the repaint for every pointer move
    // short; EndDrag brings it back.
    if (!mapview::Windows().mini_drag && mapdata::Selection().exists)
        DrawSelectionOnThumbnail(dc, scale);
    if (m.rect_shown) {
        const Brush previous = dc.SelectBrush(m.brush.value_or(SolidBrush(kHighlightColor)));
        // The inversion is an XOR, so it must follow the thumbnail's BitBlt. Applied again to
        // pixels that were not redrawn, it would erase the rectangle.
        dc.PatBlt(m.rect, RasterOp::PatInvert);
        dc.SelectBrush(previous);
    }
}

LRESULT OnCreate() {
    // Nothing of an earlier mini view counts: no rectangle has been painted yet.
    Mini() = MiniViewState{};
    Mini().brush = SolidBrush(kHighlightColor);
    // Has to come after the reset above, which would wipe the ratios.
    Recalculate();
    mapview::Windows().mini_drag = false;
    return 0;
}

void OnRecalculate(HWND hwnd) {
    Recalculate();
    RepaintNow(hwnd);
}

void OnCommand(HWND hwnd, WPARAM id) {
    switch (id) {
        case note::kMiniViewRedraw:
            RepaintNow(hwnd);
            break;
        case note::kMiniViewRecalculate:
            OnRecalculate(hwnd);
            break;
        default:
            break;
    }
}

void StartDrag(Point p) {
    const MiniViewState& m = Mini();
    // Tests the rectangle as last painted, so the press is judged by what the user sees.
    if (!m.rect_shown || !m.rect.Contains(p))
        return;
    mapview::Windows().mini_drag = true;
    Mini().last = p;
}

// Moves the main window's offsets by the pointer's move, repaints the thumbnail with the
// rectangle at its new place and hands the offsets to the main window, which takes them and
// only moves its scroll bars.
void Drag(HWND hwnd, Point p) {
    if (!mapview::Windows().mini_drag)
        return;
    const HWND main_window = GetParent(hwnd);
    const Rect client = GetClientRect(main_window);
    const mapdata::MapSession& s = mapdata::Session();
    const int zoom = mapview::View().zoom;
    // The limit for each offset is the zoomed map less the current client area. If the map is
    // smaller than the window the limit is negative, and DraggedOffset then yields 0.
    const Size zoomed = miniview::ZoomedSize(s.extent, s.painted, zoom);
    MiniViewState& m = Mini();
    // Example: from offset 100, a move of 3 pixels with rx 30 at zoom 2 gives 100 + 3 x 30 / 2 =
    // 145.
    const int x = miniview::DraggedOffset(mapview::View().scroll_x, p.x - m.last.x, m.rx, zoom,
                                          zoomed.width - client.Width());
    const int y = miniview::DraggedOffset(mapview::View().scroll_y, p.y - m.last.y, m.ry, zoom,
                                          zoomed.height - client.Height());
    // Moves are measured from one message to the next, so the position advances even when the
    // offset was held at a limit.
    m.last = p;
    // SendMessage returns after the main window has handled the message. Both offsets are thus
    // handed over before RepaintNow, whose paint reads them from View().
    SendMessage(main_window, WM_VSCROLL, SB_THUMBPOSITION, MakeScrollParam(y));
    SendMessage(main_window, WM_HSCROLL, SB_THUMBPOSITION, MakeScrollParam(x));
    RepaintNow(hwnd);
}

void EndDrag(HWND hwnd) {
    if (!mapview::Windows().mini_drag)
        return;
    // Sent while mini_drag is still set, so whatever handles the command sees the drag as running.
    SendMessage(GetParent(hwnd), WM_COMMAND, cmd::kRepaintNow, 0);
    mapview::Windows().mini_drag = false;
    // Follows the clearing of the flag, so that the next paint includes the selection again.
    InvalidateRect(hwnd);
}

void OnDestroy(HWND hwnd) {
    Mini().brush.reset();
    // The handle is cleared only if it is still this window's; one that already names another mini
    // view stays.
    if (mapview::Windows().mini_view == hwnd)
        mapview::Windows().mini_view = 0;
    Mini().rect_shown = false;
    mapview::Windows().mini_drag = false;
}

}  // namespace

// One state for the whole program, built on the first call; a new mini view resets it in OnCreate.
MiniViewState& Mini() {
    static MiniViewState state;
    return state;
}

LRESULT MINIWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate();
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_COMMAND:
            OnCommand(hwnd, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            StartDrag(PointFromParam(lParam));
            return 0;
        case WM_MOUSEMOVE:
            Drag(hwnd, PointFromParam(lParam));
            return 0;
        case WM_LBUTTONUP:
            EndDrag(hwnd);
            return 0;
        case WM_DESTROY:
            OnDestroy(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace toolwindows
