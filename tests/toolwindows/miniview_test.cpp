// The mini view in the running program: the thumbnail, the rectangle over the visible part,
// the query selection on it, and dragging the rectangle to scroll the main window.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "mapdata/bmpwrite.h"
#include "mapdata/draw.h"
#include "platform/queue.h"
#include "platform/scrollbar.h"
#include "platform/syscolor.h"
#include "platform/window.h"
#include "shell/dispatcher.h"
#include "shell/ids.h"
#include "shell/maplink.h"
#include "tests/support/golden.h"
#include "tests/support/program_maps.h"

using namespace platform;

namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 160, 0};

Rgb Inverted(Rgb c) {
    return Rgb{static_cast<std::uint8_t>(c.r ^ 255), c.g, c.b};
}

class MiniView : public ProgramTest {
protected:
    void TearDown() override { mapdata::Links().repaint_mini_view = saved_link_; }

    // Gives the main window a client area of `client`, loads the map again so that its
    // thumbnail follows, and makes the mini view anew at the size that goes with it.
    void LoadAtClientSize(Size client) {
        const Rect frame = GetWindowRect(main_);
        const Rect now = GetClientRect(main_);
        MoveWindow(main_, frame.left, frame.top, frame.Width() + client.width - now.Width(),
                   frame.Height() + client.height - now.Height());
        Settle();
        ASSERT_EQ(GetClientRect(main_), (Rect{0, 0, client.width, client.height}));
        Record().map_code = App().map_code;
        FollowMapLink(main_);
        Settle();
        ASSERT_TRUE(Choose(cmd::kMiniView));
        ASSERT_TRUE(Choose(cmd::kMiniView));
        ASSERT_NE(mini(), 0u);
    }
    // The program's test map at a main client size of 640 x 480: a thumbnail of 160 x 160
    // pixels, 10 world units a pixel across and 8 down.
    void BootKnownMap() {
        Boot();
        LoadAtClientSize({640, 480});
        ASSERT_EQ(Session().thumbnail->size(), (Size{160, 160}));
        ASSERT_EQ(Session().extent, (Size{1660, 1351}));
    }
    void Zoom(int zoom) { ASSERT_TRUE(Choose(cmd::kZoomBase + zoom)); }
    void ScrollTo(int x, int y) {
        SendMessage(main_, WM_HSCROLL, SB_THUMBPOSITION, MakeScrollParam(x));
        SendMessage(main_, WM_VSCROLL, SB_THUMBPOSITION, MakeScrollParam(y));
        Settle();
    }
    // Counts the main window's paints: each draws the query selection, which tells the mini
    // view once. Needs a selection.
    void CountMainPaints() {
        saved_link_ = mapdata::Links().repaint_mini_view;
        mapdata::Links().repaint_mini_view = [this] {
            ++main_paints_;
            if (saved_link_)
                saved_link_();
        };
    }
    void Mouse(pt::MouseAction action, Point at) {
        pt::Mouse(mini(), action, at, action == pt::MouseAction::Move ? MK_LBUTTON : 0);
        Settle();
    }

