#include "catalogue/newmapdialog.h"

#include <algorithm>
#include <optional>
#include <string>

#include "catalogue/newmapfiles.h"
#include "mapdata/catalogue.h"
#include "mapdata/mapfiles.h"
#include "mapdata/report.h"
#include "mapdata/text.h"
#include "mapdata/types.h"
#include "platform/base/file.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "resources/dialogids.h"

using namespace platform;

namespace catalogue {

namespace {

using namespace install_ids;

constexpr std::string_view kCaption = "Initialize New Map";

// Characters, not bytes: the code field counts what was typed (UTF-8, every byte but the
// continuation bytes starts a character).
std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool ReadyToInstall(HWND dialog) {
    const std::size_t code = CharacterCount(GetDlgItemText(dialog, kMapCode));
    return !GetDlgItemText(dialog, kMapName).empty() && code >= 2 && code <= 3;
}

void UpdateInstallButton(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, kInstall), ReadyToInstall(dialog));
}

void OpenInstall(HWND dialog) {
    SendDlgItemMessage(dialog, kMapCode, EM_LIMITTEXT, WPARAM(mapdata::kMapCodeCapacity));
    EnableWindow(GetDlgItem(dialog, kInstall), false);
}

void Inform(HWND dialog, std::string_view text) {
    MessageBox(dialog, text, kCaption, MB_OK | MB_ICONINFORMATION);
}

// What the typed name and code may be: a code must name files in the working directory only
// and none of another map's, and neither may hold the catalogue's own separators, which would
// split the new entry.
bool AcceptableEntry(HWND dialog, const std::string& name, const std::string& code) {
    // A blank or a wildcard would make file names and WIN.INI values that read back as
    // another code (" ab" as "ab") or match other maps' files.
    if (!mapdata::IsValidMapCode(code, mapdata::kMapCodeCapacity) ||
        code.find_first_of(" *?") != std::string::npos) {
        MessageBox(dialog, "Not a Valid Map Code: " + code, kCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!mapdata::catalogue::FitsInEntry(name) || !mapdata::catalogue::FitsInEntry(code)) {
        MessageBox(dialog, "Map Name and Code may not hold \",\" or \":\"", kCaption,
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The new map's roads would be another map's database, and editing one would change both.
    if (const auto other = MapSharingRecordFiles(code)) {
        MessageBox(dialog, "Code " + code + " Shares Files with Map " + *other, kCaption,
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

enum class Found { PaintedMap, BaseMap, Nothing, Cancelled };

// Tells what the working directory already holds for the code.
Found LookForMap(HWND dialog, const std::string& code) {
    if (FileExists(mapdata::PaintedMapFileName(code))) {
        Inform(dialog, "Painted Map Found for Code " + code);
        return Found::PaintedMap;
    }
    if (FileExists(mapdata::RecordFileName(code, 0))) {
        Inform(dialog, "Base Map Found for Code " + code);
        return Found::BaseMap;
    }
    const int answer = MessageBox(dialog, "No Map Found with Code " + code, kCaption,
                                  MB_OKCANCEL | MB_ICONQUESTION);
    return answer == IDOK ? Found::Nothing : Found::Cancelled;
}

// A map that already has a setup file keeps it: its databases' names and types, scale and
// unit would be lost with it, and its record files read wrongly. False when it failed.
bool WriteSetup(HWND dialog, const std::string& code, const std::string& name, bool painted) {
    if (FileExists(mapdata::SetupFileName(code))) {
        Inform(dialog, "Setup File Kept for Code " + code);
        return true;
    }
    return WriteNewMapSetup(code, name, painted);
}

// The files of a new map are written in an order that leaves no half map behind a kill: the
// road file first, then the setup file (each renamed into place whole), then the catalogue
// entry. A kill between them leaves at most the default road file, which the next Install of
// the code finds and keeps, never a setup file without its roads nor an entry without its map.
// A file that cannot be written ends the program once the dialog has closed, nothing after it
// is written and a road file made before it is taken back. A file to be written that is a link
// leading out of the folder is refused with a message before anything is written.
void Install(HWND dialog) {
    const std::string name(
        mapdata::CutUtf8(GetDlgItemText(dialog, kMapName), mapdata::catalogue::kMaxNameBytes));
    const std::string code = GetDlgItemText(dialog, kMapCode);
    if (!AcceptableEntry(dialog, name, code))
        return;
    const Found found = LookForMap(dialog, code);
    if (found == Found::Cancelled) {
        EndDialog(dialog, IDCANCEL);
        return;
    }
    const std::string road_file = mapdata::RecordFileName(code, 0);
    const std::string setup_file = mapdata::SetupFileName(code);
    const bool new_roads = found != Found::BaseMap && !FileExists(road_file);
    if ((new_roads && mapdata::RefuseLinkOutOfFolder(road_file)) ||
        mapdata::RefuseLinkOutOfFolder(setup_file) ||
        mapdata::RefuseLinkOutOfFolder(mapdata::catalogue::kCatalogueFile)) {
        EndDialog(dialog, IDCANCEL);
        return;
    }
    std::optional<std::string> failure;
    const bool made_roads = new_roads && CreateDefaultRoadFile(code);
    if (new_roads && !made_roads)
        failure = "Unable to Open " + road_file;
    if (!failure && !WriteSetup(dialog, code, name, found == Found::PaintedMap)) {
        failure = "Unable to Open " + setup_file;
        if (made_roads)
            DeleteFile(road_file);
    }
    if (!failure &&
        mapdata::catalogue::AppendEntry(mapdata::catalogue::kCatalogueFile, name, code) !=
            mapdata::catalogue::AppendResult::Appended)
        failure = "Unable to Open File";
    if (failure)
        mapdata::FatalError(dialog, *failure);
    EndDialog(dialog, IDOK);
}

bool OnCommand(HWND dialog, int id, LPARAM lParam) {
    switch (id) {
        case kMapName:
        case kMapCode:
            if (NotifyCode(lParam) == EN_CHANGE)
                UpdateInstallButton(dialog);
            return true;
        case kInstall:
            Install(dialog);
            return true;
        case IDOK:  // Enter, which installs once the fields allow it
            if (ReadyToInstall(dialog))
                Install(dialog);
            return true;
        case kQuit:
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT INSTALLDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OpenInstall(dialog);
            return 1;
        case WM_COMMAND:
            return OnCommand(dialog, static_cast<int>(wParam), lParam) ? 1 : 0;
        default:
            return 0;
    }
}

void RunInitializeNewMapDialog(HWND owner) {
    DialogBox("INSTALL", owner, INSTALLDLGPROC);
}

}  // namespace catalogue
