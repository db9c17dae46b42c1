// F1 opens the guide as Help does and Ctrl+Q ends the program as Exit does, wherever the main
// window's keyboard focus is, the open update dialog included; other keys do neither.
#include <gtest/gtest.h>

#include <filesystem>

#include "mapview/handles.h"
#include "platform/message.h"
#include "platform/testing/dialogtesting.h"
#include "resources/commandids.h"
#include "tests/support/program_maps.h"

using namespace platform;

namespace {

// Boots the program, presses key chords on its main window or on the open update dialog, and
// checks what came of them: the help viewer, the message boxes shown, and the harness's ended flag
// and exit code. Press settles after its chord, so the checks that follow see the finished result.
// TearDown closes the help viewer, so a guide opened by one test does not count as open in the
// next.
class Accelerators : public ProgramTest {
protected:
    void TearDown() override { pt::CloseHelpViewer(); }
    void Press(WPARAM vk, LPARAM modifiers) {
        pt::KeyChord(main_, vk, modifiers);
        Settle();
    }
};

TEST_F(Accelerators, F1OpensTheGuideAsHelpDoes) {
    std::filesystem::copy_file(std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data" / "guide.hlp",
                               h_.dir() / "guide.hlp");
    Boot();
    Press(VK_F1, 0);
    ASSERT_TRUE(pt::HelpViewerOpen());
    EXPECT_EQ(pt::HelpViewerPlace(), "");
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    EXPECT_FALSE(h_.ended());
}

TEST_F(Accelerators, F1WithoutAGuideSaysSoAsHelpDoes) {
    Boot();
    Press(VK_F1, 0);
    EXPECT_FALSE(pt::HelpViewerOpen());
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(pt::MessageBoxesShown()[0].caption, "Terravex Help");
}

TEST_F(Accelerators, CtrlQEndsTheProgramAsExitDoes) {
    Boot();
    Press('Q', KF_CONTROL);
    EXPECT_TRUE(h_.ended());
    EXPECT_EQ(h_.exit_code(), 0);
}

TEST_F(Accelerators, OtherKeysEndNothing) {
    Boot();
    // Modifiers must match exactly: a test for the Ctrl bit alone would wrongly take Ctrl+Shift+Q
    // and Ctrl+Alt+Q for Ctrl+Q.
    for (const LPARAM modifiers : {LPARAM{0}, KF_SHIFT, KF_CONTROL | KF_SHIFT, KF_CONTROL | KF_ALT})
        Press('Q', modifiers);
    Press(VK_F1, KF_CONTROL);
    EXPECT_FALSE(h_.ended());
    EXPECT_FALSE(pt::HelpViewerOpen());
}

TEST_F(Accelerators, CtrlQInTheUpdateDialogEndsTheProgramAsExitDoes) {
    Boot();
    ASSERT_TRUE(Choose(cmd::kUpdateDatabase));
    const HWND dialog = mapview::Windows().update_dialog;
    ASSERT_NE(dialog, 0u);
    // The chord goes to the dialog and not to main_, which is why Press is not used.
    pt::DialogChord(dialog, 'Q', KF_CONTROL);
    Settle();
    EXPECT_TRUE(h_.ended());
    EXPECT_EQ(h_.exit_code(), 0);
}

}  // namespace