    HWND mini() const { return Main().mini_view; }
    const Surface& Shown() const { return pt::WindowSurface(mini()); }
    Rgb At(int x, int y) const { return Shown().Color(x, y); }
    Rgb Thumb(int x, int y) const { return Session().thumbnail->Color(x, y); }
    // The mini view shows the thumbnail, inverted by the red brush exactly inside `r`.
    void ExpectRectangleAt(Rect r) const {
        EXPECT_EQ(Mini().rect, r);
        int wrong = 0;
        for (int y = 0; y < Shown().height(); ++y) {
            for (int x = 0; x < Shown().width(); ++x) {
                const Rgb expected = r.Contains({x, y}) ? Inverted(Thumb(x, y)) : Thumb(x, y);
                if (At(x, y) != expected && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    // True when no pixel of the mini view differs from the thumbnail under it.
    bool ShowsPlainThumbnail() const {
        for (int y = 0; y < Shown().height(); ++y) {
            for (int x = 0; x < Shown().width(); ++x) {
                if (At(x, y) != Thumb(x, y))
                    return false;
            }
        }
        return true;
    }
    void Select(std::initializer_list<SelectionEntry> entries) {
        Selection().exists = true;
        Selection().entries.assign(entries);
    }

    std::function<void()> saved_link_ = mapdata::Links().repaint_mini_view;
    int main_paints_ = 0;
};

TEST_F(MiniView, TheRectangleMarksTheVisiblePartAtTheZoomFactor) {
    BootKnownMap();
    Zoom(2);
    ScrollTo(100, 0);
    EXPECT_EQ(Mini().rx, 10);
    EXPECT_EQ(Mini().ry, 8);
    // 160 / 1660 x 2 x 640 = 123 wide, 160 / 1351 x 2 x 480 = 113 high.
    ExpectRectangleAt({20, 0, 143, 113});
}

TEST_F(MiniView, TheRectangleFollowsTheMainWindowsScrollBars) {
    BootKnownMap();
    for (int i = 0; i < 3; ++i)
        pt::ClickScrollBar(main_, SB_HORZ, SB_LINEDOWN);
    for (int i = 0; i < 2; ++i)
        pt::ClickScrollBar(main_, SB_VERT, SB_LINEDOWN);
    Settle();
    ASSERT_EQ(View().scroll_x, 30);
    ASSERT_EQ(View().scroll_y, 20);
    // 160 / 1660 x 640 = 61 wide and 160 / 1351 x 480 = 56 high at zoom factor 1.
    ExpectRectangleAt({3, 2, 64, 58});
    pt::ClickScrollBar(main_, SB_HORZ, SB_LINEUP);
    Settle();
    ExpectRectangleAt({2, 2, 63, 58});
}

TEST_F(MiniView, ADragMovesTheMainViewWithoutRepaintingItUntilTheEnd) {
    BootKnownMap();
    Zoom(2);
    ScrollTo(100, 0);
    // A site at world (1550, 1200): thumbnail pixel (155, 150), away from the rectangle.
    Select({{{1550, 1200}, 0, 1, 'M'}});
    CountMainPaints();

    Mouse(pt::MouseAction::LeftDown, {30, 10});
    EXPECT_TRUE(Main().mini_drag);
    Mouse(pt::MouseAction::Move, {40, 15});
    // 10 pixels of 10 world units are 50 pixels of the map at zoom 2; 5 of 8 are 20.
    EXPECT_EQ(View().scroll_x, 150);
    EXPECT_EQ(View().scroll_y, 20);
    EXPECT_EQ(GetScrollPos(main_, SB_HORZ), 150);
    EXPECT_EQ(GetScrollPos(main_, SB_VERT), 20);
    ExpectRectangleAt({30, 4, 153, 117});
    EXPECT_EQ(At(155, 150), Thumb(155, 150));  // no query points while dragging
    Mouse(pt::MouseAction::Move, {45, 15});
    EXPECT_EQ(View().scroll_x, 175);
    EXPECT_EQ(main_paints_, 0);
    EXPECT_TRUE(GetUpdateRect(main_).IsEmpty());

    Mouse(pt::MouseAction::LeftUp, {45, 15});
    EXPECT_FALSE(Main().mini_drag);
    EXPECT_EQ(main_paints_, 1);
    EXPECT_EQ(At(155, 150), kRed);  // the site is back
    EXPECT_EQ(View().scroll_x, 175);
    EXPECT_EQ(View().scroll_y, 20);
}

TEST_F(MiniView, ADragStopsAtTheEdgesOfTheMap) {
    BootKnownMap();
    Zoom(2);
    ScrollTo(100, 0);
    Mouse(pt::MouseAction::LeftDown, {25, 5});
    ASSERT_TRUE(Main().mini_drag);
    // At zoom 2 the map is 830 x 675 pixels in a client of 640 x 480.
    Mouse(pt::MouseAction::Move, {159, 159});
    EXPECT_EQ(View().scroll_x, 190);
    EXPECT_EQ(View().scroll_y, 195);
    Mouse(pt::MouseAction::Move, {0, 0});
    EXPECT_EQ(View().scroll_x, 0);
    EXPECT_EQ(View().scroll_y, 0);
    ExpectRectangleAt({0, 0, 123, 113});
    Mouse(pt::MouseAction::LeftUp, {0, 0});
    EXPECT_FALSE(Main().mini_drag);
}

TEST_F(MiniView, APressOutsideTheRectangleOrWhileItIsHiddenDoesNothing) {
    struct Case {
        const char* what;
        int zoom;
        Point press;
    };
    for (const Case c :
         {Case{"right of the rectangle", 2, {150, 50}}, Case{"below the rectangle", 2, {50, 120}},
          Case{"on its right edge", 2, {143, 50}}, Case{"hidden at zoom 5", 5, {10, 10}}}) {
        if (!main_)
            BootKnownMap();
        SCOPED_TRACE(c.what);
        Zoom(c.zoom);
        ScrollTo(100, 0);
        Mouse(pt::MouseAction::LeftDown, c.press);
        EXPECT_FALSE(Main().mini_drag);
        Mouse(pt::MouseAction::Move, {c.press.x - 20, c.press.y - 20});
        Mouse(pt::MouseAction::LeftUp, {c.press.x - 20, c.press.y - 20});
        EXPECT_EQ(View().scroll_x, 100);
        EXPECT_EQ(View().scroll_y, 0);
        if (c.zoom == 5) {
            EXPECT_TRUE(ShowsPlainThumbnail());
        }
    }
}

}  // namespace
