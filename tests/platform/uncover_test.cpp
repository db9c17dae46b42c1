// Repainting what a window uncovers: child windows that move or go, and top-level windows of
// the layer that close over the program's windows.
#include "platform/uncover.h"

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/queue.h"
#include "platform/testing/testing.h"
#include "platform/window.h"

namespace platform {
namespace {

// Checks which parts of a window become invalid when something that covered them moves, hides, is
// destroyed or closes. The fixture stacks two overlapping children in a top-level window and pumps
// until no painting is pending. A test then changes the layout and reads the update rectangles
// before pumping again, since a pump paints and empties them. Each rectangle is in the client
// coordinates of the window it is asked of.
LRESULT Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class Uncover : public ::testing::Test {
protected:
    Uncover() {
        EnsureApplication();
        testing::ResetPlatform();
        WindowClass wc;
        wc.name = "PLAIN";
        wc.procedure = Plain;
        wc.background = SysColor::Window;
        RegisterClass(wc);
        top_ = CreateWindow("PLAIN", "Top", WS_OVERLAPPED | WS_VISIBLE, 50, 50, 400, 300);
        under_ = CreateWindow("PLAIN", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 40, top_);
        over_ = CreateWindow("PLAIN", "", WS_CHILD | WS_VISIBLE, 100, 20, 80, 60, top_);
        testing::PumpUntilIdle();
    }
    ~Uncover() override { testing::ResetPlatform(); }

    HWND top_ = 0;
    HWND under_ = 0;  // created first: the later sibling lies over it
    HWND over_ = 0;
};

TEST_F(Uncover, AMovedChildRepaintsTheSiblingItCovered) {
    ASSERT_TRUE(GetUpdateRect(under_).IsEmpty());
    MoveWindow(over_, 100, 150, 80, 60);
    // The lower child spans (0, 0) to (300, 40) and the upper one (100, 20) to (180, 80), so only
    // their overlap needs repainting.
    EXPECT_EQ(GetUpdateRect(under_), (Rect{100, 20, 180, 40}));
    testing::PumpUntilIdle();
    EXPECT_TRUE(GetUpdateRect(under_).IsEmpty());
}

TEST_F(Uncover, ADestroyedOrHiddenChildRepaintsTheSiblingItCovered) {
    ShowWindow(over_, SW_HIDE);
    EXPECT_EQ(GetUpdateRect(under_), (Rect{100, 20, 180, 40}));
    testing::PumpUntilIdle();
    ShowWindow(over_, SW_SHOW);
    // This pump clears what showing the window made invalid, so the rectangle read below comes
    // from the destruction alone.
    testing::PumpUntilIdle();
    DestroyWindow(over_);
    EXPECT_EQ(GetUpdateRect(under_), (Rect{100, 20, 180, 40}));
}

TEST_F(Uncover, AChildBelowDoesNotRepaintTheOneOverIt) {
    MoveWindow(under_, 0, 200, 300, 40);
    EXPECT_TRUE(GetUpdateRect(over_).IsEmpty());
}

TEST_F(Uncover, AClosingTopLevelWindowRepaintsWhatItCovered) {
    testing::CoverAndUncover(top_, {150, 10, 250, 30});
    EXPECT_EQ(GetUpdateRect(under_), (Rect{150, 10, 250, 30}));
    // Shifted by (100, 20), the area becomes (50, -10) to (150, 10), and clipping it to the 80 by
    // 60 child leaves (50, 0) to (80, 10).
    EXPECT_EQ(GetUpdateRect(over_), (Rect{50, 0, 80, 10}));  // over_'s client starts at (100, 20)
    EXPECT_EQ(GetUpdateRect(top_), (Rect{150, 10, 250, 30}));
}

TEST_F(Uncover, AScreenAreaOutsideTheWindowsRepaintsNothing) {
    InvalidateScreenArea({2000, 2000, 2100, 2100});
    EXPECT_TRUE(GetUpdateRect(top_).IsEmpty());
    EXPECT_TRUE(GetUpdateRect(under_).IsEmpty());
    EXPECT_TRUE(GetUpdateRect(over_).IsEmpty());
}

}  // namespace
}  // namespace platform
