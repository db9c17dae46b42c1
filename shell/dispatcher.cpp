#include "shell/dispatcher.h"

#include <algorithm>

#include "databases/dbattributesdialog.h"
#include "databases/dbselectdialog.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "shell/ids.h"
#include "shell/mapsession.h"
#include "shell/mapwindow.h"
#include "shell/state.h"
#include "toolwindows/legendwindow.h"
#include "toolwindows/scaledialog.h"
#include "toolwindows/scalewindow.h"

using namespace platform;

void ChangeZoom(HWND hwnd, int zoom) {
    zoom = std::clamp(zoom, 1, 5);
    const HMENU menu = Main().menu;
    for (int id = cmd::kZoomNormal; id <= cmd::kZoomOut5; ++id)
        CheckMenuItem(menu, id, MF_UNCHECKED);
    CheckMenuItem(menu, cmd::kZoomBase + zoom, MF_CHECKED);
    Session().zoom = zoom;
    LoadMapSession(hwnd, false);
    InvalidateRect(hwnd);
    if (Main().ribbon)
        SendMessage(Main().ribbon, WM_COMMAND, note::kShowZoom, 0);
    if (Main().mini_view) {
        SendMessage(Main().mini_view, WM_HSCROLL, 0, 0);
        SendMessage(Main().mini_view, WM_RBUTTONUP, 0, 0);
    }
    if (Main().scale_window)
        InvalidateRect(Main().scale_window);
}

void DispatchCommand(HWND hwnd, int id, UINT message, LPARAM) {
    if (message != WM_COMMAND)
        return;
    if (id >= cmd::kZoomNormal && id <= cmd::kZoomOut5) {
        ChangeZoom(hwnd, id - cmd::kZoomBase);
        return;
    }
    switch (id) {
        case cmd::kExit:
            CloseMapWindow(hwnd);
            break;
        case cmd::kSelectDatabase:
            RunSelectDatabaseDialog(hwnd);
            break;
        case cmd::kChangeDbAttributes:
            RunChangeDbAttributesDialog(hwnd);
            break;
        case cmd::kShowScale:
            ToggleScaleWindow(hwnd);
            break;
        case cmd::kShowLegend:
            ToggleLegendWindow(hwnd);
            break;
        case cmd::kSetScale:
            RunSetScaleDialog(hwnd);
            break;
        case cmd::kRepaintNow:
            InvalidateRect(hwnd);
            UpdateWindow(hwnd);
            break;
        default:
            break;
    }
}
