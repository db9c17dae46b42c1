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

// The open dialog's own state.
struct QueryState {
    int database = 0;  // the database the dialog queries
    // The name box's text counts once: the first entry that begins with it is highlighted when
    // the focus leaves the box or Query is pressed (Enter leaves the focus in the box). A name
    // copied from the list has counted by its click, and typing makes the text count anew.
    bool counted = false;
    bool opened = false;   // the focus has entered the box once, at the dialog's opening
    bool copying = false;  // set while a name of the list is copied into the box
};
QueryState g_query;

LRESULT ToList(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessage(dialog, kNameList, message, wParam, lParam);
}

void OpenQuery(HWND dialog) {
    g_query = QueryState{};
    g_query.database = State().map_flag ? 0 : mapdata::Session().current_database;
    SetWindowText(dialog, g_query.database == 0
                              ? std::string("Query Map")
                              : "Query " + mapdata::DatabaseName(g_query.database));
    query::BuildRecordList(dialog, kNameList, g_query.database);
}

// The first entry that begins with the text, or LB_ERR.
LRESULT FirstEntryBeginningWith(HWND dialog, const std::string& text) {
    std::string_view prefix = text;
    return ToList(dialog, LB_FINDSTRING, static_cast<WPARAM>(-1),
                  reinterpret_cast<LPARAM>(&prefix));
}

std::uint32_t RecordOfRow(HWND dialog, int row) {
    return static_cast<std::uint32_t>(ToList(dialog, LB_GETITEMDATA, WPARAM(row)));
}

// The text "<All>" stands for every record: every entry is highlighted but "<All>" itself,
// which a line database's list does not have.
void HighlightEveryRecord(HWND dialog) {
    ToList(dialog, LB_SETSEL, 1, -1);
    const LRESULT count = ToList(dialog, LB_GETCOUNT);
    for (LRESULT row = 0; row < count; ++row) {
        if (RecordOfRow(dialog, static_cast<int>(row)) == query::kNoRecord)
            ToList(dialog, LB_SETSEL, 0, row);
    }
}

// Each change of the name box's text comes twice, and each toggles the first entry that begins
// with it and scrolls it to the top: typing only scrolls the list.
void OnNameChanged(HWND dialog) {
    if (!g_query.copying)
        g_query.counted = false;
    const std::string text = GetDlgItemText(dialog, kNameBox, mapdata::kNameCapacity);
    const LRESULT found = FirstEntryBeginningWith(dialog, text);
    if (found != LB_ERR) {
        const auto index = static_cast<WPARAM>(found);
        const bool selected = ToList(dialog, LB_GETSEL, index) > 0;
        ToList(dialog, LB_SETSEL, selected ? 0 : 1, found);
        ToList(dialog, LB_SETTOPINDEX, index);
    }
    if (text == query::kAllEntry)
        HighlightEveryRecord(dialog);
}

// The name box's text counts (see QueryState): the first entry that begins with it is
// highlighted. The empty box counts only as the focus first enters it, at the opening: the
// first entry is highlighted then ("<All>" of a point database), so Query at once shows all.
void CountName(HWND dialog) {
    if (g_query.counted)
        return;
    g_query.counted = true;
    const bool opening = !g_query.opened;
    g_query.opened = true;
    const std::string text = GetDlgItemText(dialog, kNameBox, mapdata::kNameCapacity);
    if (text == query::kAllEntry) {
        HighlightEveryRecord(dialog);
        return;
    }
    if (text.empty() && !opening)
        return;
    const LRESULT found = FirstEntryBeginningWith(dialog, text);
    if (found == LB_ERR)
        return;
    ToList(dialog, LB_SETSEL, 1, found);
    ToList(dialog, LB_SETTOPINDEX, static_cast<WPARAM>(found));
}

// A click or key in the list shows the name under its caret in the name box.
void ShowCaretName(HWND dialog) {
    const LRESULT caret = ToList(dialog, LB_GETCARETINDEX);
    std::string name;
    if (caret < 0 ||
        ToList(dialog, LB_GETTEXT, WPARAM(caret), reinterpret_cast<LPARAM>(&name)) == LB_ERR)
        return;
    g_query.copying = true;
    SetDlgItemText(dialog, kNameBox, name);
    g_query.copying = false;
    g_query.counted = true;
}

// The highlighted rows, in list order.
std::vector<int> ChosenRows(HWND dialog) {
    const LRESULT selected = ToList(dialog, LB_GETSELCOUNT);
    std::vector<int> rows(static_cast<std::size_t>(std::max<LRESULT>(selected, 0)));
    if (!rows.empty()) {
        const LRESULT got = ToList(dialog, LB_GETSELITEMS, static_cast<WPARAM>(selected),
                                   reinterpret_cast<LPARAM>(rows.data()));
        rows.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, selected)));
    }
    return rows;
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
    CountName(dialog);
    const std::vector<std::uint32_t> records = ChosenRecords(dialog);
    const bool added = query::AddToSelection(g_query.database, records);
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
                OnNameChanged(dialog);
            else if (code == EN_SETFOCUS || code == EN_KILLFOCUS)
                CountName(dialog);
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
