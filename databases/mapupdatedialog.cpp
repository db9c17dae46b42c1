#include "databases/mapupdatedialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "databases/databasestate.h"
#include "databases/queryselection.h"
#include "mapdata/mappoints.h"
#include "mapdata/recordops.h"
#include "mapdata/report.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/pointer.h"
#include "mapview/roadwindow.h"
#include "mapview/view.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/paint.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"

using namespace platform;

namespace databases {

namespace {

using namespace road_ids;

constexpr int kNoPoint = 999;
constexpr int kAddLine = 0;
constexpr int kChangeLine = 1;

// A point of the working list. A road of pieces apart keeps its pieces: a loaded point that
// started a piece starts one when the line is stored again.
struct LinePoint {
    mapdata::WorldPoint at;
    bool starts_piece = false;
};

// The dialog's own state while it exists; there is only ever one.
struct LineEditor {
    int database = 0;               // the edited database, fixed when the dialog opens
    std::vector<LinePoint> points;  // the working point list, as the list box shows it
    int selected = kNoPoint;        // the entry chosen for "Del (x,y)"
    int mode = kAddLine;            // what "Update" does
    std::uint32_t line_offset = 0;  // record offset of the loaded line; 0 when none
    bool modified = false;          // the file changed: compact it on "Exit"
};
LineEditor g_edit;

std::string_view EditedName() {
    if (g_edit.database == 0)
        return "Map";
    return mapdata::Session().databases[static_cast<std::size_t>(g_edit.database)].name;
}

void ShowMapCursor(const char* name) {
    mapview::Windows().map_cursor = LoadCursor(name);
    SetCursor(mapview::Windows().map_cursor);
}

void EndPlacing() {
    ShowMapCursor("CROSSHAIR");
    mapview::Pointer().place_mode = false;
}

void EnableButton(HWND dialog, int id, bool enable) {
    EnableWindow(GetDlgItem(dialog, id), enable);
}

void DisableEditing(HWND dialog) {
    for (int id : {kUpdate, kDeleteLine, kPlace, kDeletePoint})
        EnableButton(dialog, id, false);
}

std::string PointEntry(mapdata::WorldPoint p) {
    char text[48];
    std::snprintf(text, sizeof text, "(x=%d,y=%d)", p.x, p.y);
    return text;
}

void AddListEntry(HWND dialog, mapdata::WorldPoint p) {
    const std::string entry = PointEntry(p);
    const std::string_view view = entry;
    SendDlgItemMessage(dialog, kPointList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&view));
}

// Fills the list box anew from the working list. No entry is selected afterwards, so no
// point is chosen for "Del (x,y)" either: an index chosen before may lie past the new list.
void RefillList(HWND dialog) {
    SendDlgItemMessage(dialog, kPointList, LB_RESETCONTENT);
    for (const LinePoint& p : g_edit.points)
        AddListEntry(dialog, p.at);
    g_edit.selected = kNoPoint;
    EnableButton(dialog, kDeletePoint, false);
}

// Empties the working list, the list box and the name box.
void ClearLine(HWND dialog) {
    g_edit.points.clear();
    RefillList(dialog);
    SetDlgItemText(dialog, kNameBox, "");
}

void OpenEditor(HWND dialog, LPARAM database) {
    g_edit = LineEditor{};
    g_edit.database =
        static_cast<int>(std::clamp<LPARAM>(database, 0, mapdata::kDatabaseCount - 1));
    State().edited_database = g_edit.database;
    SetWindowText(dialog, "Update" + std::string(EditedName()));
    DisableEditing(dialog);
}

void OnNameNotified(HWND dialog) {
    const bool named = !GetDlgItemText(dialog, kNameBox, mapdata::kNameCapacity).empty();
    EnableButton(dialog, kUpdate, named);
    EnableButton(dialog, kPlace, named);
}

void OnListSelectionChanged(HWND dialog) {
    EnableButton(dialog, kDeletePoint, false);
    g_edit.selected = kNoPoint;
    const auto count = static_cast<int>(SendDlgItemMessage(dialog, kPointList, LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        if (SendDlgItemMessage(dialog, kPointList, LB_GETSEL, static_cast<WPARAM>(i)) > 0) {
            g_edit.selected = i;
            EnableButton(dialog, kDeletePoint, true);
            return;
        }
    }
}

void StartPlacing() {
    ShowMapCursor("PLACE");
    mapview::Pointer().place_mode = true;
    if (mapview::Windows().main_window)
        SetFocus(mapview::Windows().main_window);
    mapdata::SetStatusLines("Place Active", "Click on Location");
}

// Draws the working list on the map in the edited database's colour, a polyline for each of
// its pieces. It stays until the map is next painted.
void DrawWorkingLine() {
    const HWND map = mapview::Windows().main_window;
    if (!map || g_edit.points.size() < 2)
        return;
    const int z = mapview::View().zoom;
    std::vector<Point> screen;
    screen.reserve(g_edit.points.size());
    for (const LinePoint& p : g_edit.points) {
        screen.push_back(
            {p.at.x / z - mapview::View().scroll_x, p.at.y / z - mapview::View().scroll_y});
    }
    const Rgb color = mapdata::Session().databases[static_cast<std::size_t>(g_edit.database)].color;
    WindowContext context = GetDC(map);
    context.dc().SelectPen(SolidPen(color, 1));
    std::size_t first = 0;
    for (std::size_t i = 1; i <= screen.size(); ++i) {
        if (i == screen.size() || g_edit.points[i].starts_piece) {
            context.dc().Polyline(std::span(screen).subspan(first, i - first));
            first = i;
        }
    }
    ReleaseDC(context);
}

void OnPlacingClick(HWND dialog, Point at) {
    const int z = mapview::View().zoom;
    const mapdata::WorldPoint p{static_cast<std::int16_t>((at.x + mapview::View().scroll_x) * z),
                                static_cast<std::int16_t>((at.y + mapview::View().scroll_y) * z)};
    if (g_edit.points.size() < std::size_t{mapdata::kMaxRecordPoints}) {
        g_edit.points.push_back({p, false});
        AddListEntry(dialog, p);
    }
    DrawWorkingLine();
}

void OnDeletePoint(HWND dialog) {
    const auto index = static_cast<std::size_t>(g_edit.selected);
    if (g_edit.selected == kNoPoint || index >= g_edit.points.size())
        return;
    // The piece that the point started goes on from the next point, not joined to the piece
    // before it.
    if (index + 1 < g_edit.points.size() && (index == 0 || g_edit.points[index].starts_piece))
        g_edit.points[index + 1].starts_piece = true;
    g_edit.points.erase(g_edit.points.begin() + static_cast<std::ptrdiff_t>(index));
    g_edit.modified = true;
    mapdata::SetStatusLines("Point Deleted");
    RefillList(dialog);
    EndPlacing();
}

void OnLineClicked(HWND dialog, note::Pick pick) {
    if (pick.database != g_edit.database)
        return;
    g_edit.line_offset = pick.offset;
    SetWindowText(dialog, "Modify " + std::string(EditedName()));
    ClearLine(dialog);
    mapdata::RecordBuffer record;
    const int count = mapdata::ReadRecord(g_edit.database, g_edit.line_offset, record);
    const auto kept = static_cast<std::size_t>(std::clamp(count, 0, mapdata::kMaxReadPoints));
    for (std::size_t i = 0; i < kept; ++i)
        g_edit.points.push_back({record.points[i], record.piece_starts[i]});
    SetDlgItemText(dialog, kNameBox, record.name);
    g_edit.mode = kChangeLine;
    RefillList(dialog);
    for (int id : {kUpdate, kDeleteLine, kPlace})
        EnableButton(dialog, id, true);
}

void OnUpdate(HWND dialog) {
    mapdata::RecordBuffer record;
    record.name = GetDlgItemText(dialog, kNameBox, mapdata::kNameCapacity);
    record.texts = {};
    record.map_code.clear();
    for (std::size_t i = 0; i < g_edit.points.size(); ++i) {
        record.points[i] = g_edit.points[i].at;
        record.piece_starts[i] = g_edit.points[i].starts_piece;
    }
    mapdata::WriteRecord(g_edit.database, g_edit.line_offset, g_edit.mode,
                         static_cast<int>(g_edit.points.size()), record);
    g_edit.mode = kAddLine;
    g_edit.modified = true;
    ClearLine(dialog);
    mapdata::SetStatusLines("DataBase Updated");
    EndPlacing();
    DisableEditing(dialog);
}

void OnDeleteLine(HWND dialog) {
    EndPlacing();
    mapdata::WriteRecord(g_edit.database, g_edit.line_offset, mapdata::kDeleteRecord, 0,
                         mapdata::RecordBuffer{});
    g_edit.modified = true;
    ClearLine(dialog);
    g_edit.line_offset = 0;
    g_edit.mode = kAddLine;
    mapdata::SetStatusLines("Item Deleted");
    DisableEditing(dialog);
}

// The road window goes with the old map-point table and comes back over the new one.
void ReloadRoads() {
    mapdata::SetStatusLines("Loading New Map Pts");
    if (mapview::Windows().road_window)
        DestroyWindow(mapview::Windows().road_window);
    mapdata::LoadMapPoints();
    if (mapview::Windows().main_window)
        mapview::Windows().road_window =
            CreateWindow("ROAD", "", WS_CHILD, 0, 0, 0, 0, mapview::Windows().main_window);
}

void OnExit(HWND dialog) {
    const LineEditor edit = g_edit;
    DestroyWindow(dialog);
    if (edit.modified) {
        // The compacted file moves records, so the selection's offsets would go stale.
        query::ReleaseQuerySelection();
        mapdata::Restructure(edit.database);
    }
    if (mapview::Windows().main_window)
        InvalidateRect(mapview::Windows().main_window);
    if (edit.modified && edit.database == 0)
        ReloadRoads();
    EndPlacing();
    State().map_flag = false;
}

void OnDestroy(HWND dialog) {
    if (mapview::Windows().update_dialog == dialog) {
        mapview::Windows().update_dialog = 0;
        State().edited_database = -1;
    }
}

bool FromControl(HWND dialog, int id, LPARAM lParam) {
    return NotifyControl(lParam) != 0 && NotifyControl(lParam) == GetDlgItem(dialog, id);
}

bool OnCommand(HWND dialog, int id, LPARAM lParam) {
    switch (id) {
        case note::kRecordPicked:
            OnLineClicked(dialog, note::PickFromParam(lParam));
            return true;
        case note::kRedrawDatabase:
            OnPlacingClick(dialog, PointFromParam(lParam));
            return true;
        case note::kLeavingMap:
            OnExit(dialog);
            return true;
        case kNameBox:
            // Enter sends this id too, from no control: the dialog has no default button.
            if (FromControl(dialog, kNameBox, lParam))
                OnNameNotified(dialog);
            return true;
        case kPointList:
            // Escape and the close box send this id from no control: they close the dialog.
            if (!FromControl(dialog, kPointList, lParam))
                OnExit(dialog);
            else if (NotifyCode(lParam) == LBN_SELCHANGE)
                OnListSelectionChanged(dialog);
            return true;
        default:
            break;
    }
    if (NotifyCode(lParam) != BN_CLICKED)
        return false;
    switch (id) {
        case kUpdate:
            OnUpdate(dialog);
            return true;
        case kPlace:
            StartPlacing();
            return true;
        case kDeletePoint:
            OnDeletePoint(dialog);
            return true;
        case kDeleteLine:
            OnDeleteLine(dialog);
            return true;
        case kExit:
            OnExit(dialog);
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT ROADDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OpenEditor(dialog, lParam);
            return 1;
        case WM_COMMAND:
            return OnCommand(dialog, static_cast<int>(wParam), lParam) ? 1 : 0;
        case WM_DESTROY:
            OnDestroy(dialog);
            return 0;
        default:
            return 0;
    }
}

void OpenMapUpdateDialog(HWND owner) {
    const int database = State().map_flag ? 0 : mapdata::Session().current_database;
    mapview::Windows().update_dialog = CreateDialog("ROAD", owner, ROADDLGPROC, LPARAM{database});
}

}  // namespace databases
