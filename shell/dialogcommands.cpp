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

namespace shell::commands {

void SelectDatabase(HWND hwnd) {
    databases::RunSelectDatabaseDialog(hwnd);
}

void ChangeDatabaseAttributes(HWND hwnd) {
    databases::RunChangeDbAttributesDialog(hwnd);
}

void ChangeMap(HWND hwnd) {
    // An empty choice means the dialog named no map, and then nothing is switched.
    if (const std::optional<catalogue::MapChoice> choice = catalogue::RunChangeMapDialog(hwnd))
        SwitchToMap(hwnd, choice->code);
}

void InitializeNewMap(HWND hwnd) {
    catalogue::RunInitializeNewMapDialog(hwnd);
}

void FindAddress(HWND hwnd) {
    // These are the status texts of QueryDatabase too; on a read-only map the dispatcher refuses
    // the command earlier, under the name "Find Address".
    mapdata::SetStatusLines("Query DataBase", " ");
    databases::RunFindAddressDialog(hwnd);
}

void SetScale(HWND hwnd) {
    toolwindows::RunSetScaleDialog(hwnd);
}

void SelectOverlay(HWND hwnd) {
    mapdata::SetStatusLines("Select Overlay", " ");
    databases::RunSelectOverlayDialog(hwnd);
}

void SaveOverlay(HWND hwnd) {
    mapdata::SetStatusLines("Save Overlay", " ");
    databases::RunSaveOverlayDialog(hwnd);
}

// Has three outcomes. A locked map that is not painted opens nothing and reports "Map is Locked";
// an update dialog that is already open gets the focus; otherwise map_flag is set first and the
// dialog opened after it. A locked map that is painted passes the first test and goes on to the
// other two.
void UpdateMap(HWND hwnd) {
    std::string_view second = " ";
    if (!mapdata::Session().painted && mapdata::Session().locked) {
        second = "Map is Locked";
    } else if (mapview::Windows().update_dialog) {
        SetFocus(mapview::Windows().update_dialog);
    } else {
        databases::State().map_flag = true;
        databases::OpenMapUpdateDialog(hwnd);
    }
    // Comes last because the second line depends on the branch taken above, so here the status
    // text follows the opening of the dialog instead of preceding it.
    mapdata::SetStatusLines("Update Map", second);
}

void UpdateDatabase(HWND hwnd) {
    mapdata::SetStatusLines("Update DataBase", " ");
    // This is the handle UpdateMap tests as well: while it is set, either command only moves the
    // focus. Otherwise the type of the current database picks the dialog, 0 for the database one
    // and any other value for the map one.
    if (mapview::Windows().update_dialog)
        SetFocus(mapview::Windows().update_dialog);
    else if (mapdata::Session().databases[std::size_t(mapdata::Session().current_database)].type ==
             0)
        databases::OpenDatabaseUpdateDialog(hwnd);
    else
        databases::OpenMapUpdateDialog(hwnd);
}

void QueryDatabase(HWND hwnd) {
    mapdata::SetStatusLines("Query DataBase", " ");
    databases::RunQueryDialog(hwnd);
}

void QueryMap(HWND hwnd) {
    mapdata::SetStatusLines("Query Map", " ");
    // The Query dialog works on the road network while the flag is set.
    databases::State().map_flag = true;
    databases::RunQueryDialog(hwnd);
    // QueryDatabase runs the same dialog without touching the flag, so it must be lowered here or
    // the next database query would still find it set.
    databases::State().map_flag = false;
}

void PrintMap(HWND hwnd) {
    printing::PrintMap(hwnd);
}

void PrintSetup(HWND hwnd) {
    printing::PrinterSetup(hwnd);
}

}  // namespace shell::commands
