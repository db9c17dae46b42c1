// The help command: guide.hlp of the working directory in the help viewer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "resources/commandids.h"
#include "tests/support/program_maps.h"

using namespace platform;

namespace {

// Presses the help viewer's button `how` ("Back", "Forward", "Index") or its key ("Alt+Left").
bool MoveInHistory(std::string_view how) {
    // The "Alt+" prefix alone picks the route: "Alt+Left" is sent as a key, "Index" as a button
    // press. The result is passed on for the caller to assert.
    return how.starts_with("Alt+") ? pt::HelpViewerKey(how) : pt::HelpViewerPressButton(how);
}

class HelpCommand : public ProgramTest {
protected:
    // Can be called several times in one test. It returns void because the ASSERT macros need
    // that; a failed one ends this helper, not the calling test.
    void OpenGuide() {
        // Without overwrite_existing a second call in the same test would throw, the guide being
        // there already.
        std::filesystem::copy_file(
            std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data" / "guide.hlp",
            h_.dir() / "guide.hlp", std::filesystem::copy_options::overwrite_existing);
        // Only the first call starts the program; later calls reopen the help in the running one.
        if (!main_)
            Boot();
        ASSERT_TRUE(Choose(cmd::kHelp));
        ASSERT_TRUE(pt::HelpViewerOpen());
    }
    // The viewer is reached through free functions, not a fixture member, so one left open would
    // carry over into the next test.
    void TearDown() override { pt::CloseHelpViewer(); }
};

TEST_F(HelpCommand, OpensTheGuideOfTheWorkingDirectory) {
    std::filesystem::copy_file(std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data" / "guide.hlp",
                               h_.dir() / "guide.hlp");
    Boot();
    ASSERT_TRUE(Choose(cmd::kHelp));
    ASSERT_TRUE(pt::HelpViewerOpen());
    // canonical() resolves links in the path of the test folder, so the viewer has to report the
    // resolved path.
    EXPECT_EQ(std::filesystem::path(pt::HelpViewerSource()),
              std::filesystem::canonical(h_.dir() / "guide.hlp"));
    const std::string text = pt::HelpViewerText();
    EXPECT_EQ(text.find("Terravex Help"), 0u);  // at its index, the start
    for (std::string_view words :
         {"Save Setup", "Wipe Clear", "tvx import", "tvx index", "tvx export", "tvx dump",
          "tvx check", "Data from GeoNames (geonames.org)", "© OpenStreetMap contributors",
          "us-atlas", "Natural Earth"}) {
        EXPECT_NE(text.find(words), std::string::npos) << words;
    }
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
}

TEST_F(HelpCommand, AMissingGuideGivesAMessageBox) {
    Boot();
    ASSERT_TRUE(Choose(cmd::kHelp));
    EXPECT_FALSE(pt::HelpViewerOpen());
    // ASSERT, because the lines below index the first box.
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(pt::MessageBoxesShown()[0].caption, "Terravex Help");
    EXPECT_NE(pt::MessageBoxesShown()[0].text.find("guide.hlp"), std::string::npos);
    EXPECT_FALSE(h_.ended());
}

TEST_F(HelpCommand, EscAndCtrlWCloseTheHelpWindow) {
    for (const char* keys : {"Esc", "Ctrl+W"}) {
        SCOPED_TRACE(keys);
        OpenGuide();
        ASSERT_TRUE(pt::HelpViewerKey(keys));
        EXPECT_FALSE(pt::HelpViewerOpen());
    }
    // Other keys leave it open.
    OpenGuide();
    // The result of HelpViewerKey does not tell whether the window closed: it is true here as well
    // as for Esc, so HelpViewerOpen makes the actual check.
    ASSERT_TRUE(pt::HelpViewerKey("W"));
    ASSERT_TRUE(pt::HelpViewerKey("Ctrl+Q"));
    EXPECT_TRUE(pt::HelpViewerOpen());
}

TEST_F(HelpCommand, LinksAreFollowedAndBackAndForwardRetraceThem) {
    OpenGuide();
    EXPECT_EQ(pt::HelpViewerPlace(), "");
    EXPECT_FALSE(pt::HelpViewerPressButton("Back"));  // nothing visited yet
    ASSERT_TRUE(pt::HelpViewerClickLink("The File menu"));
    EXPECT_EQ(pt::HelpViewerPlace(), "file");
    ASSERT_TRUE(pt::HelpViewerClickLink("The command ribbon"));
    EXPECT_EQ(pt::HelpViewerPlace(), "ribbon");

    struct Step {
        const char* how;
        const char* place;
    };
    // The history is "", "file", "ribbon", standing at "ribbon". Two steps back reach "file" and
    // then "", two forward reach "file" and "ribbon". Mixing keys and buttons shows that both walk
    // one history.
    const Step steps[] = {
        {"Alt+Left", "file"},    {"Back", ""},         {"Forward", "file"},
        {"Alt+Right", "ribbon"}, {"Alt+Left", "file"}, {"Index", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        ASSERT_TRUE(MoveInHistory(step.how));
        EXPECT_EQ(pt::HelpViewerPlace(), step.place);
    }
    // Opening the help again starts at its index with nothing to go back to.
    ASSERT_TRUE(pt::HelpViewerClickLink("The File menu"));
    // Chosen while the viewer is still open at "file": the earlier history has to be dropped, not
    // extended.
    ASSERT_TRUE(Choose(cmd::kHelp));
    EXPECT_EQ(pt::HelpViewerPlace(), "");
    EXPECT_FALSE(pt::HelpViewerPressButton("Back"));
}

// Back and Forward return to the section and the scroll position visited: "Printing", then
// the Index, then Back shows the Printing section as it was left, not the index scrolled.
TEST_F(HelpCommand, BackAndForwardReturnToTheSectionAndItsScrollPosition) {
    OpenGuide();
    ASSERT_EQ(pt::HelpViewerScroll(), 0);
    ASSERT_TRUE(pt::HelpViewerClickLink("Printing"));
    ASSERT_EQ(pt::HelpViewerPlace(), "printing");
    // The offset depends on the layout, so it is read, not written as a number. It must be above
    // 0, or it could not be told from the index.
    const int printing = pt::HelpViewerScroll();
    ASSERT_GT(printing, 0);
    struct Step {
        const char* how;
        const char* place;
        int scroll;
    };
    // Index adds a visit instead of going back, so the history is "", "printing", "" and Back from
    // its end gives "printing". Checking place and scroll together catches a viewer that restores
    // only one of them.
    const Step steps[] = {
        {"Index", "", 0},     {"Back", "printing", printing},
        {"Forward", "", 0},   {"Alt+Left", "printing", printing},
        {"Alt+Right", "", 0}, {"Back", "printing", printing},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        ASSERT_TRUE(MoveInHistory(step.how));
        EXPECT_EQ(pt::HelpViewerPlace(), step.place);
        EXPECT_EQ(pt::HelpViewerScroll(), step.scroll);
    }
}

// A place scrolled to by hand is the one Back returns to.
TEST_F(HelpCommand, BackReturnsToThePlaceScrolledTo) {
    OpenGuide();
    ASSERT_TRUE(pt::HelpViewerClickLink("The map window"));
    const int section = pt::HelpViewerScroll();
    pt::ScrollHelpViewer(section + 120);
    // Read back instead of assuming section + 120, so the test also holds if scrolling stops short
    // of that.
    const int scrolled = pt::HelpViewerScroll();
    ASSERT_GT(scrolled, section);
    ASSERT_TRUE(pt::HelpViewerPressButton("Index"));
    ASSERT_TRUE(pt::HelpViewerPressButton("Back"));
    EXPECT_EQ(pt::HelpViewerPlace(), "window");
    EXPECT_EQ(pt::HelpViewerScroll(), scrolled);
}

TEST_F(HelpCommand, TheHelpWindowKeepsItsSize) {
    OpenGuide();
    EXPECT_EQ(pt::HelpViewerSize(), (Size{640, 480}));
    pt::ResizeHelpViewer({700, 520});
    ASSERT_TRUE(pt::HelpViewerKey("Esc"));
    pt::CloseHelpViewer();  // a new start of the program
    OpenGuide();
    EXPECT_EQ(pt::HelpViewerSize(), (Size{700, 520}));
    // A kept size no screen has is not used.
    pt::CloseHelpViewer();
    // One value is far too large, the other negative. The default size is expected, neither a
    // clamped one nor the 700 by 520 used before.
    h_.WriteWinIni("[Help]\nwidth=90000\nheight=-4\n");
    OpenGuide();
    EXPECT_EQ(pt::HelpViewerSize(), (Size{640, 480}));
}

// Every link of the guide leads to a place in it, every picture is in data/.
TEST(HelpFile, EveryLinkAndPictureOfTheGuideIsThere) {
    const std::filesystem::path data = std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data";
    std::ifstream in(data / "guide.hlp");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // All the anchors are collected before any link is checked, since a link may point further
    // down the page.
    std::set<std::string> anchors;
    // The raw string needs its "re" delimiter because the pattern itself contains a parenthesis
    // followed by a quote, which would end a plain one.
    const std::regex anchor(R"re(<a name="([^"]+)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), anchor);
         it != std::sregex_iterator(); ++it)
        anchors.insert((*it)[1]);
    int links = 0;
    const std::regex link(R"re(href="#([^"]+)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
         it != std::sregex_iterator(); ++it, ++links)
        EXPECT_TRUE(anchors.contains((*it)[1])) << (*it)[1];
    // A guide that could not be opened reads as empty text and would pass every loop unchecked;
    // the minimum count makes that fail.
    EXPECT_GE(links, 11);
    const std::regex picture(R"re(<img src="([^"]+)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), picture);
         it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(std::filesystem::is_regular_file(data / std::string((*it)[1]))) << (*it)[1];
    // The prefix matches https links too.
    EXPECT_EQ(text.find("href=\"http"), std::string::npos) << "the viewer opens no web pages";
}

}  // namespace
