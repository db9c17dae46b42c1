#include "catalogue/changemapdialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mapdata/catalogue.h"
#include "mapdata/mapfiles.h"
#include "mapdata/report.h"
#include "mapdata/types.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"

using namespace platform;

namespace catalogue {

namespace {

using namespace guide_ids;

// What the dialog works on while it is open.
struct GuideState {
    std::vector<mapdata::catalogue::Entry> entries;
    std::optional<std::size_t> chosen;    // the entry whose name was selected last
    std::optional<std::string> new_code;  // set on OK when the chosen name gave a map code
};
GuideState g_guide;

void FillMapList(HWND dialog) {
    for (std::size_t n = 0; n < g_guide.entries.size(); ++n) {
        const std::string_view name = g_guide.entries[n].name;
        const LRESULT index =
            SendDlgItemMessage(dialog, kMapList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&name));
        if (index != CB_ERR)
            SendDlgItemMessage(dialog, kMapList, CB_SETITEMDATA, WPARAM(index), LPARAM(n));
    }
}

// The list may show a name other than its bytes (text that is not UTF-8 is shown as Latin-1),
// so each entry carries its place in the catalogue.
void OnSelectionChange(HWND dialog) {
    const LRESULT index = SendDlgItemMessage(dialog, kMapList, CB_GETCURSEL);
    if (index == CB_ERR)
        return;
    const LRESULT n = SendDlgItemMessage(dialog, kMapList, CB_GETITEMDATA, WPARAM(index));
    if (n >= 0 && static_cast<std::size_t>(n) < g_guide.entries.size())
        g_guide.chosen = static_cast<std::size_t>(n);
}

void CloseGuide(HWND dialog, int result) {
    SendDlgItemMessage(dialog, kMapList, CB_RESETCONTENT);
    EndDialog(dialog, result);
}

// True when the first entry of the name has neither a name nor a code, as the one entry of an
// empty catalogue: it names no map, and choosing it is choosing none.
bool NamesNoMap(std::string_view name) {
    const auto& entries = g_guide.entries;
    const auto first = std::find_if(entries.begin(), entries.end(),
                                    [name](const auto& e) { return e.name == name; });
    return first != entries.end() && first->name.empty() && !first->code;
}

// The first entry of the chosen name gives the code; with none chosen the current map is loaded
// anew. A code that could not name a map (none, a path, too long once cut) is refused, and the
// dialog stays open for another choice.
void OnOk(HWND dialog) {
    const std::string name = g_guide.chosen ? g_guide.entries[*g_guide.chosen].name : "";
    if (g_guide.chosen && !NamesNoMap(name)) {
        const auto code =
            mapdata::catalogue::CodeForName(g_guide.entries, name, mapdata::kMapCodeCapacity);
        if (code && !mapdata::IsValidMapCode(*code, mapdata::kMapCodeCapacity)) {
            MessageBox(dialog, "No Valid Map Code for " + name, "Change Map",
                       MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        g_guide.new_code = code;
    }
    CloseGuide(dialog, IDOK);
}

bool OnCommand(HWND dialog, int id, LPARAM lParam) {
    switch (id) {
        case kMapList:
            if (NotifyCode(lParam) == CBN_SELCHANGE)
                OnSelectionChange(dialog);
            else if (NotifyCode(lParam) == CBN_DBLCLK)
                OnOk(dialog);
            return true;
        case kOk:
        case IDOK:
            OnOk(dialog);
            return true;
        case kCancel:
        case IDCANCEL:
            CloseGuide(dialog, IDCANCEL);
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT GUIDEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            FillMapList(dialog);
            return 1;
        case WM_COMMAND:
            return OnCommand(dialog, static_cast<int>(wParam), lParam) ? 1 : 0;
        default:
            return 0;
    }
}

std::optional<MapChoice> RunChangeMapDialog(HWND owner) {
    auto entries = mapdata::catalogue::ReadCatalogue(mapdata::catalogue::kCatalogueFile);
    if (!entries) {
        mapdata::FatalError(owner,
                            "Unable to Open " + std::string(mapdata::catalogue::kCatalogueFile));
        return std::nullopt;
    }
    g_guide = GuideState{std::move(*entries), std::nullopt, std::nullopt};
    const int result = DialogBox("GUIDE", owner, GUIDEDLGPROC);
    GuideState done = std::exchange(g_guide, GuideState{});
    if (result != IDOK)
        return std::nullopt;
    return MapChoice{std::move(done.new_code)};
}

}  // namespace catalogue
