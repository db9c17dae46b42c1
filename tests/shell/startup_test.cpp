// Start-up: the map code, the title picture, the options restored from WIN.INI.
#include <gtest/gtest.h>

#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/startup.h"
#include "shell/titlewindow.h"
#include "tests/support/harness.h"
#include "toolwindows/ribbon.h"

namespace pt = platform::testing;

namespace {

TEST(MapCodeFromSetting, KeepsThreeCharactersAndRefusesPaths) {
    struct Case {
        const char* value;
        const char* code;
    };
    const Case cases[] = {
        {"usc", "usc"},
        {"oakl", "oak"},
        {"ab", "ab"},
        {"", "usc"},
        {"../x", "usc"},
        {"a/b", "usc"},
        {"..", "usc"},
        {"a\\b", "usc"},
        {"a\tb", "usc"},
        {"x..y", "usc"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::MapCodeFromSetting(c.value), c.code) << c.value;
}

// Checked in the program's menu and shown so in the menu bar.
bool Checked(platform::HWND hwnd, int id) {
    const int state = platform::GetMenuState(mapview::Windows().menu, id);
    const auto shown = pt::MenuItem(hwnd, id);
    EXPECT_TRUE(shown.has_value()) << id;
    const bool checked = state >= 0 && (state & platform::MF_CHECKED) != 0;
    EXPECT_EQ(shown && shown->checked, checked) << id;
    return checked;
}

TEST(Startup, WithoutWinIniTheToolWindowsAndOptionsAreOn) {
    ProgramHarness program;
    program.CopyTitlePicture();
    const platform::HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(mapdata::Session().code, "usc");
    EXPECT_EQ(platform::GetWindowText(hwnd), "Terravex default");
    EXPECT_NE(mapview::Windows().mini_view, 0u);
    EXPECT_NE(mapview::Windows().ribbon, 0u);
    EXPECT_TRUE(mapview::Options().show_coords);
    EXPECT_TRUE(mapview::Options().show_names);
    EXPECT_FALSE(mapview::Options().click_labels);
    EXPECT_FALSE(toolwindows::Ribbon().alternate_tools);
    for (int id : {cmd::kMiniView, cmd::kCommandRibbon, cmd::kShowCoordinates, cmd::kShowAllLabels,
                   cmd::kZoomNormal}) {
        EXPECT_TRUE(Checked(hwnd, id)) << id;
    }
    EXPECT_FALSE(Checked(hwnd, cmd::kClickOnLabels));
    EXPECT_EQ(shell::Title().window, 0u) << "the title window goes once the main window exists";
    EXPECT_EQ(pt::MenuBarTitles(hwnd),
              (std::vector<std::string>{"&File", "&View", "&Options", "&DataBase", "&Commands",
                                        "&Help"}));
}

TEST(Startup, SwitchesFromWinIni) {
    ProgramHarness program;
    program.CopyTitlePicture();
    program.WriteWinIni(
        "[Terravex]\ncode=oakland\nCommDlg=0\nAlt=1\nMiniWnd=0\nShowCoords=0\nDisplay=1\n");
    const platform::HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(mapdata::Session().code, "oak");
    EXPECT_EQ(mapview::Windows().ribbon, 0u);
    EXPECT_EQ(mapview::Windows().mini_view, 0u);
    EXPECT_FALSE(toolwindows::Ribbon().alternate_tools)
        << "Alt counts only when the ribbon is made";
    EXPECT_FALSE(mapview::Options().show_coords);
    EXPECT_TRUE(mapview::Options().show_names);
    EXPECT_TRUE(mapview::Options().click_labels);
    EXPECT_TRUE(Checked(hwnd, cmd::kClickOnLabels));
    EXPECT_FALSE(Checked(hwnd, cmd::kCommandRibbon));
}

TEST(Startup, JunkWinIniStillStarts) {
    ProgramHarness program;
    program.CopyTitlePicture();
    program.WriteWinIni(std::string("\x01\xff[Terravex\ncode\n[Terravex]\ncode=../../etc\n") +
                        std::string(5000, 'x') + "\n[Terravex]\ncode=zzz");
    ASSERT_NE(program.Boot(), 0u);
    EXPECT_EQ(mapdata::Session().code, "usc");
}

TEST(Startup, MissingTitlePictureIsOneFatalErrorThenTheEnd) {
    ProgramHarness program;
    ASSERT_NE(program.Boot(), 0u);
    const auto& boxes = pt::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Terravex Fatal Error");
    EXPECT_EQ(boxes[0].text, "Unable to Open Title");
    EXPECT_TRUE(program.ended());
    EXPECT_EQ(program.exit_code(), 0);
}

TEST(Startup, ClosingDeletesTheScratchFileEvenWithoutAQuery) {
    ProgramHarness program;
    program.CopyTitlePicture();
    program.WriteFile("usc25.fil", "found||addr||2||3|| ||M\x01\x00\x01\x00||");
    const platform::HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    pt::CloseFrame(hwnd);
    program.Pump();
    EXPECT_TRUE(program.ended());
    EXPECT_EQ(program.exit_code(), 0);
    EXPECT_FALSE(std::filesystem::exists(program.dir() / "usc25.fil"));
    EXPECT_TRUE(platform::IsWindow(hwnd)) << "closing ends the program without destroying";
}

}  // namespace
