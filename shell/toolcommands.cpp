/*
 * Carries out the commands that show or hide the map's tool windows and switch the ribbon's tool
 * set. Each toggle takes the handle in mapview::Windows() as its state: nonzero means open, so the
 * window is destroyed; zero means it is created to fit the current client area. The menu's check
 * mark is set in the same call, so handle and mark change together.
 */
#include <algorithm>
#include <cstdint>

#include "mapdata/report.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/commands.h"
#include "shell/mapsession.h"
#include "shell/windows.h"
#include "toolwindows/ribbon.h"

using namespace platform;

namespace shell::commands {

namespace {

constexpr int kMinScaleWidth = 60;
constexpr int kScaleHeight = 50;
constexpr int kScaleAboveBottom = 75;
constexpr int kLegendWidth = 100;
constexpr int kLegendBase = 25;
constexpr int kLegendRow = 15;

Size ClientSize(HWND hwnd) {
    const Rect r = GetClientRect(hwnd);
    return {r.Width(), r.Height()};
}

void Check(int item, bool on) {
    CheckMenuItem(mapview::Windows().menu, item, on ? MF_CHECKED : MF_UNCHECKED);
}

// Destroys a tool window whose handle the dispatcher keeps; the window may clear the handle
// and its check mark itself as it goes.
void DestroyShown(HWND& handle, int item) {
    DestroyWindow(handle);
    // The reference names the field in Windows() itself, so the next toggle sees 0 and creates the
    // window again.
    handle = 0;
    Check(item, false);
}

}  // namespace

// Scale 100 at zoom 1 gives 500, then 125 pixels; at zoom 2 it gives 62. Scale 7000 makes 35000,
// which wraps to -30536 and ends negative, so the minimum of 60 applies. A zoom below 1 counts as
// 1, which also avoids a division by zero.
int ScaleWindowWidth(int scale, int zoom) {
    // The width is figured in 16 bits, as the scale is held.
    const auto five = static_cast<std::int16_t>(5 * scale);
    const auto quarter = static_cast<std::int16_t>(five / 4);
    const auto width = static_cast<std::int16_t>(quarter / std::max(zoom, 1));
    return std::max<int>(width, kMinScaleWidth);
}

int LegendWindowHeight() {
    int defined = 0;
    for (int db = 1; db <= 24; ++db) {
        if (mapdata::DatabaseName(db) != "<not defined>")
            ++defined;
    }
    // Three defined databases give 25 + 15 * 3 = 70 pixels; none gives 25.
    return kLegendBase + kLegendRow * defined;
}

void ToggleMiniView(HWND hwnd) {
    if (mapview::Windows().mini_view) {
        DestroyShown(mapview::Windows().mini_view, cmd::kMiniView);
        return;
    }
    FitThumbnailToClient(ClientSize(hwnd));
    CreateMiniView(hwnd, ClientSize(hwnd));
    Check(cmd::kMiniView, true);
}

void ToggleRibbon(HWND hwnd) {
    if (mapview::Windows().ribbon) {
        DestroyShown(mapview::Windows().ribbon, cmd::kCommandRibbon);
        // The tool set can be switched from the menu only while there is a ribbon to show it.
        EnableMenuItem(mapview::Windows().menu, cmd::kAlternateTools, MF_GRAYED);
        return;
    }
    CreateRibbon(hwnd, ClientSize(hwnd));
    Check(cmd::kCommandRibbon, true);
    EnableMenuItem(mapview::Windows().menu, cmd::kAlternateTools, MF_ENABLED);
}

void ToggleScaleWindow(HWND hwnd) {
    if (mapview::Windows().scale_window) {
        DestroyShown(mapview::Windows().scale_window, cmd::kShowScale);
        return;
    }
    // In a client area 300 pixels high the window spans 225 to 275, leaving 25 pixels free beneath
    // it.
    const Rect client = GetClientRect(hwnd);
    mapview::Windows().scale_window = CreateWindow(
        "SCALE", "Scale", WS_CHILD | WS_VISIBLE | WS_CAPTION, client.left,
        client.bottom - kScaleAboveBottom,
        ScaleWindowWidth(mapdata::Session().scale, mapview::View().zoom), kScaleHeight, hwnd);
    Check(cmd::kShowScale, true);
}

void ToggleLegendWindow(HWND hwnd) {
    if (mapview::Windows().legend_window) {
        DestroyShown(mapview::Windows().legend_window, cmd::kShowLegend);
        return;
    }
    const Rect client = GetClientRect(hwnd);
    mapview::Windows().legend_window =
        CreateWindow("LEGEND", "Legend", WS_CHILD | WS_VISIBLE | WS_CAPTION, client.left,
                     client.bottom / 2, kLegendWidth, LegendWindowHeight(), hwnd);
    Check(cmd::kShowLegend, true);
}

void SwitchToolSet() {
    const bool alternate = !toolwindows::Ribbon().alternate_tools;
    toolwindows::Ribbon().alternate_tools = alternate;
    Check(cmd::kAlternateTools, alternate);
    mapdata::SetStatusLines(alternate ? "Alternate Tools" : "Standard Tools", " ");
    if (mapview::Windows().ribbon) {
        // The existing ribbon gets WM_CREATE again instead of being replaced. The flag must be
        // flipped before this, so that the handler runs with the new set.
        SendMessage(mapview::Windows().ribbon, WM_CREATE, 0, 0);
        InvalidateRect(mapview::Windows().ribbon);
    }
}

}  // namespace shell::commands
