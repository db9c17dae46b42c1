/*
 * Registers the window classes from one table and creates the mini view and the ribbon as children
 * of the main window. Registration must come first, because windows are created by class name.
 * Both creators store the new handle in mapview::Windows(), where the menu toggles look to see
 * whether the window is open.
 */
#include "shell/windows.h"

#include <array>

#include "mapview/handles.h"
#include "mapview/mapwindow.h"
#include "mapview/roadwindow.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "shell/titlewindow.h"
#include "toolwindows/legendwindow.h"
#include "toolwindows/miniview.h"
#include "toolwindows/ribbon.h"
#include "toolwindows/scalewindow.h"

using namespace platform;

namespace shell {

namespace {

// Shared by both creators: the ribbon fills the rows 0 to 29 and the mini view starts at 30,
// whether or not a ribbon is shown.
constexpr int kRibbonHeight = 30;

struct ClassRow {
    const char* name;
    WNDPROC procedure;
    const char* cursor;  // nullptr: the window sets its own
    SysColor background;
};

}  // namespace

bool RegisterWindowClasses() {
    const std::array<ClassRow, 7> rows{{
        {"MAP", mapview::MAPWNDPROC, nullptr, SysColor::Window},
        {"SCALE", toolwindows::SCALEWNDPROC, "*arrow", SysColor::Window},
        {"LEGEND", toolwindows::LEGENDWNDPROC, "*arrow", SysColor::Window},
        {"ROAD", mapview::ROADPROC, "*arrow", SysColor::Window},
        {"TITLE", TITLEWNDPROC, "*arrow", SysColor::GrayText},
        {"COMMAND", toolwindows::COMMDLGPROC, "*arrow", SysColor::GrayText},
        {"MINI", toolwindows::MINIWNDPROC, "HAND", SysColor::Window},
    }};
    // The first failure ends the loop, but classes registered before it stay; a second call skips
    // them.
    for (const ClassRow& row : rows) {
        WindowClass wc;
        wc.name = row.name;
        wc.procedure = row.procedure;
        wc.style = CS_DBLCLKS;
        wc.cursor = row.cursor ? LoadCursor(row.cursor) : 0;
        wc.background = row.background;
        // A later start in the same process (the tests boot the program many times) uses the
        // classes that the first one registered.
        if (!IsClassRegistered(row.name) && !RegisterClass(wc))
            return false;
    }
    return true;
}

void CreateMiniView(HWND main_window, Size client) {
    // A client area of 640 x 480 gives a window 160 wide and 160 high plus the caption's height.
    mapview::Windows().mini_view = CreateWindow(
        "MINI", "Mini View", WS_CHILD | WS_VISIBLE | WS_CAPTION, 0, kRibbonHeight, client.width / 4,
        client.height / 3 + GetSystemMetrics(SM_CYCAPTION), main_window);
}

void CreateRibbon(HWND main_window, Size client) {
    mapview::Windows().ribbon = CreateWindow("COMMAND", "", WS_CHILD | WS_VISIBLE, 0, 0,
                                             client.width, kRibbonHeight, main_window);
}

}  // namespace shell
