/*
 * Takes the commands of the menu, the ribbon and the program's windows through one gate,
 * DispatchCommand, and hands them to their handlers. A double-click goes straight to the map link.
 * A WM_COMMAND must first pass two tests, that the map's files are unchanged and that the command
 * may run on a read-only map; zoom items then go to ChangeZoom and the rest to the switch in
 * RunCommand. ChangeZoom is also callable on its own, and it keeps the menu, the view and the tool
 * windows on the same factor.
 */
#include "shell/dispatcher.h"

#include <algorithm>
#include <string_view>

#include "mapdata/mapwatch.h"
#include "mapdata/report.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/pointer.h"
#include "mapview/view.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/commands.h"
#include "shell/mainwindow.h"
#include "shell/maplink.h"
#include "shell/mapsession.h"
#include "shell/savesetup.h"

using namespace platform;

namespace shell {

void UncheckZoomItems(HMENU menu) {
    // The loop relies on the zoom items having consecutive ids.
    for (int id = cmd::kZoomNormal; id <= cmd::kZoomOut5; ++id) {
        CheckMenuItem(menu, id, MF_UNCHECKED);
    }
}

void ChangeZoom(HWND hwnd, int zoom) {
    // Out-of-range factors are pulled to the nearest end, 0 to 1 and 7 to 5, which also keeps the
    // id computed below within the zoom items.
    zoom = std::clamp(zoom, 1, 5);
    const HMENU menu = mapview::Windows().menu;
    // All the marks go first, so exactly one zoom item is checked afterwards; zoom 3 checks
    // kZoomBase + 3.
    UncheckZoomItems(menu);
    CheckMenuItem(menu, cmd::kZoomBase + zoom, MF_CHECKED);
    // The factor is stored before the load and the notices below, so that whatever they read from
    // the view is already the new value.
    mapview::View().zoom = zoom;
    LoadMapSession(hwnd, false);
    InvalidateRect(hwnd);
    // The tool windows can be hidden, in which case their handles are null and they are skipped.
    // The ribbon and the mini view are told by message, while the scale window only needs a
    // repaint.
    if (mapview::Windows().ribbon)
        SendMessage(mapview::Windows().ribbon, WM_COMMAND, note::kShowZoom, 0);
    if (mapview::Windows().mini_view)
        SendMessage(mapview::Windows().mini_view, WM_COMMAND, note::kMiniViewRecalculate, 0);
    if (mapview::Windows().scale_window)
        InvalidateRect(mapview::Windows().scale_window);
}

namespace {

// The commands that write into the map's files, by the status text each shows: refused while
// the map is shown read-only (the ribbon's buttons send them also while the menu greys them).
std::string_view EditingCommand(int id) {
    switch (id) {
        case cmd::kUpdateDatabase:
            return "Update DataBase";
        case cmd::kUpdateMap:
            return "Update Map";
        case cmd::kChangeDbAttributes:
            return "Change DB Attrib";
        case cmd::kSetScale:
            return "Set Scale";
        case cmd::kFindAddress:
            return "Find Address";
        case cmd::kSaveOverlay:
            return "Save Overlay";
        default:
            return {};
    }
}

// Returns true when the command must not run, after telling the user why. For kUpdateMap on a
// read-only map the status lines read "Update Map" and "Map is Read-Only", and UpdateMap is not
// called.
bool RefusedOnReadOnlyMap(int id) {
    const std::string_view name = EditingCommand(id);
    if (name.empty() || !mapdata::Session().read_only)
        return false;
    mapdata::SetStatusLines(name, "Map is Read-Only");
    return true;
}

// A command of the menu or the ribbon on a map whose files another program changed does
// nothing: the map is reloaded first, when the loop next takes a message, and says so. Exit
// and Help read no file of the map.
bool WaitsForReload(int id) {
    // The files are looked at last, so Exit, Help and ids above kPrintSetup never cause that
    // check. Ids are compared by order here, so the place of a new id decides whether it waits.
    return id <= cmd::kPrintSetup && id != cmd::kExit && id != cmd::kHelp &&
           !mapdata::MapFilesUnchanged();
}

// Invalidating only marks the window for painting; UpdateWindow has it painted at once.
void RepaintNow(HWND hwnd) {
    InvalidateRect(hwnd);
    UpdateWindow(hwnd);
}

// Ids without a case are ignored. The checks of DispatchCommand are not repeated here, so a call
// from elsewhere would bypass them.
void RunCommand(HWND hwnd, int id) {
    using namespace commands;
    switch (id) {
        case cmd::kMiniView:
            ToggleMiniView(hwnd);
            break;
        case cmd::kCommandRibbon:
            ToggleRibbon(hwnd);
            break;
        case cmd::kSelectDatabase:
            SelectDatabase(hwnd);
            break;
        case cmd::kChangeDbAttributes:
            ChangeDatabaseAttributes(hwnd);
            break;
        case cmd::kChangeMap:
            ChangeMap(hwnd);
            break;
        case cmd::kSaveSetup:
            SaveSetup();
            break;
        case cmd::kExit:
            CloseMapWindow(hwnd);
            break;
        case cmd::kAlternateTools:
            SwitchToolSet();
            break;
        case cmd::kClickOnLabels:
            ToggleClickOnLabels();
            break;
        case cmd::kInitializeNewMap:
            InitializeNewMap(hwnd);
            break;
        case cmd::kFindAddress:
            FindAddress(hwnd);
            break;
        case cmd::kPasteToClipboard:
            mapview::StartAreaSelection();
            break;
        case cmd::kShowCoordinates:
            ToggleShowCoordinates();
            break;
        case cmd::kShowScale:
            ToggleScaleWindow(hwnd);
            break;
        case cmd::kShowLegend:
            ToggleLegendWindow(hwnd);
            break;
        case cmd::kSetScale:
            SetScale(hwnd);
            break;
        case cmd::kShowAllLabels:
            ToggleShowAllLabels(hwnd);
            break;
        case cmd::kSelectOverlay:
            SelectOverlay(hwnd);
            break;
        case cmd::kSaveOverlay:
            SaveOverlay(hwnd);
            break;
        case cmd::kSetRange:
            mapview::ToggleRange(hwnd);
            break;
        case cmd::kUpdateMap:
            UpdateMap(hwnd);
            break;
        case cmd::kUpdateDatabase:
            UpdateDatabase(hwnd);
            break;
        case cmd::kQueryDatabase:
            QueryDatabase(hwnd);
            break;
        case cmd::kQueryMap:
            QueryMap(hwnd);
            break;
        case cmd::kResetDistance:
            mapview::ResetDistance();
            break;
        case cmd::kHelp:
            ShowProgramHelp(hwnd);
            break;
        case cmd::kWipeClear:
            WipeClear(hwnd);
            break;
        case cmd::kPrintMap:
            PrintMap(hwnd);
            break;
        case cmd::kPrintSetup:
            PrintSetup(hwnd);
            break;
        case cmd::kRepaintNow:
            RepaintNow(hwnd);
            break;
        default:
            break;
    }
}

}  // namespace

void DispatchCommand(HWND hwnd, int id, UINT message, LPARAM lParam) {
    // For a double-click lParam is the click point and id is not used; neither the reload test nor
    // the read-only test applies.
    if (message == WM_LBUTTONDBLCLK) {
        FollowMapLink(hwnd, PointFromParam(lParam));
        return;
    }
    // The order matters: the reload test precedes the read-only one, so a command on changed files
    // is dropped without a read-only notice.
    if (message != WM_COMMAND || WaitsForReload(id) || RefusedOnReadOnlyMap(id))
        return;
    if (id >= cmd::kZoomNormal && id <= cmd::kZoomOut5) {
        // The inverse of the sum in ChangeZoom: the item kZoomBase + 3 gives zoom 3.
        ChangeZoom(hwnd, id - cmd::kZoomBase);
        return;
    }
    RunCommand(hwnd, id);
}

}  // namespace shell
