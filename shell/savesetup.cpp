#include "shell/savesetup.h"

#include <string>

#include "mapdata/report.h"
#include "platform/base/profile.h"
#include "shell/mapsession.h"
#include "shell/state.h"

using namespace platform;

namespace {

constexpr std::string_view kSection = "Terravex";

}  // namespace

void SaveOption(bool flag, std::string_view key) {
    WriteProfileString(kSection, key, flag ? "1" : "0");
}

void SaveSetup() {
    SetStatusLines("Saving Current Setup", " ");
    WriteProfileString(kSection, "code", App().map_code);
    SaveOption(Main().mini_view != 0, "MiniWnd");
    SaveOption(Main().ribbon != 0, "CommDlg");
    SaveOption(Opts().show_coords, "ShowCoords");
    SaveOption(Opts().show_names, "ShowNames");
    SaveOption(Opts().alternate_tools, "Alt");
    SaveOption(Opts().click_labels, "Display");
    WritePrivateProfileString("setup", "Zoom", std::to_string(Session().zoom), SetupFilePath());
}
