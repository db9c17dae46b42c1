// The commands that open the dialogs of other parts of the program. Each shows its status
// texts and sets its flags here; the dialog itself is run by the part that owns it.
#include <string_view>

#include "catalogue/changemapdialog.h"
#include "catalogue/newmapdialog.h"
#include "databases/databasestate.h"
#include "databases/dbattributesdialog.h"
#include "databases/dbselectdialog.h"
#include "databases/dbupdatedialog.h"
#include "databases/finddialog.h"
#include "databases/mapupdatedialog.h"
#include "databases/overlaydialogs.h"
#include "databases/querydialog.h"
#include "mapdata/report.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "platform/window.h"
#include "printing/print.h"
#include "shell/commands.h"
#include "shell/mapswitch.h"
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
    if (const std::optional<MapChoice> choice = RunChangeMapDialog(hwnd))
        SwitchToMap(hwnd, choice->code);
}

void InitializeNewMap(HWND hwnd) {
    RunInitializeNewMapDialog(hwnd);
}

void FindAddress(HWND hwnd) {
    SetStatusLines("Query DataBase", " ");
    RunFindAddressDialog(hwnd);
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

void UpdateMap(HWND hwnd) {
    std::string_view second = " ";
    if (!mapdata::Session().painted && mapdata::Session().locked) {
        second = "Map is Locked";
    } else if (mapview::Windows().update_dialog) {
        SetFocus(mapview::Windows().update_dialog);
    } else {
        databases::State().map_flag = true;
        OpenMapUpdateDialog(hwnd);
    }
    SetStatusLines("Update Map", second);
}

void UpdateDatabase(HWND hwnd) {
    SetStatusLines("Update DataBase", " ");
    if (mapview::Windows().update_dialog)
        SetFocus(mapview::Windows().update_dialog);
    else if (mapdata::Session().databases[std::size_t(mapdata::Session().current_database)].type ==
             0)
        OpenDatabaseUpdateDialog(hwnd);
    else
        OpenMapUpdateDialog(hwnd);
}

void QueryDatabase(HWND hwnd) {
    SetStatusLines("Query DataBase", " ");
    RunQueryDialog(hwnd);
}

void QueryMap(HWND hwnd) {
    SetStatusLines("Query Map", " ");
    // The Query dialog works on the road network while the flag is set.
    databases::State().map_flag = true;
    RunQueryDialog(hwnd);
    databases::State().map_flag = false;
}

void PrintMap(HWND hwnd) {
    printing::PrintMap(hwnd);
}

void PrintSetup(HWND hwnd) {
    printing::PrinterSetup(hwnd);
}

}  // namespace commands
