#include "databases/querydialog.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "databases/databasestate.h"
#include "databases/queryselection.h"
#include "databases/recordlist.h"
#include "mapdata/report.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/dialogids.h"

using namespace platform;

namespace databases {

namespace {

using namespace query_ids;

// A query takes at most this many of the selected names.
constexpr int kMaxQueriedNames = 5000;

int g_database = 0;  // the database the open dialog queries
// The name box holds what the user typed, not a name copied from the list: a query takes the
// first name that begins with it as well as the names highlighted.
bool g_typed = false;
bool g_copying = false;  // set while a name of the list is copied into the box

LRESULT ToList(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessage(dialog, kNameList, message, wParam, lParam);
}

void OpenQuery(HWND dialog) {
    g_typed = false;
    g_copying = false;
    g_database = State().map_flag ? 0 : mapdata::Session().current_database;
    SetWindowText(dialog, g_database == 0 ? std::string("Query Map")
                                          : "Query " + mapdata::DatabaseName(g_database));
    query::BuildRecordList(dialog, kNameList, g_database);
}

// The first entry that begins with the text, or LB_ERR.
LRESULT FirstEntryBeginningWith(HWND dialog, const std::string& text) {
    std::string_view prefix = text;
    return ToList(dialog, LB_FINDSTRING, static_cast<WPARAM>(-1),
                  reinterpret_cast<LPARAM>(&prefix));
}

// The name box leads the list: the first entry that begins with its text is toggled and
// scrolled to the top. Every change of the text comes twice, so typing only scrolls. The
// focus coming and going toggles nothing: what is highlighted stays what the user chose.
void LookUpName(HWND dialog) {
    if (!g_copying)
        g_typed = true;
    const std::string text = GetDlgItemText(dialog, kNameBox, kNameCapacity);
    const LRESULT found = FirstEntryBeginningWith(dialog, text);
    if (found == LB_ERR)
        return;
    const auto index = static_cast<WPARAM>(found);
    const bool selected = ToList(dialog, LB_GETSEL, index) > 0;
    ToList(dialog, LB_SETSEL, selected ? 0 : 1, found);
    ToList(dialog, LB_SETTOPINDEX, index);
    if (text == query::kAllEntry) {
        ToList(dialog, LB_SETSEL, 1, -1);
        ToList(dialog, LB_SETSEL, 0, 0);
    }
}

// A click or key in the list shows the name under its caret in the name box.
void ShowCaretName(HWND dialog) {
    const LRESULT caret = ToList(dialog, LB_GETCARETINDEX);
    std::string name;
    if (caret < 0 ||
        ToList(dialog, LB_GETTEXT, WPARAM(caret), reinterpret_cast<LPARAM>(&name)) == LB_ERR)
        return;
    g_copying = true;
    SetDlgItemText(dialog, kNameBox, name);
    g_copying = false;
    g_typed = false;
}

// The rows the user chose, in list order: the highlighted ones, and the first that begins with
// a typed name (Enter leaves the focus in the box, so nothing else would take it).
std::vector<int> ChosenRows(HWND dialog) {
    const LRESULT selected = ToList(dialog, LB_GETSELCOUNT);
    std::vector<int> rows(static_cast<std::size_t>(std::max<LRESULT>(selected, 0)));
    if (!rows.empty()) {
        const LRESULT got = ToList(dialog, LB_GETSELITEMS, static_cast<WPARAM>(selected),
                                   reinterpret_cast<LPARAM>(rows.data()));
        rows.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, selected)));
    }
    const std::string text = GetDlgItemText(dialog, kNameBox, kNameCapacity);
    if (g_typed && !text.empty()) {
        const LRESULT typed = FirstEntryBeginningWith(dialog, text);
        if (typed != LB_ERR && std::find(rows.begin(), rows.end(), int(typed)) == rows.end())
            rows.insert(std::upper_bound(rows.begin(), rows.end(), int(typed)), int(typed));
    }
    return rows;
}

std::uint32_t RecordOfRow(HWND dialog, int row) {
    return static_cast<std::uint32_t>(ToList(dialog, LB_GETITEMDATA, WPARAM(row)));
}

// The record offsets of the chosen entries in list order, at most 5000 names. "<All>" chosen
// alone stands for every record; beside other names it stands for none.
std::vector<std::uint32_t> ChosenRecords(HWND dialog) {
    std::vector<int> rows = ChosenRows(dialog);
    if (rows.size() == 1 && RecordOfRow(dialog, rows[0]) == query::kNoRecord) {
        rows.resize(static_cast<std::size_t>(std::max<LRESULT>(ToList(dialog, LB_GETCOUNT), 0)));
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = static_cast<int>(i);
    }
    std::vector<std::uint32_t> records;
    for (const int row : rows) {
        const std::uint32_t record = RecordOfRow(dialog, row);
        if (record == query::kNoRecord)
            continue;
        records.push_back(record);
        if (records.size() == kMaxQueriedNames)
            break;
    }
    return records;
}

void CloseDialog(HWND dialog, int result) {
    ToList(dialog, LB_RESETCONTENT);
    EndDialog(dialog, result);
}

void RunQuery(HWND dialog) {
    mapdata::WaitCursor wait;
    const std::vector<std::uint32_t> records = ChosenRecords(dialog);
    const bool added = query::AddToSelection(g_database, records);
    CloseDialog(dialog, IDOK);
    if (!added)
        return;
    if (const HWND main = mapview::Windows().main_window) {
        InvalidateRect(main);
        UpdateWindow(main);
    }
    const std::string items = std::to_string(records.size()) + " Item(s) Selected";
    const std::string points =
        std::to_string(mapdata::Selection().entries.size()) + " Total Points in Query";
    mapdata::SetStatusLines(items, points);
}

void CancelQuery(HWND dialog) {
    query::DiscardPointIndex();
    CloseDialog(dialog, IDCANCEL);
}

bool OnCommand(HWND dialog, int id, LPARAM lParam) {
    const int code = NotifyCode(lParam);
    switch (id) {
        case kNameBox:
            if (code == EN_UPDATE || code == EN_CHANGE)
                LookUpName(dialog);
            return true;
        case kNameList:
            if (code == LBN_SELCHANGE)
                ShowCaretName(dialog);
            return true;
        case kQuery:
        case IDOK:
            RunQuery(dialog);
            return true;
        case kCancel:
        case IDCANCEL:
            CancelQuery(dialog);
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT QUERYDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OpenQuery(dialog);
            return 1;
        case WM_COMMAND:
            return OnCommand(dialog, static_cast<int>(wParam), lParam) ? 1 : 0;
        default:
            return 0;
    }
}

void RunQueryDialog(HWND owner) {
    DialogBox("QUERY", owner, QUERYDLGPROC);
}

}  // namespace databases
