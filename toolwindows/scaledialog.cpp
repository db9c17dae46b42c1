/*
 * Lets the user edit the map scale and unit name in a modal dialog. Opening it fills the scale
 * field from the session and the unit field from the setup file. OK puts both into the session,
 * and into the setup file when that may be written, while Cancel closes without storing. The scale
 * window reads the session as it paints, so one that is open is rebuilt after OK.
 */
#include "toolwindows/scaledialog.h"

#include <string>

#include "mapdata/mapwatch.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "platform/base/profile.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"

using namespace platform;

namespace toolwindows {

namespace {

using namespace scale_ids;

void OpenScale(HWND dialog) {
    SetDlgItemInt(dialog, kPixelsPer, mapdata::Session().scale);
    SetDlgItemText(dialog, kUnitName,
                   GetPrivateProfileString("setup", "unit", "", mapdata::SetupFilePath()));
}

void StoreScale(HWND dialog) {
    const std::string path = mapdata::SetupFilePath();
    // The scale shown follows also when the setup file may not be written.
    const bool store = mapdata::MayWriteSetupFile();
    // Text that is no number reads as 0, which leaves the scale as it was.
    const int scale = GetDlgItemInt(dialog, kPixelsPer).value_or(0);
    if (scale != 0) {
        if (store)
            WritePrivateProfileString("setup", "scale", std::to_string(scale), path);
        mapdata::Session().scale = static_cast<std::int16_t>(scale);
    }
    // An empty unit is stored like any other, whereas a scale of 0 is skipped.
    const std::string unit = GetDlgItemText(dialog, kUnitName, mapdata::kNameCapacity);
    if (store) {
        WritePrivateProfileString("setup", "unit", unit, path);
        mapdata::RememberSetupFile();
    }
    mapdata::Session().unit_name = unit;
    EndDialog(dialog, IDOK);
    // Destroying the window runs its WM_DESTROY handler before the call returns, which clears the
    // handle and the menu check. The command sent next therefore starts from the state of no scale
    // window.
    if (mapview::Windows().scale_window) {
        DestroyWindow(mapview::Windows().scale_window);
        if (mapview::Windows().main_window)
            SendMessage(mapview::Windows().main_window, WM_COMMAND, cmd::kShowScale, 0);
    }
}

bool OnCommand(HWND dialog, int id, LPARAM lParam) {
    // Controls also send WM_COMMAND for events such as edit changes, and only clicks may act here.
    if (NotifyCode(lParam) != BN_CLICKED)
        return false;
    switch (id) {
        case kOk:
            StoreScale(dialog);
            return true;
        case kCancel:
        case IDCANCEL:  // Escape and the close box
            EndDialog(dialog, IDCANCEL);
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT MAPSCALEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OpenScale(dialog);
            return 1;
        case WM_COMMAND:
            return OnCommand(dialog, static_cast<int>(wParam), lParam) ? 1 : 0;
        default:
            return 0;
    }
}

void RunSetScaleDialog(HWND owner) {
    DialogBox("SCALE", owner, MAPSCALEDLGPROC);
}

}  // namespace toolwindows
