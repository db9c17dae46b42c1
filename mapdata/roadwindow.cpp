/*
 * Ties the map-point table to a window's life: destroying the window empties the table, and other
 * messages get default handling.
 */
#include "mapdata/roadwindow.h"

#include "platform/window.h"
#include "shell/state.h"

using namespace platform;

namespace {

void OnDestroy(HWND hwnd) {
    MapPoints() = MapPointTable{};
    // A handle that already names another window is kept.
    if (Main().road_window == hwnd)
        Main().road_window = 0;
}

}  // namespace

LRESULT ROADPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            OnDestroy(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
