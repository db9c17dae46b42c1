#include "databases/finddialog.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "databases/addresssearch.h"
#include "databases/recordlist.h"
#include "mapdata/report.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "resources/dialogids.h"

using namespace platform;

namespace databases {

namespace {

using namespace find_ids;

constexpr std::string_view kCaption = "Terravex Find";

// The list entry that the street box selected last, or LB_ERR.
LRESULT g_last_found = LB_ERR;
// Set while a name chosen in the list is copied into the street box: that choice stands.
bool g_copying_choice = false;

LRESULT ToList(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessage(dialog, kStreetList, message, wParam, lParam);
}

// "Find" works only once both boxes hold text.
void EnableFind(HWND dialog) {
    const bool ready =
        !GetDlgItemText(dialog, kNumberBox).empty() && !GetDlgItemText(dialog, kStreetBox).empty();
    EnableWindow(GetDlgItem(dialog, kFind), ready);
}

void OpenFind(HWND dialog) {
    g_last_found = LB_ERR;
    g_copying_choice = false;
    if (!query::BuildRecordList(dialog, kStreetList, 0)) {
        EndDialog(dialog, IDCANCEL);
        return;
    }
    EnableWindow(GetDlgItem(dialog, kFind), false);
}

// The street box leads the list: the next entry after the last one it found that begins with
// its text is selected, wrapping round, so several roads of one name come in turn. Only a
// change of the text searches: the focus leaving the box for "Find" must not move the list to
// another street.
void FollowStreetBox(HWND dialog, int code) {
    if (!g_copying_choice && (code == EN_UPDATE || code == EN_CHANGE)) {
        const std::string text = GetDlgItemText(dialog, kStreetBox, mapdata::kNameCapacity);
        std::string_view prefix = text;
        const LRESULT found = ToList(dialog, LB_FINDSTRING, static_cast<WPARAM>(g_last_found),
                                     reinterpret_cast<LPARAM>(&prefix));
        if (found != LB_ERR)
            ToList(dialog, LB_SETCURSEL, static_cast<WPARAM>(found));
        g_last_found = found;
    }
    EnableFind(dialog);
}

// A road chosen in the list shows its name in the street box and stays chosen.
void ShowChosenStreet(HWND dialog) {
    const LRESULT chosen = ToList(dialog, LB_GETCURSEL);
    std::string name;
    if (chosen < 0 ||
        ToList(dialog, LB_GETTEXT, WPARAM(chosen), reinterpret_cast<LPARAM>(&name)) == LB_ERR)
        return;
    g_last_found = chosen;
    g_copying_choice = true;
    SetDlgItemText(dialog, kStreetBox, name);
    g_copying_choice = false;
}

void CloseDialog(HWND dialog, int result) {
    ToList(dialog, LB_RESETCONTENT);
    EndDialog(dialog, result);
}

void Warn(std::string_view text) {
    MessageBox(mapview::Windows().main_window, text, kCaption, MB_OK | MB_ICONEXCLAMATION);
}

// The road the street box names: the selected entry when it begins with the box's text (of
// several roads of one name, the one shown), else the first entry that does, compared as the
// list compares; LB_ERR when no road of the list begins with it.
LRESULT StreetNamedInBox(HWND dialog) {
    const std::string text = GetDlgItemText(dialog, kStreetBox, mapdata::kNameCapacity);
    std::string_view prefix = text;
    const LRESULT selected = ToList(dialog, LB_GETCURSEL);
    const LRESULT before = selected > 0 ? selected - 1 : -1;
    if (selected >= 0 && ToList(dialog, LB_FINDSTRING, static_cast<WPARAM>(before),
                                reinterpret_cast<LPARAM>(&prefix)) == selected)
        return selected;
    return ToList(dialog, LB_FINDSTRING, static_cast<WPARAM>(-1),
                  reinterpret_cast<LPARAM>(&prefix));
}

void FindAddress(HWND dialog) {
    mapdata::WaitCursor wait;
    const LRESULT chosen = StreetNamedInBox(dialog);
    const int number = GetDlgItemInt(dialog, kNumberBox).value_or(0);
    if (chosen < 0) {
        // The box names no road of the list: nothing to look up, nothing placed.
        Warn("Cannot Find that Address");
        return;
    }
    ToList(dialog, LB_SETCURSEL, WPARAM(chosen));
    const auto road = static_cast<std::uint32_t>(ToList(dialog, LB_GETITEMDATA, WPARAM(chosen)));
    switch (address::SearchAddress(number, road)) {
        case address::SearchOutcome::Placed:
        case address::SearchOutcome::NoIndex:
            CloseDialog(dialog, IDOK);
            if (const HWND main = mapview::Windows().main_window) {
                InvalidateRect(main);
                UpdateWindow(main);
            }
            return;
        case address::SearchOutcome::NotFound:
            Warn("Cannot Find that Address");
            return;
        case address::SearchOutcome::Damaged:
            Warn("The address index is damaged");
            return;
        case address::SearchOutcome::Mismatch:
            Warn("The address index does not fit the road file");
            return;
        case address::SearchOutcome::Stopped:
            CloseDialog(dialog, IDCANCEL);
            return;
    }
}

void CancelFind(HWND dialog) {
    query::DiscardPointIndex();
    CloseDialog(dialog, IDCANCEL);
}

bool IsEditNotice(int code) {
    return code == EN_SETFOCUS || code == EN_KILLFOCUS || code == EN_UPDATE || code == EN_CHANGE;
}

bool OnCommand(HWND dialog, int id, LPARAM lParam) {
    const int code = NotifyCode(lParam);
    switch (id) {
        case kStreetBox:
            if (IsEditNotice(code))
                FollowStreetBox(dialog, code);
            return true;
        case kNumberBox:
            if (IsEditNotice(code))
                EnableFind(dialog);
            return true;
        case kStreetList:
            if (code == LBN_SELCHANGE)
                ShowChosenStreet(dialog);
            return true;
        case kFind:
        case IDOK:
            // Enter sends the default button's command even while "Find" is disabled.
            if (IsWindowEnabled(GetDlgItem(dialog, kFind)))
                FindAddress(dialog);
            return true;
        case kCancel:
        case IDCANCEL:
            CancelFind(dialog);
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT FINDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OpenFind(dialog);
            return 1;
        case WM_COMMAND:
            return OnCommand(dialog, static_cast<int>(wParam), lParam) ? 1 : 0;
        default:
            return 0;
    }
}

void RunFindAddressDialog(HWND owner) {
    DialogBox("FIND", owner, FINDDLGPROC);
}

}  // namespace databases
