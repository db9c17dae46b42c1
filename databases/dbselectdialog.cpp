/*
 * Lets the user pick the current database in a modal dialog whose radio button ids are the
 * database numbers themselves. A click writes the choice to the session at once, so closing has
 * nothing left to store, and Escape keeps the new choice too. The ribbon is told to redraw only on
 * closing, not on each click.
 */
#include "databases/dbselectdialog.h"

#include "mapdata/session.h"
#include "mapview/handles.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"

using namespace platform;

namespace databases {

namespace {

using namespace dbselect_ids;

void LabelDatabaseButtons(HWND dialog) {
    for (int n = kFirstDatabase; n <= kLastDatabase; ++n)
        SetDlgItemText(dialog, n, mapdata::DatabaseName(n));
    CheckRadioButton(dialog, kFirstDatabase, kLastDatabase, mapdata::Session().current_database);
}

void CloseSelection(HWND dialog) {
    EndDialog(dialog, IDOK);
    if (mapview::Windows().ribbon)
        SendMessage(mapview::Windows().ribbon, WM_COMMAND, note::kRedrawDatabase, 0);
}

bool OnCommand(HWND dialog, int id, LPARAM lParam) {
    const HWND from = NotifyControl(lParam);
    // The sender must be the button itself: a command without a control whose id happens to fall
    // in this range goes on to the tests below.
    if (id >= kFirstDatabase && id <= kLastDatabase && from && from == GetDlgItem(dialog, id)) {
        if (NotifyCode(lParam) == BN_CLICKED)
            mapdata::Session().current_database = id;
        // Other notifications from the buttons count as handled but change nothing.
        return true;
    }
    // Accept, or Escape and the close box, which have no meaning of their own here.
    if (id == kAccept || (id == IDCANCEL && from == 0)) {
        CloseSelection(dialog);
        return true;
    }
    return false;
}

}  // namespace

LRESULT DBDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            LabelDatabaseButtons(dialog);
            return 1;
        case WM_COMMAND:
            return OnCommand(dialog, static_cast<int>(wParam), lParam) ? 1 : 0;
        default:
            return 0;
    }
}

void RunSelectDatabaseDialog(HWND owner) {
    DialogBox("DATABASE", owner, DBDLGPROC);
}

}  // namespace databases
