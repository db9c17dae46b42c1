/*
 * Saves the current setup to two places. The map code, the open windows and the display options go
 * to the program's profile, while the zoom factor goes to the setup file of the map shown, where
 * the next full load reads it.
 */
#include "shell/savesetup.h"

#include <string>

#include "mapdata/mapwatch.h"
#include "mapdata/report.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/base/profile.h"
#include "shell/mapsession.h"
#include "toolwindows/ribbon.h"

using namespace platform;

namespace shell {

namespace {

constexpr std::string_view kSection = "Terravex";

}  // namespace

void SaveOption(bool flag, std::string_view key) {
    WriteProfileString(kSection, key, flag ? "1" : "0");
}

void SaveSetup() {
    mapdata::SetStatusLines("Saving Current Setup", " ");
    WriteProfileString(kSection, "code", mapdata::Session().code);
    SaveOption(mapview::Windows().mini_view != 0, "MiniWnd");
    SaveOption(mapview::Windows().ribbon != 0, "CommDlg");
    SaveOption(mapview::Options().show_coords, "ShowCoords");
    SaveOption(mapview::Options().show_names, "ShowNames");
    SaveOption(toolwindows::Ribbon().alternate_tools, "Alt");
    SaveOption(mapview::Options().click_labels, "Display");
    // The profile entries are already written by now, so a refusal here leaves out just the zoom.
    if (!mapdata::MayWriteSetupFile())
        return;
    WritePrivateProfileString("setup", "Zoom", std::to_string(mapview::View().zoom),
                              mapdata::SetupFilePath());
    // Must follow the write, so that the file remembered is the one with the new zoom.
    mapdata::RememberSetupFile();
}

}  // namespace shell
