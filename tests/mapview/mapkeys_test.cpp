// The main window scrolls like any scroll area: the thumb stops where the arrows do, a click in
// the trough pages, and the keys move the map exactly as the matching click on a bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/testing/dialogtesting.h"
#include "platform/message.h"
#include "platform/queue.h"
#include "platform/scrollbar.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "shell/dispatcher.h"
#include "tests/shell/mapfixture.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/harness.h"

namespace pt = platform::testing;
using namespace platform;

namespace {

// Boots the whole program for each test on a map larger than the window in both directions, so
// that both bars have somewhere to go. The tests compare different ways of scrolling with one
// another, through the offsets in mapview::View().
class MapKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // The files have to be in place before Boot, which loads the map from them.
        program_.CopyTitlePicture();
        program_.WriteFile("usc.ini", "[setup]\nwidth=1650\nheight=1341\n");
        program_.WriteFile("usc0.fil", LineRecord("Main St", {{10, 20}, {1600, 20}}));
        main_ = program_.Boot();
        ASSERT_NE(main_, 0u);
    }
    Point Offsets() const { return {mapview::View().scroll_x, mapview::View().scroll_y}; }
    void ScrollTo(Point at) {
        // A thumb position is an absolute offset, so this reaches the same place from wherever the
        // previous step left the map.
        SendMessage(main_, WM_HSCROLL, SB_THUMBPOSITION, MakeScrollParam(at.x));
        SendMessage(main_, WM_VSCROLL, SB_THUMBPOSITION, MakeScrollParam(at.y));
        program_.Pump();
    }
    // The furthest offset the line arrows reach along one side.
    int ArrowLimit(ScrollBarKind bar) {
        const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
        // Starting at -1 keeps the first offset from matching by chance, even when the bar cannot
        // move and stays at 0.
        int previous = -1;
        // Two equal offsets in a row mean that the end is reached. The bound of 400 steps turns a
        // bar that never settles into the result -1, which the caller's check for a positive limit
        // rejects. The map is left scrolled to the limit.
        for (int i = 0; i < 400; ++i) {
            SendMessage(main_, message, SB_LINEDOWN, 0);
            const int now = bar == SB_HORZ ? mapview::View().scroll_x : mapview::View().scroll_y;
            if (now == previous)
                return now;
            previous = now;
        }
        return -1;
    }
    ProgramHarness program_;
    HWND main_ = 0;
};

TEST_F(MapKeys, TheThumbStopsWhereTheArrowsStopAtEveryZoomAndSize) {
    for (const int zoom : {1, 2}) {
        shell::ChangeZoom(main_, zoom);
        program_.Pump();
        for (const ScrollBarKind bar : {SB_HORZ, SB_VERT}) {
            SCOPED_TRACE(::testing::Message() << "zoom " << zoom << " bar " << bar);
            const int limit = ArrowLimit(bar);
            // A limit of 0 would let the drag below pass without moving anything.
            ASSERT_GT(limit, 0);
            EXPECT_EQ(GetScrollRange(main_, bar), (ScrollRange{0, limit}));
            // The range is held by the window and by the bar's own widget; both must agree with
            // the arrows, or the thumb could be dragged to a place they cannot reach.
            EXPECT_EQ(pt::ScrollBarWidgetRange(main_, bar), (ScrollRange{0, limit}));
            // The drag passes the middle and goes on to 300 beyond the end, so both the offset and
            // the thumb have to be held at the limit.
            const int past[] = {limit / 2, limit + 300};
            pt::DragScrollThumb(main_, bar, past);
            program_.Pump();
            EXPECT_EQ(bar == SB_HORZ ? mapview::View().scroll_x : mapview::View().scroll_y, limit);
            EXPECT_EQ(GetScrollPos(main_, bar), limit);
        }
    }
    // A narrower window scrolls further: the range follows the client size.
    const int before = GetScrollRange(main_, SB_HORZ).max;
    // The loop ends at zoom 2, and taking 100 pixels off the frame still adds exactly 100 to the
    // range: offsets count screen pixels, not world units.
    const Rect frame = GetWindowRect(main_);
    MoveWindow(main_, frame.left, frame.top, frame.Width() - 100, frame.Height());
    program_.Pump();
    EXPECT_EQ(GetScrollRange(main_, SB_HORZ).max, before + 100);
    EXPECT_EQ(GetScrollRange(main_, SB_HORZ).max, ArrowLimit(SB_HORZ));
}

TEST_F(MapKeys, ATroughClickPagesByTheClientLessOneLineAndStopsAtTheEnds) {
    const Rect client = GetClientRect(main_);
    pt::ClickScrollBar(main_, SB_VERT, SB_PAGEDOWN);
    program_.Pump();
    // The 10 held back is one arrow step, so a strip of the previous page stays in view.
    EXPECT_EQ(mapview::View().scroll_y, client.Height() - 10);
    pt::ClickScrollBar(main_, SB_HORZ, SB_PAGERIGHT);
    program_.Pump();
    EXPECT_EQ(mapview::View().scroll_x, client.Width() - 10);
    // Ten pages are more than the map is high, so the later clicks push against the end and must
    // leave the offset at the maximum. The same count back has to stop at 0.
    for (int i = 0; i < 10; ++i)
        pt::ClickScrollBar(main_, SB_VERT, SB_PAGEDOWN);
    program_.Pump();
    EXPECT_EQ(mapview::View().scroll_y, GetScrollRange(main_, SB_VERT).max);
    for (int i = 0; i < 10; ++i)
        pt::ClickScrollBar(main_, SB_VERT, SB_PAGEUP);
    program_.Pump();
    EXPECT_EQ(mapview::View().scroll_y, 0);
}

