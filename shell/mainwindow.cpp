/*
 * Supplies the map window with the shell's four hooks: loading the session, building the tools,
 * running commands and closing. MakeTools restores the saved switches into the menu, the view
 * options and the tool windows, and attaches the menu once its items are set. Closing drops the
 * session's data and posts the quit message, which ends the message loop.
 */
#include "shell/mainwindow.h"

#include <string_view>

#include "mapdata/mapfiles.h"
#include "mapdata/mapwatch.h"
#include "mapdata/pictures.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/mapwindow.h"
#include "mapview/view.h"
#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "printing/print.h"
#include "resources/commandids.h"
#include "shell/dispatcher.h"
#include "shell/mapsession.h"
#include "shell/titlewindow.h"
#include "shell/windows.h"
#include "toolwindows/ribbon.h"

using namespace platform;

namespace shell {

namespace {

// Any value but 0 is on, so the default 8 that RestoreOption reads for a missing key counts as on.
bool SwitchOn(int value) {
    return value != 0;
}

// Reads a WIN.INI switch of the section "Terravex" (default 8: on when absent); a switch that
// is on checks its menu item. Returns the value read.
int RestoreOption(HMENU menu, std::string_view key, int item) {
    const int value = GetProfileInt("Terravex", key, 8);
    if (value != 0)
        CheckMenuItem(menu, item, MF_CHECKED);
    return value;
}

void CreateChildWindows(HWND hwnd, HMENU menu, Size client) {
    if (SwitchOn(RestoreOption(menu, "MiniWnd", cmd::kMiniView))) {
        CreateMiniView(hwnd, client);
    }
    // The tool set is settled before CreateRibbon, so the ribbon is created with its final choice.
    // With CommDlg 0 and Alt 1 the ribbon stays away, the standard set is kept and the menu item
    // is greyed.
    toolwindows::Ribbon().alternate_tools = false;
    if (SwitchOn(RestoreOption(menu, "CommDlg", cmd::kCommandRibbon))) {
        if (GetProfileInt("Terravex", "Alt", 0) != 0) {
            CheckMenuItem(menu, cmd::kAlternateTools, MF_CHECKED);
            toolwindows::Ribbon().alternate_tools = true;
        }
        CreateRibbon(hwnd, client);
    } else {
        EnableMenuItem(menu, cmd::kAlternateTools, MF_GRAYED);
    }
}

void RestoreOptions(HMENU menu) {
    CheckMenuItem(menu, cmd::kZoomBase + mapview::View().zoom, MF_CHECKED);
    mapview::ViewOptions& options = mapview::Options();
    options.show_coords = SwitchOn(RestoreOption(menu, "ShowCoords", cmd::kShowCoordinates));
    options.show_names = SwitchOn(RestoreOption(menu, "ShowNames", cmd::kShowAllLabels));
    // Unlike the two switches above, this one defaults to 0, so labels answer clicks only when the
    // setting asks for it.
    options.click_labels = GetProfileInt("Terravex", "Display", 0) != 0;
    if (options.click_labels)
        CheckMenuItem(menu, cmd::kClickOnLabels, MF_CHECKED);
}

void LoadMap(HWND hwnd) {
    // True asks for the full load; ChangeZoom passes false for the partial one.
    LoadMapSession(hwnd, true);
}

void MakeTools(HWND hwnd, HMENU menu) {
    const Rect client = GetClientRect(hwnd);
    CreateChildWindows(hwnd, menu, {client.Width(), client.Height()});
    RestoreOptions(menu);
    if (!printing::PrinterAvailable()) {
        EnableMenuItem(menu, cmd::kPrintMap, MF_GRAYED);
        EnableMenuItem(menu, cmd::kPrintSetup, MF_GRAYED);
    }
    ApplyMapAccess(menu);
    SetMenu(hwnd, menu);
    // The title window stays up until the tools and the menu are in place, and may not exist at
    // all.
    if (Title().window)
        DestroyWindow(Title().window);
}

}  // namespace

void InstallMapWindowHooks() {
    mapview::SetMapWindowHooks({LoadMap, MakeTools, DispatchCommand, CloseMapWindow});
}

// Assigning fresh objects releases what the old pictures and selection held. The window itself is
// not destroyed here; main destroys those that remain after TerravexMain returns.
void CloseMapWindow(HWND) {
    mapdata::Pictures() = mapdata::MapPictures{};
    mapdata::Selection() = mapdata::QuerySelection{};
    mapdata::RemoveOwnScratchFile();
    PostQuitMessage(0);
}

}  // namespace shell
