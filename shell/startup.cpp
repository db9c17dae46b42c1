#include "shell/startup.h"

#include <cstdlib>

#include "mapdata/draw.h"
#include "mapdata/mapfiles.h"
#include "mapdata/text.h"
#include "platform/base/profile.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "shell/state.h"
#include "shell/windows.h"

using namespace platform;

namespace {

constexpr std::string_view kDefaultMapCode = "usc";

HWND CreateTitleWindow() {
    App().title_mode = true;
    App().title_window = CreateWindow("TITLE", "Terravex for Windows",
                                      WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 25, 425, 390);
    return App().title_window;
}

HWND CreateMainWindow() {
    return CreateWindow("MAP", "Default",
                        WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN, 0, 0,
                        CW_USEDEFAULT, CW_USEDEFAULT);
}

// The map drawing tells the mini view when the query selection has been drawn anew.
void LinkDrawingToMiniView() {
    mapdata::Links().repaint_mini_view = [] {
        if (Main().mini_view)
            SendMessage(Main().mini_view, WM_HSCROLL, 0, 0);
    };
}

}  // namespace

std::string MapCodeFromSetting(std::string_view value) {
    // Any length passes here; the cut to three characters follows.
    if (!mapdata::IsValidMapCode(value, value.size()))
        return std::string(kDefaultMapCode);
    return std::string(mapdata::CutUtf8(value, kMapCodeCapacity));
}

HWND StartProgram(int show_state) {
    if (!RegisterWindowClasses())
        return 0;
    LinkDrawingToMiniView();
    App().map_code = MapCodeFromSetting(GetProfileString("Terravex", "code", kDefaultMapCode));
    App().quit_after_first_paint = std::getenv("TERRAVEX_QUIT_AFTER_FIRST_PAINT") != nullptr;

    if (const HWND title = CreateTitleWindow())
        SendMessage(title, WM_VSCROLL, 0, 0);
    const HWND main_window = CreateMainWindow();
    if (!main_window)
        return 0;
    App().main_window = main_window;
    ShowWindow(main_window, show_state);
    // The main window's accelerators (F1, Ctrl+Q) work wherever its keyboard focus is, in
    // the open update dialog too; that dialog then takes its keyboard messages before the
    // loop translates them.
    SetMessageFilter([](const MSG& msg) {
        return TranslateAccelerator(App().main_window, MainAccelerators(), msg) ||
               (App().update_dialog != 0 && IsDialogMessage(App().update_dialog, msg));
    });
    return main_window;
}

int TerravexMain(int show_state) {
    if (StartProgram(show_state))
        RunMessageLoop();
    return 0;
}
