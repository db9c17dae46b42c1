#include "shell/mapswitch.h"

#include "databases/queryselection.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/mapsession.h"
#include "shell/state.h"

using namespace platform;

namespace {

void CloseToolWindow(HWND& handle, int menu_item) {
    if (!handle)
        return;
    DestroyWindow(handle);
    handle = 0;
    CheckMenuItem(Main().menu, menu_item, MF_UNCHECKED);
}

}  // namespace

void SwitchToMap(HWND main_window, const std::optional<std::string>& code) {
    // An update dialog keeps record offsets into the files of the map it was opened on: it
    // closes as its Quit does (what was entered stays, what was only typed goes), and its file
    // is compacted while its map is still the current one.
    if (App().update_dialog)
        SendMessage(App().update_dialog, WM_COMMAND, note::kLeavingMap, 0);
    if (Main().road_window) {
        DestroyWindow(Main().road_window);
        Main().road_window = 0;
    }
    MapPoints() = MapPointTable{};
    // The selection and its scratch file of found addresses belong to the map being left: they
    // go under its code, before the new one is set.
    query::WipeQuerySelection();
    if (code)
        App().map_code = *code;
    Distances().clicked_database = -1;  // its offset was one of the old map's records
    CloseToolWindow(Main().scale_window, cmd::kShowScale);
    CloseToolWindow(Main().legend_window, cmd::kShowLegend);
    LoadMapSession(main_window, true);
    if (Main().mini_view)
        SendMessage(Main().mini_view, WM_RBUTTONUP, 0, 0);
    InvalidateRect(main_window);
}
