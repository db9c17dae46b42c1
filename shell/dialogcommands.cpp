// The commands that open the dialogs of other parts of the program. Each shows its status
// texts and sets its flags here; the dialog itself is run by the part that owns it.
#include <string_view>

#include "catalogue/changemapdialog.h"
#include "catalogue/newmapdialog.h"
#include "databases/dbattributesdialog.h"
#include "databases/dbselectdialog.h"
#include "databases/overlaydialogs.h"
#include "databases/querydialog.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/report.h"
#include "shell/state.h"
#include "toolwindows/scaledialog.h"

using namespace platform;

namespace commands {

void SelectDatabase(HWND hwnd) {
    RunSelectDatabaseDialog(hwnd);
}

void ChangeDatabaseAttributes(HWND hwnd) {
    RunChangeDbAttributesDialog(hwnd);
}

void ChangeMap(HWND hwnd) {
    RunChangeMapDialog(hwnd);
}

void InitializeNewMap(HWND hwnd) {
    RunInitializeNewMapDialog(hwnd);
}

void FindAddress(HWND) {
    SetStatusLines("Query DataBase", " ");
}

void SetScale(HWND hwnd) {
    RunSetScaleDialog(hwnd);
}

void SelectOverlay(HWND hwnd) {
    SetStatusLines("Select Overlay", " ");
    RunSelectOverlayDialog(hwnd);
}

void SaveOverlay(HWND hwnd) {
    SetStatusLines("Save Overlay", " ");
    RunSaveOverlayDialog(hwnd);
}

void UpdateMap(HWND) {
    std::string_view second = " ";
    if (!Session().painted && Session().locked) {
        second = "Map is Locked";
    } else if (App().update_dialog) {
        SetFocus(App().update_dialog);
    } else {
        Opts().map_flag = true;
    }
    SetStatusLines("Update Map", second);
}

void UpdateDatabase(HWND) {
    SetStatusLines("Update DataBase", " ");
    if (App().update_dialog)
        SetFocus(App().update_dialog);
}

void QueryDatabase(HWND hwnd) {
    SetStatusLines("Query DataBase", " ");
    RunQueryDialog(hwnd);
}

void QueryMap(HWND hwnd) {
    SetStatusLines("Query Map", " ");
    // The Query dialog works on the road network while the flag is set.
    Opts().map_flag = true;
    RunQueryDialog(hwnd);
    Opts().map_flag = false;
}

void PrintMap(HWND) {}

void PrintSetup(HWND) {}

}  // namespace commands
