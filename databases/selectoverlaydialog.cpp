// "Select Overlay": lists the overlays of the current map, loads one as the query selection,
// or deletes one.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "databases/overlaydialogs.h"
#include "mapdata/overlayfile.h"
#include "mapdata/overlayname.h"
#include "mapdata/recordops.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "platform/base/file.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "resources/dialogids.h"

using namespace platform;

namespace databases {

namespace {

using namespace overlay_ids;

// Read from the box: more than any name it may accept, so a longer one is seen whole and
// refused.
constexpr std::size_t kMaxBoxBytes = 255;

// Only the files that the dialog would load and delete under the very name listed: a name too
// long to type, with a second full stop, or with a blank or wildcard to clean is some other
// file.
bool IsListableOverlay(const std::string& file) {
    return mapdata::overlay::OverlayFileName(file, mapdata::Session().code,
                                             mapdata::overlay::Extension::WhenMissing) == file;
}

void FillFileList(HWND dialog) {
    DlgDirList(dialog, "*." + mapdata::Session().code, kFileList, kDirectory);
    for (LRESULT i = SendDlgItemMessage(dialog, kFileList, LB_GETCOUNT) - 1; i >= 0; --i) {
        std::string entry;
        if (SendDlgItemMessage(dialog, kFileList, LB_GETTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(&entry)) == LB_ERR ||
            !IsListableOverlay(entry))
            SendDlgItemMessage(dialog, kFileList, LB_DELETESTRING, static_cast<WPARAM>(i));
    }
}

void OpenSelectOverlay(HWND dialog) {
    FillFileList(dialog);
    SendDlgItemMessage(dialog, kNameBox, EM_LIMITTEXT, mapdata::overlay::kMaxTypedName);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The listed file whose name equals `name` but for case, or `name` itself: overlays are named
// without regard to case, as the list matches them, so "save" finds SAVE.usc.
std::string ListedSpelling(HWND dialog, const std::string& name) {
    if (FileExists(name))
        return name;
    const LRESULT count = SendDlgItemMessage(dialog, kFileList, LB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
        std::string entry;
        if (SendDlgItemMessage(dialog, kFileList, LB_GETTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(&entry)) != LB_ERR &&
            SameIgnoringCase(entry, name))
            return entry;
    }
    return name;
}

// The file the name box names; a name without a full stop is one of this map's overlays.
std::optional<std::string> NamedFile(HWND dialog) {
    const std::optional<std::string> name = mapdata::overlay::OverlayFileName(
        GetDlgItemText(dialog, kNameBox, kMaxBoxBytes), mapdata::Session().code,
        mapdata::overlay::Extension::WhenMissing);
    if (!name)
        return std::nullopt;
    return ListedSpelling(dialog, *name);
}

void ShowChosenFile(HWND dialog) {
    if (const std::optional<std::string> name = DlgDirSelect(dialog, kFileList))
        SetDlgItemText(dialog, kNameBox, *name);
}

void EnableOkWhenNamed(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, kOk), !GetDlgItemText(dialog, kNameBox, kMaxBoxBytes).empty());
}

// The record type of each database of the current map.
std::array<mapdata::RecordType, mapdata::kDatabaseCount> DatabaseTypes() {
    std::array<mapdata::RecordType, mapdata::kDatabaseCount> types{};
    for (int db = 0; db < mapdata::kDatabaseCount; ++db)
        types[std::size_t(db)] = mapdata::DatabaseRecordType(db);
    return types;
}

void RefuseOverlay(HWND dialog, const std::string& reason) {
    MessageBox(dialog, "The overlay cannot be loaded: " + reason, "Select Overlay",
               MB_ICONEXCLAMATION | MB_OK);
}

// The named overlay replaces the query selection. A name that does not open leaves the dialog
// waiting for another; a file the program could not have written is refused and the selection
// shown stays. Only the items whose records are still where the overlay points are loaded (it
// may have been saved before a file was compacted or erased), and the user is told how many
// were left out; with none left the overlay is refused.
void LoadOverlay(HWND dialog) {
    const std::optional<std::string> file = NamedFile(dialog);
    if (!file || !File::Open(*file, FileMode::Read))
        return;
    std::string error;
    const std::optional<std::vector<mapdata::SelectionEntry>> read =
        mapdata::overlay::ReadOverlayFile(*file, mapdata::overlay::Tail::Ignore, error);
    if (!read) {
        RefuseOverlay(dialog, error);
        return;
    }
    mapdata::overlay::MatchedEntries matched =
        mapdata::overlay::MatchEntriesToRecords(*read, mapdata::Session().code, DatabaseTypes());
    const std::string count = std::to_string(read->size());
    if (matched.entries.empty() && matched.left_out > 0) {
        RefuseOverlay(dialog, "none of its " + count + " items matches its record any more");
        return;
    }
    if (matched.left_out > 0) {
        MessageBox(dialog,
                   std::to_string(matched.left_out) + " of the overlay's " + count +
                       " items no longer match their records and were left out",
                   "Select Overlay", MB_ICONINFORMATION | MB_OK);
    }
    mapdata::QuerySelection& selection = mapdata::Selection();
    selection.exists = true;
    selection.entries = std::move(matched.entries);
    EndDialog(dialog, IDOK);
    if (const HWND main = mapview::Windows().main_window)
        InvalidateRect(main);
}

// Deletes the named file without asking; a failure goes unreported.
void DeleteOverlay(HWND dialog) {
    if (const std::optional<std::string> file = NamedFile(dialog))
        DeleteFile(*file);
    SetDlgItemText(dialog, kNameBox, " ");
    FillFileList(dialog);
}

bool OnCommand(HWND dialog, int id, LPARAM lParam) {
    const int code = NotifyCode(lParam);
    switch (id) {
        case kNameBox:
            if (code == EN_CHANGE)
                EnableOkWhenNamed(dialog);
            return true;
        case kFileList:
            if (code == LBN_SELCHANGE) {
                ShowChosenFile(dialog);
            } else if (code == LBN_DBLCLK) {
                ShowChosenFile(dialog);
                LoadOverlay(dialog);
            }
            return true;
        case kOk:
        case IDOK:
            LoadOverlay(dialog);
            return true;
        case kDelete:
            DeleteOverlay(dialog);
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

LRESULT SELECTOVLPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OpenSelectOverlay(dialog);
            return 1;
        case WM_COMMAND:
            return OnCommand(dialog, static_cast<int>(wParam), lParam) ? 1 : 0;
        default:
            return 0;
    }
}

void RunSelectOverlayDialog(HWND owner) {
    DialogBox("OVERLAY", owner, SELECTOVLPROC);
}

}  // namespace databases
