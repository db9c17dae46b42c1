/*
 * Turns mouse events on the map window into one of several actions, chosen by the mode flags in
 * the shared PointerState. In range mode and area selection a press stores the anchor, moves
 * redraw an inverted outline from there to the pointer, and the release ends the mode. Range mode
 * keeps its points in world units while area selection keeps client pixels in the same two fields,
 * so the mode decides how they are read. With no mode on, a press looks up a query item and sends
 * it to the ribbon and the update dialog, or else passes the point to the road window.
 */
#include "mapview/pointer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mapdata/distance.h"
#include "mapdata/draw.h"
#include "mapdata/recordops.h"
#include "mapdata/report.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/labels.h"
#include "mapview/roadwindow.h"
#include "mapview/view.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/paint.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"

using namespace platform;

namespace mapview {

namespace {

constexpr mapdata::WorldPoint kNoPoint{-1, 0};

bool Exists(mapdata::WorldPoint p) {
    return p.x != -1;
}

// Keeps the client pixels as they are, only narrowed to 16 bits; unlike ClientToWorld it applies
// no scroll or zoom.
mapdata::WorldPoint AsPoint(Point p) {
    return {static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)};
}

// Draws the base point marker, the current database's symbol, at a client pixel.
void DrawMarker(HWND hwnd, Point at) {
    WindowContext context = GetDC(hwnd);
    mapdata::DrawCurrentDatabaseMark(context.dc(), mapdata::Session(), at.x, at.y);
    ReleaseDC(context);
}

// The circle around the range base point through the end point, inverted: drawing it twice
// restores the picture.
void InvertRangeCircle(DrawingContext& dc) {
    // The caller must have selected the hollow brush and the Not mode. The radius is in world
    // units and both corners go through WorldToClient: with zoom 4, no scroll, anchor (400, 400)
    // and radius 100 the box runs from (75, 75) to (125, 125).
    const PointerState& p = Pointer();
    const int r = mapdata::Distance(p.anchor, p.end);
    const Point top_left = WorldToClient(p.anchor.x - r, p.anchor.y - r);
    const Point bottom_right = WorldToClient(p.anchor.x + r, p.anchor.y + r);
    dc.Ellipse(Rect{top_left.x, top_left.y, bottom_right.x, bottom_right.y});
}

// Both corners are client pixels, sorted here because a drag may run left or up from its anchor.
void InvertAreaRectangle(DrawingContext& dc, mapdata::WorldPoint a, mapdata::WorldPoint b) {
    dc.Rectangle(
        Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
}

// Reads the end point from Pointer(), so it must run after DragRangeCircle has stored the new one.
void ShowRangeRadius() {
    const PointerState& p = Pointer();
    const int r = mapdata::Distance(p.anchor, p.end);
    char number[64];
    std::snprintf(number, sizeof number, "Range Radius=%5.1f ",
                  mapdata::DistanceInUnits(r, mapdata::Session().scale));
    const std::string text = number + mapdata::Session().unit_name;
    mapdata::SetStatusLines(text);
}

void DragRangeCircle(HWND hwnd, Point at) {
    PointerState& p = Pointer();
    WindowContext context = GetDC(hwnd);
    DrawingContext& dc = context.dc();
    dc.SelectBrush(HollowBrush());
    dc.SetDrawMode(DrawMode::Not);
    if (Exists(p.end))
        InvertRangeCircle(dc);
    // Has to change between the two calls, since InvertRangeCircle reads it: the first call erases
    // the old circle and the second draws the new one.
    p.end = ClientToWorld(at);
    InvertRangeCircle(dc);
    ReleaseDC(context);
    ShowRangeRadius();
}

void DragAreaRectangle(HWND hwnd, Point at) {
    PointerState& p = Pointer();
    WindowContext context = GetDC(hwnd);
    DrawingContext& dc = context.dc();
    dc.SelectBrush(HollowBrush());
    dc.SetDrawMode(DrawMode::Not);
    // On the first move after a corner is set there is no old outline, and inverting one would
    // leave it on the picture.
    if (Exists(p.end))
        InvertAreaRectangle(dc, p.anchor, p.end);
    InvertAreaRectangle(dc, p.anchor, AsPoint(at));
    p.end = AsPoint(at);
    ReleaseDC(context);
}

void SetRangeBase(HWND hwnd, Point at) {
    ShowMapCursor("RANGE2");
    DrawMarker(hwnd, at);
    // Held in world units, so the circle keeps its place on the map when the view scrolls or
    // zooms.
    Pointer().anchor = ClientToWorld(at);
    mapdata::SetStatusLines("Base Point Set", "Drag Mouse to Correct Range");
}

void SetAreaCorner(Point at) {
    Pointer().anchor = AsPoint(at);
    // A range end point left from before is no corner of this rectangle.
    Pointer().end = kNoPoint;
    mapdata::SetStatusLines("Corner Point Set", "Drag Mouse to Correct Area");
}

void PlacePoint(HWND hwnd, Point at) {
    DrawMarker(hwnd, at);
    if (Windows().ribbon)
        SendMessage(Windows().ribbon, WM_COMMAND, note::kRedrawDatabase, MakePointParam(at));
    if (Windows().update_dialog) {
        SendMessage(Windows().update_dialog, WM_COMMAND, note::kRedrawDatabase, MakePointParam(at));
        SetFocus(Windows().update_dialog);
    }
}

// Here kRecordPicked carries a client point; MapClick sends the same note to the ribbon and the
// update dialog with a packed database and record instead.
void PassClickToRoads(Point at) {
    if (Windows().road_window)
        SendMessage(Windows().road_window, WM_COMMAND, note::kRecordPicked, MakePointParam(at));
}

// Labels the clicked item with its record's name; false when the record could not be read.
bool LabelEntry(HWND hwnd, const mapdata::SelectionEntry& entry) {
    mapdata::RecordBuffer record;
    if (mapdata::ReadRecord(entry.database, entry.record, record) == 0)
        return false;
    AddLabel(entry.point, record.name);
    DrawLabels(hwnd, kFirstLabelAdded);
    return true;
}

// What the status line says of a copy: only a copy made is reported as posted.
std::string_view AreaCopyText(AreaCopy copy) {
    switch (copy) {
        case AreaCopy::Posted:
            return "Area Posted to the Clipboard";
        case AreaCopy::Empty:
            return "Empty Area Not Posted";
        case AreaCopy::Refused:
            return "Clipboard Not Available";
    }
    return {};
}

}  // namespace

// The button state is not looked at: an outline follows the pointer as long as its mode is on and
// an anchor exists.
void OnMapPointerMove(HWND hwnd, Point at) {
    SetCursor(Windows().map_cursor);
    const PointerState& p = Pointer();
    if (p.range_mode && Exists(p.anchor))
        DragRangeCircle(hwnd, at);
    if (p.area_selection && Exists(p.anchor))
        DragAreaRectangle(hwnd, at);
    // A drag of the mini view's rectangle that ended outside the mini view.
    Windows().mini_drag = false;
    if (Options().show_coords && Windows().ribbon)
        SendMessage(Windows().ribbon, WM_COMMAND, note::kShowCoordinates, MakePointParam(at));
}

// Range mode goes before area selection and that before place mode, so a press does one thing even
// with several flags set.
void OnMapLeftButtonDown(HWND hwnd, Point at) {
    const PointerState& p = Pointer();
    if (p.range_mode) {
        SetRangeBase(hwnd, at);
    } else if (p.area_selection) {
        SetAreaCorner(at);
    } else if (p.place_mode) {
        PlacePoint(hwnd, at);
    } else {
        MapClick(hwnd, at);
    }
}

void OnMapLeftButtonUp(HWND hwnd, Point at) {
    PointerState& p = Pointer();
    if (p.range_mode) {
        ShowMapCursor("CROSSHAIR");
        // The anchor and end point stay set, so RangeCircleShown still reports the circle once the
        // mode is over.
        p.range_mode = false;
        InvalidateRect(hwnd);
    }
    // Without a corner the press was not on the map; the selection waits for one.
    if (p.area_selection && Exists(p.anchor)) {
        ShowMapCursor("CROSSHAIR");
        p.end = AsPoint(at);
        // Must come before the points are cleared, because the copy takes its rectangle from
        // Pointer().
        const AreaCopy copy = CopyAreaToClipboard(hwnd);
        p.area_selection = false;
        p.anchor = kNoPoint;
        p.end = kNoPoint;
        mapdata::SetStatusLines(AreaCopyText(copy));
        InvalidateRect(hwnd);
    }
}

void OnMapRightButtonDown(HWND) {
    if (Windows().road_window)
        SendMessage(Windows().road_window, WM_COMMAND, note::kRedrawDatabase, 0);
}

std::optional<mapdata::SelectionEntry> SelectionEntryAt(Point at) {
    const mapdata::QuerySelection& selection = mapdata::Selection();
    if (!selection.exists)
        return std::nullopt;
    const mapdata::WorldPoint p = ClientToWorld(at);
    // Two screen pixels in world units. At zoom 4 this is 8, so a click at world x 100 accepts
    // items from 92 to 107.
    const int h = 2 * View().zoom;
    for (const mapdata::SelectionEntry& e : selection.entries) {
        if (p.x - h <= e.point.x && e.point.x < p.x + h && p.y - h <= e.point.y &&
            e.point.y < p.y + h)
            return e;
    }
    return std::nullopt;
}

void MapClick(HWND hwnd, Point at) {
    // A copy: the messages below may change the selection.
    const std::optional<mapdata::SelectionEntry> entry = SelectionEntryAt(at);
    if (!entry) {
        PassClickToRoads(at);
        return;
    }
    // A record that cannot be read ends the click here: no pick is sent and the distance base
    // stays. With labels off or names already shown, LabelEntry is not called and the pick goes
    // out regardless.
    if (Options().click_labels && !Options().show_names && !LabelEntry(hwnd, *entry))
        return;
    const mapdata::WorldPoint p = ClientToWorld(at);
    const LPARAM pick = note::MakePickParam({entry->database, entry->record});
    if (Windows().ribbon)
        SendMessage(Windows().ribbon, WM_COMMAND, note::kRecordPicked, pick);
    if (Windows().update_dialog)
        SendMessage(Windows().update_dialog, WM_COMMAND, note::kRecordPicked, pick);
    // The next leg is measured from the clicked point, not the item's own; no leg is added to the
    // total.
    Distances().base = p;
}

AreaCopy CopyAreaToClipboard(HWND hwnd) {
    const PointerState& p = Pointer();
    // Corners (120, 80) and (40, 200) give width 80, height 120 and origin (40, 80), so the right
    // column and bottom row are left out.
    const int width = std::abs(p.anchor.x - p.end.x);
    const int height = std::abs(p.anchor.y - p.end.y);
    const int left = std::min(p.anchor.x, p.end.x);
    const int top = std::min(p.anchor.y, p.end.y);
    if (width == 0 || height == 0)
        return AreaCopy::Empty;
    // Taken from the screen as it is now, the outline of the last rectangle included.
    const Surface screen = CaptureClient(hwnd);
    Surface area(width, height);
    DrawingContext memory(area);
    memory.BitBlt(0, 0, width, height, screen, left, top, RasterOp::SrcCopy);
    return SetClipboardBitmap(area) ? AreaCopy::Posted : AreaCopy::Refused;
}

PointerState& Pointer() {
    static PointerState state;
    return state;
}

// Tests the points and not range_mode, which is already off once the button is released.
std::optional<mapdata::RangeCircle> RangeCircleShown() {
    const PointerState& p = Pointer();
    if (p.anchor.x == -1 || p.end.x == -1)
        return std::nullopt;
    return mapdata::RangeCircle{p.anchor, mapdata::Distance(p.anchor, p.end)};
}

}  // namespace mapview
