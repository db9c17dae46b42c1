#include "databases/dbupdatedialog.h"

#include <cstdint>
#include <string>

#include "databases/databasestate.h"
#include "databases/queryselection.h"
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
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"

using namespace platform;

namespace databases {

namespace {

using namespace add_ids;

constexpr std::string_view kNoCoordinate = "<0>";

// The dialog's own state, kept while it exists.
struct UpdateState {
    int database = 1;        // the edited database, fixed when the dialog opens
    int mode = 0;            // mapdata::kAppendRecord or mapdata::kReplaceRecord
    std::uint32_t item = 0;  // record offset of the loaded item; 0 when none
    bool modified = false;   // an item was entered or deleted: Quit compacts the file
};
UpdateState g_state;

void ShowMapCursor(const char* name) {
    mapview::Windows().map_cursor = LoadCursor(name);
    SetCursor(mapview::Windows().map_cursor);
}

void EndPlacing() {
    mapview::Pointer().place_mode = false;
    ShowMapCursor("CROSSHAIR");
}

void EnableButtons(HWND dialog, bool enter_and_place, bool del) {
    EnableWindow(GetDlgItem(dialog, kEnter), enter_and_place);
    EnableWindow(GetDlgItem(dialog, kPlace), enter_and_place);
    EnableWindow(GetDlgItem(dialog, kDelete), del);
}

// The coordinate fields hold signed numbers or "<0>", which counts as 0.
std::int16_t CoordinateOf(HWND dialog, int id) {
    return static_cast<std::int16_t>(GetDlgItemInt(dialog, id).value_or(0));
}

// Back to the empty state: no item loaded, nothing typed, nothing placed.
void ClearItem(HWND dialog) {
    for (int id : {kNameBox, kText1Box, kText2Box, kText3Box, kMapCodeBox})
        SetDlgItemText(dialog, id, "");
    SetDlgItemText(dialog, kXCoord, kNoCoordinate);
    SetDlgItemText(dialog, kYCoord, kNoCoordinate);
    g_state.item = 0;
    g_state.mode = mapdata::kAppendRecord;
    EndPlacing();
    EnableButtons(dialog, false, false);
}

void OpenUpdate(HWND dialog) {
    g_state = UpdateState{};
    g_state.database = mapdata::Session().current_database;
    State().edited_database = g_state.database;
    SetWindowText(dialog, "Update " + mapdata::DatabaseName(g_state.database));
    EnableButtons(dialog, false, false);
}

void OnNameNotify(HWND dialog) {
    const bool named = !GetDlgItemText(dialog, kNameBox).empty();
    EnableWindow(GetDlgItem(dialog, kEnter), named);
    EnableWindow(GetDlgItem(dialog, kPlace), named);
}

void StartPlacing() {
    ShowMapCursor("PLACE");
    mapview::Pointer().place_mode = true;
    mapdata::SetStatusLines("Place Active", "Click on Location");
    if (mapview::Windows().main_window)
        SetFocus(mapview::Windows().main_window);
}

// A placing click at a client point of the main window: its world point is the item's.
void OnPlacingClick(HWND dialog, LPARAM lParam) {
    const Point at = PointFromParam(lParam);
    const int z = mapview::View().zoom;
    SetDlgItemInt(dialog, kXCoord,
                  static_cast<std::int16_t>((at.x + mapview::View().scroll_x) * z));
    SetDlgItemInt(dialog, kYCoord,
                  static_cast<std::int16_t>((at.y + mapview::View().scroll_y) * z));
    EndPlacing();
}

void EnterItem(HWND dialog) {
    mapdata::RecordBuffer record;
    record.name = GetDlgItemText(dialog, kNameBox, mapdata::kNameCapacity);
    record.texts[0] = GetDlgItemText(dialog, kText1Box, mapdata::kNameCapacity);
    record.texts[1] = GetDlgItemText(dialog, kText2Box, mapdata::kNameCapacity);
    record.texts[2] = GetDlgItemText(dialog, kText3Box, mapdata::kNameCapacity);
    record.map_code = GetDlgItemText(dialog, kMapCodeBox, mapdata::kLinkCodeCapacity);
    record.points[0] =
        mapdata::WorldPoint{CoordinateOf(dialog, kXCoord), CoordinateOf(dialog, kYCoord)};
    if (mapdata::WriteRecord(g_state.database, g_state.item, g_state.mode, 1, record) ==
        mapdata::kNoOffset)
        return;  // the fatal error ends the program
    g_state.modified = true;
    mapdata::SetStatusLines("Item Added");
    ClearItem(dialog);
}

void DeleteItem(HWND dialog) {
    // Without a loaded item the offset 0 would name the file's first record.
    if (g_state.mode != mapdata::kReplaceRecord)
        return;
    mapdata::WriteRecord(g_state.database, g_state.item, mapdata::kDeleteRecord, 0,
                         mapdata::RecordBuffer{});
    g_state.modified = true;
    ClearItem(dialog);
}

// An item of the query selection was clicked on the map; only the edited database's count.
void OnItemClicked(HWND dialog, note::Pick pick) {
    if (pick.database != g_state.database)
        return;
    const std::uint32_t offset = pick.offset;
    mapdata::RecordBuffer record;
    if (mapdata::ReadRecord(g_state.database, offset, record) == 0)
        return;  // the fatal error ends the program
    g_state.item = offset;
    g_state.mode = mapdata::kReplaceRecord;
    SetDlgItemText(dialog, kNameBox, record.name);
    SetDlgItemText(dialog, kText1Box, record.texts[0]);
    SetDlgItemText(dialog, kText2Box, record.texts[1]);
    SetDlgItemText(dialog, kText3Box, record.texts[2]);
    SetDlgItemText(dialog, kMapCodeBox, record.map_code);
    SetDlgItemInt(dialog, kXCoord, record.points[0].x);
    SetDlgItemInt(dialog, kYCoord, record.points[0].y);
    EndPlacing();
    EnableButtons(dialog, true, true);
}

void Quit(HWND dialog) {
    const UpdateState state = g_state;
    DestroyWindow(dialog);
    if (state.modified) {
        mapdata::Restructure(state.database);
        // The compacted file moved the records: the selection's offsets point nowhere now.
        query::ReleaseQuerySelection();
    }
    if (mapview::Windows().main_window)
        InvalidateRect(mapview::Windows().main_window);
    EndPlacing();
}

bool OnCommand(HWND dialog, int id, LPARAM lParam) {
    switch (id) {
        case note::kRecordPicked:
            OnItemClicked(dialog, note::PickFromParam(lParam));
            return true;
        case note::kRedrawDatabase:
            OnPlacingClick(dialog, lParam);
            return true;
        case note::kLeavingMap:
            Quit(dialog);
            return true;
        case kNameBox:
            OnNameNotify(dialog);
            return true;
        default:
            break;
    }
    if (NotifyCode(lParam) != BN_CLICKED)
        return false;
    switch (id) {
        case kPlace:
            StartPlacing();
            return true;
        case kEnter:
            EnterItem(dialog);
            return true;
        case kDelete:
            DeleteItem(dialog);
            return true;
        case kQuit:
            Quit(dialog);
            return true;
        case IDCANCEL:
            return true;  // the dialog ends only through Quit
        default:
            return false;
    }
}

}  // namespace

LRESULT ADDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OpenUpdate(dialog);
            return 1;
        case WM_COMMAND:
            return OnCommand(dialog, static_cast<int>(wParam), lParam) ? 1 : 0;
        case WM_DESTROY:
            // However the dialog goes (Quit, or with its owner), it is no longer the update
            // dialog and place mode has nobody to report to.
            if (mapview::Windows().update_dialog == dialog) {
                mapview::Windows().update_dialog = 0;
                State().edited_database = -1;
            }
            mapview::Pointer().place_mode = false;
            return 0;
        default:
            return 0;
    }
}

HWND OpenDatabaseUpdateDialog(HWND owner) {
    const HWND dialog = CreateDialog("ADD", owner, ADDDLGPROC);
    mapview::Windows().update_dialog = dialog;
    return dialog;
}

}  // namespace databases
