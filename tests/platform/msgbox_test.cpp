// Message boxes answered by tests, and the help viewer.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/testing/testing.h"
#include "tests/platform/window_fixture.h"
#include "tests/support/tempdir.h"

namespace {

using namespace platform;
namespace pt = platform::testing;
using windowtest::WindowTest;

TEST_F(WindowTest, MessageBoxesTakeTheAnswersGivenAndAreListed) {
    const HWND top = MakeTopLevel();
    // Answers are used up in order, one for each box: the first box below gets IDNO and the second
    // IDCANCEL.
    pt::AnswerMessageBoxes({IDNO, IDCANCEL});
    EXPECT_EQ(
        MessageBox(top, "Change the type?", "DataBase Type Change", MB_YESNO | MB_ICONQUESTION),
        IDNO);
    EXPECT_EQ(MessageBox(0, "Address not found", "Terravex Find", MB_OKCANCEL), IDCANCEL);
    const auto& shown = pt::MessageBoxesShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].owner, top);
    EXPECT_EQ(shown[0].caption, "DataBase Type Change");
    EXPECT_EQ(shown[0].text, "Change the type?");
    EXPECT_EQ(shown[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(shown[0].answer, IDNO);
    EXPECT_EQ(shown[1].caption, "Terravex Find");
    pt::ResetMessageBoxes();
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
}

// With no answer queued, the flags decide: the first button is the default unless MB_DEFBUTTON2
// moves it to the second. MB_YESNOCANCEL with MB_DEFBUTTON2 therefore gives IDNO.
TEST_F(WindowTest, UnansweredBoxesOffscreenTakeTheirDefaultButton) {
    struct Case {
        UINT flags;
        int answer;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, IDOK},      {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}, {MB_YESNO, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBox(0, "text", "caption", c.flags), c.answer) << c.flags;
    }
    // Boxes that took their default are listed too, one entry for each case.
    EXPECT_EQ(pt::MessageBoxesShown().size(), std::size(cases));
}

TEST_F(WindowTest, TheHelpViewerOpensAFileAtItsStartAndRefusesAMissingOne) {
    TempDir dir;
    // Nothing has been written at this path yet, so this is the missing file; the same path opens
    // once it is filled below.
    EXPECT_FALSE(ShowHelp(0, (dir.path() / "guide.hlp").string()).shown);
    EXPECT_FALSE(pt::HelpViewerOpen());
    EXPECT_FALSE(ShowHelp(0, dir.path().string()).shown);  // a folder is no help file
    const auto file = dir.path() / "guide.hlp";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before ShowHelp reads it.
    std::ofstream(file) << "<html><head><title>Guide</title></head><body><h1>Index</h1>"
                           "<p>Change Map</p></body></html>";
    ASSERT_TRUE(ShowHelp(0, file.string()).shown);
    EXPECT_TRUE(pt::HelpViewerOpen());
    EXPECT_EQ(pt::HelpViewerSource(), std::filesystem::absolute(file).string());
    // The text is searched, not compared whole, so the test does not depend on how the viewer lays
    // out the page.
    EXPECT_NE(pt::HelpViewerText().find("Index"), std::string::npos);
    EXPECT_NE(pt::HelpViewerText().find("Change Map"), std::string::npos);
    pt::CloseHelpViewer();
    EXPECT_FALSE(pt::HelpViewerOpen());
}

}  // namespace
