/*
 * Carries out the menu commands that switch display options, and the one that clears the query
 * selection. Each toggle inverts a flag in mapview::Options() and hands the new value to Check, so
 * the menu mark follows the flag and not the menu's own state. The further effects differ: status
 * text, emptied labels, a note to the ribbon or a repaint.
 */
#include "databases/queryselection.h"
#include "mapdata/report.h"
#include "mapdata/selection.h"
#include "mapview/handles.h"
#include "mapview/labels.h"
#include "mapview/view.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/commands.h"

using namespace platform;

namespace shell::commands {

namespace {

void Check(int item, bool on) {
    CheckMenuItem(mapview::Windows().menu, item, on ? MF_CHECKED : MF_UNCHECKED);
}

}  // namespace

void ToggleClickOnLabels() {
    const bool on = !mapview::Options().click_labels;
    mapview::Options().click_labels = on;
    mapdata::SetStatusLines(on ? "Display Names" : "Name Display Off", " ");
    Check(cmd::kClickOnLabels, on);
    // The labels placed so far go at the next repaint.
    mapview::Labels().entries.clear();
}

void ToggleShowCoordinates() {
    const bool on = !mapview::Options().show_coords;
    mapview::Options().show_coords = on;
    Check(cmd::kShowCoordinates, on);
    // Sent on switching off only; the ribbon gets the same note once a map's zoom has been read.
    if (!on && mapview::Windows().ribbon)
        SendMessage(mapview::Windows().ribbon, WM_COMMAND, note::kShowZoom, 0);
}

void ToggleShowAllLabels(HWND hwnd) {
    const bool on = !mapview::Options().show_names;
    mapview::Options().show_names = on;
    mapdata::SetStatusLines(on ? "Display Names" : "NO Name Display", " ");
    Check(cmd::kShowAllLabels, on);
    // Without a selection the flag still changes, but no repaint is asked for.
    if (mapdata::Selection().exists)
        InvalidateRect(hwnd);
}

void WipeClear(HWND hwnd) {
    databases::query::WipeQuerySelection();
    mapdata::SetStatusLines("Query Memory Clear", " ");
    mapview::Labels().entries.clear();
    InvalidateRect(hwnd);
}

}  // namespace shell::commands
