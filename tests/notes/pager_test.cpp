/*
 * Runs the pager against a scripted console instead of a terminal. RunPager draws each page into
 * the caller's screen, passes it to Show and then asks WaitForKey whether to go on; the console
 * records both calls and plays back its script. The tests then compare the recorded pictures, the
 * number of waits, the result and the page left in the screen.
 */
#include "notes/pager.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "notes/pages.h"
#include "test_util.h"

namespace insnotes {
namespace {

// Records every screen shown and answers a given number of keys, then a given end.
class RecordingConsole final : public Console {
public:
    // Once the keys are used up, every further wait returns `then`, so the script never runs out.
    RecordingConsole(int keys, KeyWait then) : keysLeft_(keys), then_(then) {}

    // The screen is recorded before the result is returned, so a page whose output fails still
    // counts among those shown.
    bool Show(const Screen& screen) override {
        shown.push_back(screen);
        return showWorks;
    }
    // A page has to be shown before its key is waited for: back() needs an entry, and the screen
    // passed in must have the same first line as the one shown last.
    KeyWait WaitForKey(const Screen& screen) override {
        EXPECT_EQ(screen.LineText(1), shown.back().LineText(1));
        ++waits;
        if (keysLeft_ > 0) {
            --keysLeft_;
            return KeyWait::Key;
        }
        return then_;
    }

    // Copies, so each entry keeps its page after the pager has drawn the next one into the same
    // screen.
    std::vector<Screen> shown;
    int waits = 0;
    bool showWorks = true;

private:
    int keysLeft_;
    KeyWait then_;
};

// Four keys for four waits: the last page waits for a key as well, and the InputEnded in the
// script is not reached.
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
    // The -1 skips the check for the first page, whose line has the terminal's own colours and so
    // no background number.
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

// How the pager ends: where its input ends, when it is stopped, when a page cannot be shown;
// the pages shown and the keys waited for until then.
TEST(PagerTest, EndsAsItsConsoleEnds) {
    struct Case {
        const char* what;
        int keys;
        KeyWait then;
        bool show_works;
        PagerResult result;
        std::size_t shown;
        int waits;
        std::string_view first_line;  // of the page the screen keeps
    };
    // With one key, page 1 is shown and answered, then page 2 is shown and its wait reports the
    // end: two pages, two waits. When the first Show fails, the pager stops before any wait, and
    // the four keys stay unused.
    const Case cases[] = {
        {"input ends after one key", 1, KeyWait::InputEnded, true, PagerResult::InputEnded, 2, 2,
         "from the author..."},
        {"stopped after two keys", 2, KeyWait::Stopped, true, PagerResult::Stopped, 3, 3,
         "from the author..."},
        {"the first page cannot be shown", 4, KeyWait::InputEnded, false, PagerResult::OutputFailed,
         1, 0, "QVR NOTES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingConsole console(c.keys, c.then);
        // Has to be set before RunPager, which calls Show at once.
        console.showWorks = c.show_works;
        Screen screen;
        EXPECT_EQ(RunPager(console, screen), c.result);
        EXPECT_EQ(console.shown.size(), c.shown);
        EXPECT_EQ(console.waits, c.waits);
        EXPECT_TRUE(screen.LineText(1).starts_with(c.first_line)) << screen.LineText(1);
    }
}

}  // namespace
}  // namespace insnotes
