#include "mapdata/report.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/commands.h"
#include "shell/state.h"

using namespace platform;

namespace commands {

namespace {

void Check(int item, bool on) {
    CheckMenuItem(Main().menu, item, on ? MF_CHECKED : MF_UNCHECKED);
}

}  // namespace

void ToggleClickOnLabels() {
    const bool on = !Opts().click_labels;
    Opts().click_labels = on;
    SetStatusLines(on ? "Display Names" : "Name Display Off", " ");
    Check(cmd::kClickOnLabels, on);
    // The labels placed so far go at the next repaint.
    Labels().entries.clear();
}

void ToggleShowCoordinates() {
    const bool on = !Opts().show_coords;
    Opts().show_coords = on;
    Check(cmd::kShowCoordinates, on);
    if (!on && Main().ribbon)
        SendMessage(Main().ribbon, WM_COMMAND, note::kShowZoom, 0);
}

void ToggleShowAllLabels(HWND hwnd) {
    const bool on = !Opts().show_names;
    Opts().show_names = on;
    SetStatusLines(on ? "Display Names" : "NO Name Display", " ");
    Check(cmd::kShowAllLabels, on);
    if (Selection().exists)
        InvalidateRect(hwnd);
}

}  // namespace commands
