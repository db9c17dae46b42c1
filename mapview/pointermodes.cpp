// The commands that change what a press on the map does, and the distance measuring.
#include "mapdata/report.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/pointer.h"
#include "mapview/roadwindow.h"
#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "resources/commandids.h"

using namespace platform;

namespace mapview {

namespace {

constexpr mapdata::WorldPoint kNoPoint{-1, 0};

}  // namespace

void StartAreaSelection() {
    Pointer().area_selection = true;
    mapdata::SetStatusLines("Click Cursor on Base Point", " ");
    Windows().map_cursor = LoadCursor("PASTE");
}

void ToggleRange(HWND hwnd) {
    PointerState& p = Pointer();
    if (p.anchor.x != -1) {
        p.range_mode = false;
        p.anchor = kNoPoint;
        p.end = kNoPoint;
        CheckMenuItem(Windows().menu, cmd::kSetRange, MF_UNCHECKED);
        InvalidateRect(hwnd);
        mapdata::SetStatusLines("Range Function Inactive");
        return;
    }
    // Without a base point the command arms range mode, again if it was armed already.
    ShowMapCursor("RANGE1");
    p.range_mode = true;
    CheckMenuItem(Windows().menu, cmd::kSetRange, MF_CHECKED);
    mapdata::SetStatusLines("Range Function Active", "Click on Base Point");
}

void ResetDistance() {
    Distances().total = 0;
    Distances().base = kNoPoint;
    mapdata::SetStatusLines("Distance Function Reset", " ", " ", " ");
}

}  // namespace mapview
