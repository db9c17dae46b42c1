#include "shell/maplink.h"

#include <string>

#include "mapdata/mapfiles.h"
#include "platform/base/file.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "shell/ids.h"
#include "shell/mapsession.h"
#include "shell/state.h"

using namespace platform;

namespace {

void DestroyToolWindow(HWND& handle, int menu_item) {
    if (!handle)
        return;
    DestroyWindow(handle);
    handle = 0;
    CheckMenuItem(Main().menu, menu_item, MF_UNCHECKED);
}

}  // namespace

bool IsOpenableMapLink(std::string_view code) {
    // A linked code holds up to 5 characters; one that is no map code names no map, rather
    // than being cut to some other map's code.
    return mapdata::IsValidMapCode(code, kMapCodeCapacity) &&
           FileExists(mapdata::SetupFileName(code));
}

void FollowMapLink(HWND hwnd) {
    if (Pointer().place_mode)
        return;
    const std::string code = Record().map_code;
    if (!IsOpenableMapLink(code))
        return;
    if (Main().road_window) {
        DestroyWindow(Main().road_window);
        Main().road_window = 0;
    }
    App().map_code = code;
    DestroyToolWindow(Main().scale_window, cmd::kShowScale);
    DestroyToolWindow(Main().legend_window, cmd::kShowLegend);
    LoadMapSession(hwnd, true);
    if (Main().mini_view)
        SendMessage(Main().mini_view, WM_RBUTTONUP, 0, 0);
    InvalidateRect(hwnd);
}
