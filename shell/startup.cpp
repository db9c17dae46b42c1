#include "shell/startup.h"

#include <cstdlib>

#include "databases/databasestate.h"
#include "mapdata/mapfiles.h"
#include "mapdata/mappoints.h"
#include "mapdata/mapwatch.h"
#include "mapdata/pictures.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/text.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/labels.h"
#include "mapview/mapwindow.h"
#include "mapview/pointer.h"
#include "mapview/roadwindow.h"
#include "mapview/view.h"
#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "printing/printstate.h"
#include "resources/commandids.h"
#include "resources/resources.h"
#include "shell/mainwindow.h"
#include "shell/mapsession.h"
#include "shell/mapswitch.h"
#include "shell/startingmap.h"
#include "shell/titlewindow.h"
#include "shell/windows.h"
#include "toolwindows/miniview.h"
#include "toolwindows/ribbon.h"

using namespace platform;

namespace shell {

namespace {

HWND CreateTitleWindow() {
    Title().mode = true;
    Title().window = CreateWindow("TITLE", "Terravex for Windows",
                                  WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 25, 425, 390);
    return Title().window;
}

HWND CreateMainWindow() {
    return CreateWindow("MAP", "Default",
                        WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN, 0, 0,
                        CW_USEDEFAULT, CW_USEDEFAULT);
}

}  // namespace

std::string MapCodeFromSetting(std::string_view value) {
    // Any length passes here; the cut to three characters follows.
    if (!mapdata::IsValidMapCode(value, value.size()))
        return std::string(mapdata::kDefaultMapCode);
    return std::string(mapdata::CutUtf8(value, mapdata::kMapCodeCapacity));
}

HWND StartProgram(int show_state) {
    if (!RegisterWindowClasses())
        return 0;
    // What rewrites killed before their rename left in the folder of maps (a New Map, a
    // compaction): only files whose writer is gone.
    platform::RemoveRewriteLeftovers(".");
    // A folder whose only map is in its catalogue (one that tvx made) opens that map.
    mapdata::Session().code = StartingMapCode(
        MapCodeFromSetting(GetProfileString("Terravex", "code", mapdata::kDefaultMapCode)));
    InstallMapWindowHooks();
    mapview::QuitAfterFirstPaint(std::getenv("TERRAVEX_QUIT_AFTER_FIRST_PAINT") != nullptr);

    if (const HWND title = CreateTitleWindow())
        SendMessage(title, WM_VSCROLL, 0, 0);
    const HWND main_window = CreateMainWindow();
    if (!main_window)
        return 0;
    mapview::Windows().main_window = main_window;
    ShowWindow(main_window, show_state);
    // The program's own loop takes a message only when no dialog's loop runs: a map whose
    // files were changed under the program is reloaded there, before the message is handled.
    // The main window's accelerators (F1, Ctrl+Q) work wherever its keyboard focus is, in
    // the open update dialog too; that dialog then takes its keyboard messages before the
    // loop translates them.
    SetMessageFilter([](const MSG& msg) {
        if (mapdata::MapFilesChanged() && mapview::Windows().main_window)
            ReloadChangedMap(mapview::Windows().main_window);
        if (msg.message == WM_COMMAND && msg.wParam == WPARAM(note::kMapFilesChanged))
            return true;
        return TranslateAccelerator(mapview::Windows().main_window, resources::MainAccelerators(),
                                    msg) ||
               (mapview::Windows().update_dialog != 0 &&
                IsDialogMessage(mapview::Windows().update_dialog, msg));
    });
    return main_window;
}

void ResetProgramState() {
    ReleaseMapHold();
    mapdata::StopWatchingMapFiles();
    mapdata::Session() = mapdata::MapSession{};
    mapdata::Pictures() = mapdata::MapPictures{};
    mapdata::MapPoints() = mapdata::MapPointTable{};
    mapdata::Selection() = mapdata::QuerySelection{};
    mapview::View() = mapview::MapView{};
    mapview::Options() = mapview::ViewOptions{};
    mapview::Windows() = mapview::MainWindowHandles{};
    mapview::Pointer() = mapview::PointerState{};
    mapview::Distances() = mapview::DistanceState{};
    mapview::Labels() = mapview::LabelTable{};
    databases::State() = databases::DatabaseState{};
    toolwindows::Ribbon() = toolwindows::RibbonState{};
    toolwindows::Mini() = toolwindows::MiniViewState{};
    printing::JobState().factors = mapdata::PrintFactors{};
    Title() = TitleState{};
}

int TerravexMain(int show_state) {
    if (StartProgram(show_state))
        RunMessageLoop();
    return 0;
}

}  // namespace shell
