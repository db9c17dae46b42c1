// The scroll bars of a window: range, position, clamping, and what clicks and drags report.
#include <gtest/gtest.h>

#include <array>

#include "platform/scrollbar.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "tests/platform/window_fixture.h"

namespace {

using namespace platform;
namespace pt = platform::testing;
using windowtest::Log;
using windowtest::Received;
using windowtest::WindowTest;

// Checks the horizontal and vertical scroll bars of one top-level window, comparing the state the
// program sees through the platform calls with the state of the widgets read through the testing
// helpers. SetUp creates the window, pumps the queue and then empties the log, so a test finds
// only the messages its own steps cause. Simulated clicks and drags end up in the shared log
// through the recording procedure, and Reports turns that log into pairs of scroll code and
// position. Input is pumped before the pairs are compared.
class ScrollBarTest : public WindowTest {
protected:
    void SetUp() override {
        // The base class has to run first, because it resets the platform and registers the REC
        // class that MakeTopLevel creates its window from.
        WindowTest::SetUp();
        top = MakeTopLevel(400, 300, WS_HSCROLL | WS_VSCROLL);
        pt::PumpUntilIdle();
        Log().clear();
    }
    // The scroll codes and positions that reached the window, in order.
    std::vector<std::pair<WPARAM, int>> Reports(UINT message) {
        std::vector<std::pair<WPARAM, int>> out;
        for (const auto& seen : Received(message, top)) {
            out.emplace_back(seen.wParam, ScrollPosFromParam(seen.lParam));
        }
        return out;
    }
    HWND top = 0;
};

TEST_F(ScrollBarTest, AnEmptyRangeHidesTheBarAndGivesItsRoomToTheClientArea) {
    const Rect with_bars = GetClientRect(top);
    EXPECT_TRUE(pt::ScrollBarShown(top, SB_VERT));  // 0 to 100 until the program says
    EXPECT_TRUE(SetScrollRange(top, SB_VERT, 0, 0));
    EXPECT_FALSE(pt::ScrollBarShown(top, SB_VERT));
    const Rect without = GetClientRect(top);
    EXPECT_EQ(without.Width(), with_bars.Width() + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(without.Height(), with_bars.Height());
    // Nothing has been pumped since the range changed, so WM_SIZE has to reach the procedure
    // during SetScrollRange itself.
    ASSERT_EQ(Received(WM_SIZE, top).size(), 1u);
    EXPECT_EQ(Received(WM_SIZE, top)[0].lParam, MakeLong(without.Width(), without.Height()));
    EXPECT_EQ(pt::WindowSurface(top).width(), without.Width());

    SetScrollRange(top, SB_VERT, 0, 50);
    EXPECT_TRUE(pt::ScrollBarShown(top, SB_VERT));
    EXPECT_EQ(GetClientRect(top), with_bars);
}

TEST_F(ScrollBarTest, PositionsAreClampedIntoTheRange) {
    SetScrollRange(top, SB_HORZ, 0, 1060);
    struct Case {
        int set;
        int kept;
    };
    const Case cases[] = {{10, 10}, {1060, 1060}, {2000, 1060}, {-5, 0}};
    int previous = 0;
    for (const Case& c : cases) {
        // The call returns the position kept before, not the one asked for: after 2000 was stored
        // as 1060, setting -5 returns 1060.
        EXPECT_EQ(SetScrollPos(top, SB_HORZ, c.set), previous);
        EXPECT_EQ(GetScrollPos(top, SB_HORZ), c.kept);
        EXPECT_EQ(pt::ScrollBarWidgetPos(top, SB_HORZ), c.kept);
        previous = c.kept;
    }
    SetScrollPos(top, SB_HORZ, 900);
    SetScrollRange(top, SB_HORZ, 0, 300);  // a smaller range pulls the position in
    EXPECT_EQ(GetScrollPos(top, SB_HORZ), 300);
    // The range collapses to 50 to 50, which pulls the position down from 300 and hides the bar
    // like any other empty range.
    SetScrollRange(top, SB_HORZ, 50, 20);  // a maximum below the minimum
    EXPECT_EQ(GetScrollRange(top, SB_HORZ), (ScrollRange{50, 50}));
    EXPECT_EQ(GetScrollPos(top, SB_HORZ), 50);
    EXPECT_FALSE(pt::ScrollBarShown(top, SB_HORZ));
}

TEST_F(ScrollBarTest, ClicksReportTheirCodeAndLeaveTheThumbToTheProgram) {
    SetScrollRange(top, SB_VERT, 0, 200);
    SetScrollPos(top, SB_VERT, 40);
    pt::ClickScrollBar(top, SB_VERT, SB_LINEDOWN);
    pt::ClickScrollBar(top, SB_VERT, SB_PAGEUP);
    pt::PumpUntilIdle();
    // Each click gives its own code and then SB_ENDSCROLL, and all four reports carry 40 because
    // the program never moves the thumb in between.
    const std::vector<std::pair<WPARAM, int>> expected{
        {SB_LINEDOWN, 40}, {SB_ENDSCROLL, 40}, {SB_PAGEUP, 40}, {SB_ENDSCROLL, 40}};
    EXPECT_EQ(Reports(WM_VSCROLL), expected);
    EXPECT_TRUE(Received(WM_HSCROLL, top).empty());
    EXPECT_EQ(GetScrollPos(top, SB_VERT), 40);
    EXPECT_EQ(pt::ScrollBarWidgetPos(top, SB_VERT), 40);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenReportsTheFinalPosition) {
    SetScrollRange(top, SB_HORZ, 0, 200);
    // The second stop lies past the maximum, so 500 is reported as 200. SB_ENDSCROLL then carries
    // 0, the position the program last left in place.
    const std::array<int, 2> drag{30, 500};
    pt::DragScrollThumb(top, SB_HORZ, drag);
    pt::PumpUntilIdle();
    const std::vector<std::pair<WPARAM, int>> expected{
        {SB_THUMBTRACK, 30}, {SB_THUMBTRACK, 200}, {SB_THUMBPOSITION, 200}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Reports(WM_HSCROLL), expected);
    EXPECT_EQ(GetScrollPos(top, SB_HORZ), 0);  // until the program sets it
    EXPECT_EQ(pt::ScrollBarWidgetPos(top, SB_HORZ), 0);
    SetScrollPos(top, SB_HORZ, 200);
    EXPECT_EQ(pt::ScrollBarWidgetPos(top, SB_HORZ), 200);
    EXPECT_EQ(pt::ScrollBarWidgetRange(top, SB_HORZ), (ScrollRange{0, 200}));
}

TEST_F(ScrollBarTest, WindowsWithoutTheStyleHaveNoBars) {
    const HWND plain = MakeTopLevel();
    const Rect before = GetClientRect(plain);
    SetScrollRange(plain, SB_VERT, 0, 100);
    EXPECT_FALSE(pt::ScrollBarShown(plain, SB_VERT));
    EXPECT_EQ(GetClientRect(plain), before);
}

}  // namespace