TEST_F(MapKeys, EachKeyMovesTheMapAsItsClickOnTheBarDoes) {
    struct Case {
        const char* what;
        WPARAM vk;
        LPARAM modifiers;
        ScrollBarKind bar;
        WPARAM code;
    };
    const Case cases[] = {
        {"Right", VK_RIGHT, 0, SB_HORZ, SB_LINERIGHT},
        {"Left", VK_LEFT, 0, SB_HORZ, SB_LINELEFT},
        {"Down", VK_DOWN, 0, SB_VERT, SB_LINEDOWN},
        {"Up", VK_UP, 0, SB_VERT, SB_LINEUP},
        {"Page Down", VK_NEXT, 0, SB_VERT, SB_PAGEDOWN},
        {"Page Up", VK_PRIOR, 0, SB_VERT, SB_PAGEUP},
        {"Shift+Page Down", VK_NEXT, KF_SHIFT, SB_HORZ, SB_PAGERIGHT},
        {"Shift+Page Up", VK_PRIOR, KF_SHIFT, SB_HORZ, SB_PAGELEFT},
        {"End", VK_END, 0, SB_VERT, SB_BOTTOM},
        {"Home", VK_HOME, 0, SB_VERT, SB_TOP},
        {"Shift+End", VK_END, KF_SHIFT, SB_HORZ, SB_RIGHT},
        {"Shift+Home", VK_HOME, KF_SHIFT, SB_HORZ, SB_LEFT},
    };
    // Away from the edges in both directions, so that every command in the table has room to move
    // the map. From 0, the keys for up, left and home would do nothing and still match their
    // clicks.
    const Point start{300, 300};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollTo(start);
        pt::ClickScrollBar(main_, c.bar, c.code);
        program_.Pump();
        // The click's result is the expected value for the key, so the table needs no distances of
        // its own and holds at any window size.
        const Point clicked = Offsets();
        ScrollTo(start);
        pt::KeyChord(main_, c.vk, c.modifiers);
        program_.Pump();
        EXPECT_EQ(Offsets(), clicked);
        // Guards against a key and a click that agree because neither did anything.
        EXPECT_NE(Offsets(), start);
        EXPECT_EQ(GetScrollPos(main_, c.bar), c.bar == SB_HORZ ? clicked.x : clicked.y);
    }
}

TEST_F(MapKeys, PlusAndMinusZoomInAndOutAsTheMenuDoes) {
    struct Case {
        int from;
        const char* key;
        int to;
    };
    // Zoom is a divisor, so "+" lowers it. The rows at 1 with "+" and at 5 with "-" check that the
    // ends hold instead of wrapping.
    for (const Case c : {Case{2, "+", 1}, Case{1, "+", 1}, Case{1, "-", 2}, Case{5, "-", 5}}) {
        SCOPED_TRACE(::testing::Message() << c.from << c.key);
        shell::ChangeZoom(main_, c.from);
        program_.Pump();
        pt::Key(main_, 0, c.key);
        program_.Pump();
        EXPECT_EQ(mapview::View().zoom, c.to);
        // The menu command of a zoom factor is kZoomBase plus the factor, and the check mark has
        // to follow the keys as well as the menu.
        EXPECT_EQ(pt::MenuItem(main_, cmd::kZoomBase + c.to)->checked, true);
    }
}

TEST(MapFocus, QuitInTheDatabaseUpdateDialogGivesTheMainWindowTheKeys) {
    // Adds database 1 to the sample map, with an empty record file, before the program starts.
    auto files = SampleMapFiles();
    files["usc.ini"] =
        "[setup]\nname=Sample\nwidth=1650\nheight=1341\n[DataBase]\ndb1=Sites\n[dbtype]\ntype1=0\n";
    files["usc1.fil"] = "";
    MapProgram program(files);
    const HWND main = program.main_window();
    ASSERT_NE(main, 0u);
    program.Command(cmd::kUpdateDatabase);
    const HWND dialog = mapview::Windows().update_dialog;
    ASSERT_NE(dialog, 0u);
    // Typing moves the focus to a control inside the dialog. The assertion on its parent makes
    // sure of that; otherwise the main window might have had the focus all along and the test
    // would prove nothing.
    pt::TypeText(dialog, add_ids::kNameBox, "x");
    program.Pump();
    ASSERT_EQ(GetParent(GetFocus()), dialog);
    pt::ClickControl(dialog, add_ids::kQuit);
    program.Pump();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetFocus(), main);
    pt::Key(main, VK_DOWN);
    program.Pump();
    // One line down from offset 0 is 10.
    EXPECT_EQ(mapview::View().scroll_y, 10) << "the arrow key reaches the map";
}

}  // namespace
