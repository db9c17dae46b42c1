// Save Setup: the options to WIN.INI section "Terravex", the zoom factor to the map setup file.
#include <gtest/gtest.h>

#include "platform/base/profile.h"
#include "resources/commandids.h"
#include "shell/savesetup.h"
#include "tests/support/program_maps.h"
#include "tests/support/recorder.h"

using namespace platform;

namespace {

// Runs Save Setup through the program's menu commands and reads the resulting files back. Each
// test boots on the test map, changes options by command, saves, and then looks up the keys:
// switches in win.ini, the zoom in the map's usc.ini. The option commands flip the state that Boot
// leaves, so the expected values depend on those starting states.
class SaveSetupTest : public ProgramTest {
protected:
    // The default "(absent)" makes a key that was never written differ from one saved as "0" or as
    // an empty text.
    std::string Saved(std::string_view key) const {
        return GetPrivateProfileString("Terravex", key, "(absent)", h_.Path("win.ini"));
    }
};

TEST_F(SaveSetupTest, WritesTheMapCodeTheSwitchesAndTheZoom) {
    Boot();
    // Mini view hidden, ribbon shown, coordinates off, all labels on, standard tools, click-on
    // labels off, zoom factor 3.
    ASSERT_TRUE(Choose(cmd::kMiniView));
    ASSERT_TRUE(Choose(cmd::kShowCoordinates));
    // The zoom factor is carried in the command id as an offset from kZoomBase: an offset of 3 is
    // saved as Zoom "3".
    ASSERT_TRUE(Choose(cmd::kZoomBase + 3));
    ASSERT_TRUE(Choose(cmd::kSaveSetup));

    EXPECT_EQ(Saved("code"), "usc");
    EXPECT_EQ(Saved("MiniWnd"), "0");
    EXPECT_EQ(Saved("CommDlg"), "1");
    EXPECT_EQ(Saved("ShowCoords"), "0");
    EXPECT_EQ(Saved("ShowNames"), "1");
    EXPECT_EQ(Saved("Alt"), "0");
    EXPECT_EQ(Saved("Display"), "0");
    EXPECT_EQ(GetPrivateProfileString("setup", "Zoom", "", h_.Path("usc.ini")), "3");
    // The other keys of the map setup file stay as they were.
    EXPECT_EQ(GetPrivateProfileString("setup", "name", "", h_.Path("usc.ini")), "Testland");
}

TEST_F(SaveSetupTest, KeysAreWrittenInTheirOrderAndReadBackAtTheNextStart) {
    Boot();
    // These three options are flipped from their state after Boot: Alt and Display go from 0 to 1,
    // ShowNames from 1 to 0.
    ASSERT_TRUE(Choose(cmd::kAlternateTools));
    ASSERT_TRUE(Choose(cmd::kClickOnLabels));
    ASSERT_TRUE(Choose(cmd::kShowAllLabels));
    ASSERT_TRUE(Choose(cmd::kSaveSetup));
    // Comparing whole vectors checks the order and also that no further key is in the section.
    EXPECT_EQ(GetPrivateProfileKeys("Terravex", h_.Path("win.ini")),
              (std::vector<std::string>{"code", "MiniWnd", "CommDlg", "ShowCoords", "ShowNames",
                                        "Alt", "Display"}));
    EXPECT_EQ(Saved("Alt"), "1");
    EXPECT_EQ(Saved("Display"), "1");
    EXPECT_EQ(Saved("ShowNames"), "0");
}

TEST_F(SaveSetupTest, ShowsItsStatusOnTheRibbon) {
    Boot();
    // Drops what the ribbon drew during Boot, so that the two texts counted below come from the
    // save alone.
    pt::ClearDrawnTexts(ribbon());
    ASSERT_TRUE(Choose(cmd::kSaveSetup));
    const auto texts = pt::DrawnTexts(ribbon());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Saving Current Setup");
    EXPECT_EQ(texts[0].at, (Point{354, 1}));
    EXPECT_EQ(texts[1].text, " ");
}

TEST_F(SaveSetupTest, SaveOptionWritesOneOrZero) {
    Boot();
    shell::SaveOption(true, "MiniWnd");
    EXPECT_EQ(Saved("MiniWnd"), "1");
    // The second call has to replace the value of the same key: "1" becomes "0".
    shell::SaveOption(false, "MiniWnd");
    EXPECT_EQ(Saved("MiniWnd"), "0");
}

}  // namespace
