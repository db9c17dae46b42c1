#include "notes/pager.h"

#include <gtest/gtest.h>

#include <vector>

#include "notes/pages.h"
#include "test_util.h"

namespace insnotes {
namespace {

// Records every screen shown and answers a given number of keys, then a given end.
class RecordingConsole final : public Console {
public:
    RecordingConsole(int keys, KeyWait then) : keysLeft_(keys), then_(then) {}

    bool Show(const Screen& screen) override {
        shown.push_back(screen);
        return showWorks;
    }
    KeyWait WaitForKey(const Screen& screen) override {
        EXPECT_EQ(screen.LineText(1), shown.back().LineText(1));
        ++waits;
        if (keysLeft_ > 0) {
            --keysLeft_;
            return KeyWait::Key;
        }
        return then_;
    }

    std::vector<Screen> shown;
    int waits = 0;
    bool showWorks = true;

private:
    int keysLeft_;
    KeyWait then_;
};

TEST(PagerTest, ShowsTheFourPagesInOrderWithAKeyAfterEach) {
    RecordingConsole console(4, KeyWait::InputEnded);
    Screen screen;
    EXPECT_EQ(RunPager(console, screen), PagerResult::AllPagesShown);
    ASSERT_EQ(console.shown.size(), 4u);
    EXPECT_EQ(console.waits, 4);
    const std::string_view firstLines[] = {"QVR NOTES", "from the author...", "from the author...",
                                           "ADDING AN ITEM"};
    for (std::size_t page = 0; page < 4; ++page) {
        EXPECT_TRUE(console.shown[page].LineText(1).starts_with(firstLines[page])) << page;
    }
    EXPECT_NE(console.shown[1].LineText(3).find("from DOS"), std::string::npos);
    EXPECT_NE(console.shown[2].LineText(4).find("into Windows"), std::string::npos);
    // The last page stays in the screen once the notes end.
    EXPECT_EQ(screen.LineText(24), console.shown[3].LineText(24));
}

TEST(PagerTest, LineTwentyFiveKeepsTheColoursEachPageWasClearedWith) {
    RecordingConsole console(4, KeyWait::InputEnded);
    Screen screen;
    RunPager(console, screen);
    ASSERT_EQ(console.shown.size(), 4u);
    const Colours expected[] = {Colours::TerminalOwn(), Colours(0x0B), Colours(0x1F),
                                Colours(0x1F)};
    const int backgrounds[] = {-1, 0 /* black */, 1 /* blue */, 1};
    for (std::size_t page = 0; page < 4; ++page) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell cell = console.shown[page].At(kLines, column);
            ASSERT_EQ(cell, (Cell{' ', expected[page]}))
                << "page " << page + 1 << " column " << column;
        }
        if (backgrounds[page] >= 0) {
            EXPECT_EQ(console.shown[page].At(kLines, 1).colours.Background(), backgrounds[page]);
        }
    }
}

TEST(PagerTest, EndsWhereTheInputEnds) {
    RecordingConsole console(1, KeyWait::InputEnded);
    Screen screen;
    EXPECT_EQ(RunPager(console, screen), PagerResult::InputEnded);
    EXPECT_EQ(console.shown.size(), 2u);
    EXPECT_EQ(screen.LineText(1).substr(0, 18), "from the author...");
}

TEST(PagerTest, EndsWhenStopped) {
    RecordingConsole console(2, KeyWait::Stopped);
    Screen screen;
    EXPECT_EQ(RunPager(console, screen), PagerResult::Stopped);
    EXPECT_EQ(console.shown.size(), 3u);
}

TEST(PagerTest, EndsWhenAPageCannotBeShown) {
    RecordingConsole console(4, KeyWait::InputEnded);
    console.showWorks = false;
    Screen screen;
    EXPECT_EQ(RunPager(console, screen), PagerResult::OutputFailed);
    EXPECT_EQ(console.shown.size(), 1u);
    EXPECT_EQ(console.waits, 0);
}

}  // namespace
}  // namespace insnotes
