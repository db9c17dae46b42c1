#include "databases/dbattributesdialog.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "databases/databasestate.h"
#include "mapdata/draw.h"
#include "mapdata/mapfiles.h"
#include "mapdata/mapwatch.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"

using namespace platform;

namespace databases {

namespace {

using namespace dbname_ids;

constexpr int kColorStep = 5;
constexpr Point kSampleCentre{10, 15};

// What the dialog works on while it is open; the table changes only on OK.
struct WorkingAttributes {
    std::int16_t type = 0;
    std::int16_t symbol = 1;
    std::int16_t red = 0;
    std::int16_t green = 0;
    std::int16_t blue = 0;
};
WorkingAttributes g_work;

int CurrentDatabase() {
    return mapdata::Session().current_database;
}
mapdata::DatabaseInfo& CurrentInfo() {
    return mapdata::Session().databases[std::size_t(CurrentDatabase())];
}

std::int16_t* ValueOfBar(int id) {
    switch (id) {
        case kRedBar:
            return &g_work.red;
        case kGreenBar:
            return &g_work.green;
        case kBlueBar:
            return &g_work.blue;
        default:
            return nullptr;
    }
}

Rgb WorkingColor() {
    return Rgb{static_cast<std::uint8_t>(g_work.red), static_cast<std::uint8_t>(g_work.green),
               static_cast<std::uint8_t>(g_work.blue)};
}

// Clears the sample box (it repaints itself at once) and draws the working symbol in it.
void DrawSample(HWND dialog) {
    const HWND box = GetDlgItem(dialog, kSample);
    if (!box || !IsWindowVisible(box))
        return;
    InvalidateRect(box);
    UpdateWindow(box);
    WindowContext context = GetDC(box);
    mapdata::DrawSymbol(context.dc(), g_work.symbol, WorkingColor(), kSampleCentre.x,
                        kSampleCentre.y);
}

void OpenAttributes(HWND dialog) {
    const mapdata::DatabaseInfo& db = CurrentInfo();
    SetDlgItemText(dialog, kNameBox, db.name);
    g_work.type = db.type;
    CheckRadioButton(dialog, kSinglePoint, kMultiPoint, db.type == 0 ? kSinglePoint : kMultiPoint);
    g_work.symbol = db.symbol;
    g_work.red = db.color.r;
    g_work.green = db.color.g;
    g_work.blue = db.color.b;
    for (int id = kRedBar; id <= kBlueBar; ++id) {
        const HWND bar = GetDlgItem(dialog, id);
        SetScrollControlRange(bar, 0, 255);
        SetScrollControlPos(bar, *ValueOfBar(id));
    }
}

void OnColorScroll(HWND dialog, WPARAM code, LPARAM lParam) {
    const HWND bar = ScrollControlFromParam(lParam);
    std::int16_t* value = ValueOfBar(GetWindowId(bar));
    if (!value)
        return;
    switch (code) {
        case SB_LINELEFT:
            *value = static_cast<std::int16_t>(std::max(0, *value - kColorStep));
            break;
        case SB_LINERIGHT:
            *value = static_cast<std::int16_t>(std::min(255, *value + kColorStep));
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            *value = static_cast<std::int16_t>(std::clamp(ScrollPosFromParam(lParam), 0, 255));
            break;
        default:
            return;
    }
    SetScrollControlPos(bar, *value);
    DrawSample(dialog);
}

// The selection's items of an erased database would point into an empty file, and the next
// repaint would read them: they go with their records.
void ForgetSelectedItems(int database) {
    auto& entries = mapdata::Selection().entries;
    std::erase_if(entries,
                  [database](const mapdata::SelectionEntry& e) { return e.database == database; });
    if (mapview::Windows().main_window)
        InvalidateRect(mapview::Windows().main_window);
}

// A confirmed type change erases the database: its record file is made anew, empty. While an
// update dialog edits the database, its loaded item and the records it wrote live in that file,
// and the dialog writes records of the old type: the type stays, and the user is told why.
void ConfirmTypeChange(HWND dialog) {
    mapdata::DatabaseInfo& db = CurrentInfo();
    if (g_work.type == db.type)
        return;
    if (State().edited_database == CurrentDatabase()) {
        MessageBox(dialog, "Quit the Update dialog before changing the Type of its DataBase",
                   "DataBase Type Change", MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    const int answer = MessageBox(dialog, "Changing the Type will Erase Existing Data",
                                  "DataBase Type Change", MB_ICONEXCLAMATION | MB_OKCANCEL);
    if (answer != IDOK)
        return;
    File::Create(mapdata::RecordFileName(mapdata::Session().code, CurrentDatabase()));
    mapdata::RememberRecordFile(CurrentDatabase());
    db.type = g_work.type;
    ForgetSelectedItems(CurrentDatabase());
}

void WriteAttributes(const std::string& path) {
    const int n = CurrentDatabase();
    const mapdata::DatabaseInfo& db = CurrentInfo();
    const std::string suffix = std::to_string(n);
    WritePrivateProfileString("dbtype", "type" + suffix, std::to_string(db.type), path);
    WritePrivateProfileString("dbSymbol", "symbol" + suffix, std::to_string(db.symbol), path);
    WritePrivateProfileString("dbColor", "red" + suffix, std::to_string(db.color.r), path);
    WritePrivateProfileString("dbColor", "green" + suffix, std::to_string(db.color.g), path);
    WritePrivateProfileString("dbColor", "blue" + suffix, std::to_string(db.color.b), path);
}

// The legend follows the new names, symbols and colours: it is made anew when it is shown.
void RebuildLegend() {
    if (!mapview::Windows().legend_window)
        return;
    DestroyWindow(mapview::Windows().legend_window);
    if (mapview::Windows().main_window)
        SendMessage(mapview::Windows().main_window, WM_COMMAND, cmd::kShowLegend, 0);
}

void StoreAttributes(HWND dialog) {
    // Nothing is erased or changed in a setup file that may not be written (a link out of the
    // folder, one changed under the program), nor in a map shown read-only.
    if (!mapdata::MayWriteSetupFile()) {
        EndDialog(dialog, IDCANCEL);
        return;
    }
    ConfirmTypeChange(dialog);
    const std::string name = GetDlgItemText(dialog, kNameBox, mapdata::kNameCapacity);
    const std::string path = mapdata::SetupFilePath();
    WritePrivateProfileString("DataBase", "db" + std::to_string(CurrentDatabase()), name, path);
    mapdata::DatabaseInfo& db = CurrentInfo();
    db.name = name;
    db.symbol = g_work.symbol;
    db.color = WorkingColor();
    WriteAttributes(path);
    mapdata::RememberSetupFile();
    if (mapview::Windows().ribbon)
        SendMessage(mapview::Windows().ribbon, WM_COMMAND, note::kRedrawDatabase, 0);
    RebuildLegend();
    EndDialog(dialog, IDOK);
}

bool OnCommand(HWND dialog, int id, LPARAM lParam) {
    if (NotifyCode(lParam) != BN_CLICKED || id == kNameBox)
        return false;
    switch (id) {
        case kNextSymbol:
            g_work.symbol = static_cast<std::int16_t>(g_work.symbol % 8 + 1);
            DrawSample(dialog);
            return true;
        case kSinglePoint:
            g_work.type = 0;
            return true;
        case kMultiPoint:
            g_work.type = 1;
            return true;
        case IDOK:
            StoreAttributes(dialog);
            return true;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return true;
        case kDelete:
            return true;  // kept in the dialog, without an action
        default:
            return false;
    }
}

}  // namespace

LRESULT DBNAMEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OpenAttributes(dialog);
            return 1;
        case WM_PAINT:
            DrawSample(dialog);
            return 0;  // the default handling validates the dialog
        case WM_HSCROLL:
            OnColorScroll(dialog, wParam, lParam);
            return 1;
        case WM_COMMAND:
            return OnCommand(dialog, static_cast<int>(wParam), lParam) ? 1 : 0;
        default:
            return 0;
    }
}

void RunChangeDbAttributesDialog(HWND owner) {
    DialogBox("DBNAME", owner, DBNAMEDLGPROC);
}

}  // namespace databases
