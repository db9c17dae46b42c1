#include "shell/mapswitch.h"

#include "databases/queryselection.h"
#include "mapdata/mappoints.h"
#include "mapdata/mapwatch.h"
#include "mapdata/report.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/mapsession.h"

using namespace platform;

namespace shell {

namespace {

void CloseToolWindow(HWND& handle, int menu_item) {
    if (!handle)
        return;
    DestroyWindow(handle);
    handle = 0;
    CheckMenuItem(mapview::Windows().menu, menu_item, MF_UNCHECKED);
}

}  // namespace

void SwitchToMap(HWND main_window, const std::optional<std::string>& code) {
    // An update dialog keeps record offsets into the files of the map it was opened on: it
    // closes as its Quit does (what was entered stays, what was only typed goes), and its file
    // is compacted while its map is still the current one.
    if (mapview::Windows().update_dialog)
        SendMessage(mapview::Windows().update_dialog, WM_COMMAND, note::kLeavingMap, 0);
    if (mapview::Windows().road_window) {
        DestroyWindow(mapview::Windows().road_window);
        mapview::Windows().road_window = 0;
    }
    mapdata::MapPoints() = mapdata::MapPointTable{};
    // The selection and its scratch file of found addresses belong to the map being left: they
    // go under its code, before the new one is set.
    databases::query::WipeQuerySelection();
    if (code)
        mapdata::Session().code = *code;
    CloseToolWindow(mapview::Windows().scale_window, cmd::kShowScale);
    CloseToolWindow(mapview::Windows().legend_window, cmd::kShowLegend);
    LoadMapSession(main_window, true);
    if (mapview::Windows().mini_view)
        SendMessage(mapview::Windows().mini_view, WM_COMMAND, note::kMiniViewRecalculate, 0);
    InvalidateRect(main_window);
}

void ReloadChangedMap(HWND main_window) {
    const std::string changed = mapdata::FileWatch().changed_file;
    const std::string refused = mapdata::FileWatch().refused;
    // A scratch file that another program wrote or put in place is not removed as the
    // program's own, now or later.
    const bool scratch_own = mapdata::FileWatch().scratch_own &&
                             mapdata::RecordFileAsRemembered(mapdata::kScratchDatabase);
    SwitchToMap(main_window, std::nullopt);
    mapdata::FileWatch().scratch_own = scratch_own;
    mapdata::SetStatusLines("Map Reloaded", " -" + changed + " Changed",
                            refused.empty() ? " " : refused, " ");
}

}  // namespace shell
