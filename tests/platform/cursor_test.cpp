// Cursors: resources as pixel grids, the system cursors, and class cursors over windows.
#include <gtest/gtest.h>

#include <array>

#include "platform/cursor.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "tests/platform/window_fixture.h"

namespace {

using namespace platform;
namespace pt = platform::testing;
using windowtest::WindowTest;

// Four rows of four characters, matching the width and height of 4 given wherever this grid is
// accepted.
constexpr std::array<std::string_view, 4> kHandRows{"..#.", ".#o#", "#oo~", ".##."};

// Each refused case breaks one rule, and loading must agree with registering: a refused cursor may
// not be found by its name.
TEST_F(WindowTest, CursorResourcesAreCheckedBeforeTheyAreKept) {
    const std::array<std::string_view, 2> short_row{"##", "#"};
    const std::array<std::string_view, 2> odd_char{"##", "#x"};
    std::array<std::string_view, kMaxCursorSize + 1> tall{};
    const std::string wide(kMaxCursorSize + 1, '#');
    // The rows are views into `wide`, so that string has to outlive every use of the cases.
    tall.fill(std::string_view(wide).substr(0, 1));
    const std::array<std::string_view, 1> too_wide{wide};
    struct Case {
        const char* what;
        CursorTemplate cursor;
        bool accepted;
    };
    // A template gives width, height, hot spot and rows. The hot spot counts from 0, so in a grid
    // 4 wide an x of 4 is already one past the last column, 3.
    const Case cases[] = {
        {"good", {4, 4, {1, 0}, kHandRows}, true},
        {"row count", {4, 3, {0, 0}, kHandRows}, false},
        {"short row", {2, 2, {0, 0}, short_row}, false},
        {"unknown character", {2, 2, {0, 0}, odd_char}, false},
        {"hot spot outside", {4, 4, {4, 0}, kHandRows}, false},
        {"too tall", {1, kMaxCursorSize + 1, {0, 0}, tall}, false},
        {"too wide", {kMaxCursorSize + 1, 1, {0, 0}, too_wide}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh name for each case, C0 to C6, keeps a refusal from being caused by a name
        // already in use.
        const std::string name = "C" + std::to_string(n++);
        EXPECT_EQ(RegisterCursorResource(name, c.cursor), c.accepted) << c.what;
        EXPECT_EQ(LoadCursor(name) != 0, c.accepted) << c.what;
    }
    // The template is the good one, so only the name can be at fault. "c0" clashes with C0 from
    // the first case because names ignore letter case.
    EXPECT_FALSE(RegisterCursorResource("c0", {4, 4, {1, 0}, kHandRows}));  // taken
    EXPECT_FALSE(RegisterCursorResource(IDC_ARROW, {4, 4, {1, 0}, kHandRows}));
}

TEST_F(WindowTest, LoadingByNameGivesOneHandlePerCursor) {
    ASSERT_TRUE(RegisterCursorResource("HAND", {4, 4, {1, 0}, kHandRows}));
    const HCURSOR hand = LoadCursor("hand");
    EXPECT_NE(hand, 0u);
    EXPECT_EQ(LoadCursor("HAND"), hand);
    EXPECT_EQ(CursorName(hand), "HAND");
    const HCURSOR arrow = LoadCursor(IDC_ARROW);
    const HCURSOR wait = LoadCursor(IDC_WAIT);
    EXPECT_NE(arrow, 0u);
    EXPECT_NE(wait, arrow);
    EXPECT_EQ(LoadCursor("CROSSHAIR"), 0u);

    const HWND top = MakeTopLevel();
    // SetCursor returns the cursor that was set before, and 0 here because none had been.
    EXPECT_EQ(SetCursor(wait), 0u);
    EXPECT_EQ(pt::ShownCursorShape(top), "hourglass");
    EXPECT_EQ(SetCursor(hand), wait);
    EXPECT_EQ(GetCursor(), hand);
    EXPECT_EQ(pt::ShownCursorShape(top), "bitmap");
    EXPECT_EQ(SetCursor(9999), hand);  // no such cursor: nothing changes
    EXPECT_EQ(GetCursor(), hand);
}

TEST_F(WindowTest, TheClassCursorIsSetWhenThePointerMovesOverTheWindow) {
    ASSERT_TRUE(RegisterCursorResource("HAND", {4, 4, {1, 0}, kHandRows}));
    const HCURSOR hand = LoadCursor("HAND");
    const HCURSOR arrow = LoadCursor(IDC_ARROW);
    ASSERT_TRUE(RegisterClass({"MINI", windowtest::RecordingProc, 0, hand, SysColor::Window}));
    ASSERT_TRUE(RegisterClass({"SCALE", windowtest::RecordingProc, 0, arrow, SysColor::Window}));
    const HWND top = MakeTopLevel(400, 300);  // REC: no class cursor
    const HWND mini = CreateWindow("MINI", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
    const HWND scale = CreateWindow("SCALE", "", WS_CHILD | WS_VISIBLE, 200, 0, 100, 100, top);
    const HCURSOR wait = LoadCursor(IDC_WAIT);
    // The wait cursor serves as a marker: it belongs to none of the three windows, so a change or
    // the lack of one is plain to see.
    SetCursor(wait);

    // This point lies below both children, which end at y 100, so it is over the parent alone.
    pt::Mouse(top, pt::MouseAction::Move, {150, 150});
    pt::PumpUntilIdle();
    EXPECT_EQ(GetCursor(), wait);  // the parent leaves the cursor to its procedure
    pt::Mouse(mini, pt::MouseAction::Move, {10, 10});
    pt::PumpUntilIdle();
    EXPECT_EQ(GetCursor(), hand);
    pt::Mouse(scale, pt::MouseAction::Move, {10, 10});
    pt::PumpUntilIdle();
    EXPECT_EQ(GetCursor(), arrow);
    // The question comes before the mouse message itself.
    const auto& log = windowtest::Log();
    // The log must hold two entries before the next line subtracts 2 from its unsigned size.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].message, WM_SETCURSOR);
    EXPECT_EQ(log.back().message, WM_MOUSEMOVE);
}

}  // namespace
