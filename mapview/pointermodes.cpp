#include "databases/queryselection.h"
#include "mapdata/mapfiles.h"
#include "mapdata/report.h"
#include "platform/base/file.h"
#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/commands.h"
#include "shell/state.h"

using namespace platform;

namespace commands {

namespace {

constexpr WorldPoint kNoPoint{-1, 0};

}  // namespace

void StartAreaSelection() {
    Pointer().area_selection = true;
    SetStatusLines("Click Cursor on Base Point", " ");
    Main().map_cursor = LoadCursor("PASTE");
}

void ToggleRange(HWND hwnd) {
    PointerState& p = Pointer();
    if (p.anchor.x != -1) {
        p.range_mode = false;
        p.anchor = kNoPoint;
        p.end = kNoPoint;
        CheckMenuItem(Main().menu, cmd::kSetRange, MF_UNCHECKED);
        InvalidateRect(hwnd);
        SetStatusLines("Range Function Inactive");
        return;
    }
    // Without a base point the command arms range mode, again if it was armed already.
    Main().map_cursor = LoadCursor("RANGE1");
    SetCursor(Main().map_cursor);
    p.range_mode = true;
    CheckMenuItem(Main().menu, cmd::kSetRange, MF_CHECKED);
    SetStatusLines("Range Function Active", "Click on Base Point");
}

void ResetDistance() {
    Distances().total = 0;
    Distances().base = kNoPoint;
    SetStatusLines("Distance Function Reset", " ", " ", " ");
}

void WipeClear(HWND hwnd) {
    query::WipeQuerySelection();
    SetStatusLines("Query Memory Clear", " ");
    Labels().entries.clear();
    InvalidateRect(hwnd);
}

}  // namespace commands
