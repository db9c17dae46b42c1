// "Save Overlay": writes the query selection to an overlay file of the current map.
#include <optional>
#include <span>
#include <string>

#include "databases/overlaydialogs.h"
#include "mapdata/overlayfile.h"
#include "mapdata/overlayname.h"
#include "mapdata/report.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "resources/dialogids.h"

using namespace platform;

namespace databases {

namespace {

using namespace saveover_ids;

constexpr std::size_t kMaxBoxBytes = 255;

void OpenSaveOverlay(HWND dialog) {
    SetDlgItemText(dialog, kNameBox, "SAVE");
    SendDlgItemMessage(dialog, kNameBox, EM_LIMITTEXT, mapdata::overlay::kMaxTypedName);
}

void EnableSaveWhenNamed(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, kSave),
                 !GetDlgItemText(dialog, kNameBox, kMaxBoxBytes).empty());
}

// Writes the selection's entries (none without a selection) over any file of that name. A
// name that gives no overlay file name (one with a full stop of its own gets two) writes
// nothing; a file that cannot be written is said so, since the user would rely on it.
void SaveOverlay(HWND dialog) {
    const std::optional<std::string> file = mapdata::overlay::OverlayFileName(
        GetDlgItemText(dialog, kNameBox, kMaxBoxBytes), mapdata::Session().code,
        mapdata::overlay::Extension::Always);
    if (file) {
        const mapdata::QuerySelection& selection = mapdata::Selection();
        const std::span<const mapdata::SelectionEntry> entries =
            selection.exists ? std::span<const mapdata::SelectionEntry>(selection.entries)
                             : std::span<const mapdata::SelectionEntry>();
        if (mapdata::RefuseLinkOutOfFolder(*file)) {
            // said: the link stays, and what it names is not written
        } else if (!mapdata::overlay::WriteOverlayFile(*file, entries))
            MessageBox(dialog, "The overlay " + *file + " cannot be written.", "Save Overlay",
                       MB_ICONEXCLAMATION | MB_OK);
    }
    EndDialog(dialog, IDOK);
}

bool OnCommand(HWND dialog, int id, LPARAM lParam) {
    switch (id) {
        case kNameBox:
            if (NotifyCode(lParam) == EN_CHANGE)
                EnableSaveWhenNamed(dialog);
            return true;
        case kSave:
        case IDOK:
            SaveOverlay(dialog);
            return true;
        case kCancel:
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT SAVEOVLPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OpenSaveOverlay(dialog);
            return 1;
        case WM_COMMAND:
            return OnCommand(dialog, static_cast<int>(wParam), lParam) ? 1 : 0;
        default:
            return 0;
    }
}

void RunSaveOverlayDialog(HWND owner) {
    DialogBox("SAVEOVER", owner, SAVEOVLPROC);
}

}  // namespace databases
