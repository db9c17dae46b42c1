// The mini view in the running program: the thumbnail, the rectangle over the visible part,
// the query selection on it, and dragging the rectangle to scroll the main window.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "mapdata/bmpwrite.h"
#include "mapdata/draw.h"
#include "mapdata/pictures.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/queue.h"
#include "platform/scrollbar.h"
#include "platform/syscolor.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/mapswitch.h"
#include "tests/support/golden.h"
#include "tests/support/program_maps.h"
#include "tests/support/recorder.h"
#include "toolwindows/miniview.h"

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
    // Gives the main window a client area of `client`, loads the map again so that its
    // thumbnail follows, and makes the mini view anew at the size that goes with it.
    void LoadAtClientSize(Size client) {
        const Rect frame = GetWindowRect(main_);
        const Rect now = GetClientRect(main_);
        MoveWindow(main_, frame.left, frame.top, frame.Width() + client.width - now.Width(),
                   frame.Height() + client.height - now.Height());
        Settle();
        ASSERT_EQ(GetClientRect(main_), (Rect{0, 0, client.width, client.height}));
        shell::SwitchToMap(main_, mapdata::Session().code);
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
        ASSERT_EQ(mapdata::Pictures().thumbnail->size(), (Size{160, 160}));
        ASSERT_EQ(mapdata::Session().extent, (Size{1660, 1351}));
    }
    void Zoom(int zoom) { ASSERT_TRUE(Choose(cmd::kZoomBase + zoom)); }
    void ScrollTo(int x, int y) {
        SendMessage(main_, WM_HSCROLL, SB_THUMBPOSITION, MakeScrollParam(x));
        SendMessage(main_, WM_VSCROLL, SB_THUMBPOSITION, MakeScrollParam(y));
        Settle();
    }
    // Counts the main window's paints from here on by the hourglass that each one's road
    // drawing shows (the reports go to a recorder meanwhile).
    void CountMainPaints() { paints_.emplace(); }
    int MainPaints() const { return paints_ ? paints_->waits_begun : 0; }
    void Mouse(pt::MouseAction action, Point at) {
        pt::Mouse(mini(), action, at, action == pt::MouseAction::Move ? MK_LBUTTON : 0);
        Settle();
    }

    HWND mini() const { return mapview::Windows().mini_view; }
    const Surface& Shown() const { return pt::WindowSurface(mini()); }
    Rgb At(int x, int y) const { return Shown().Color(x, y); }
    Rgb Thumb(int x, int y) const { return mapdata::Pictures().thumbnail->Color(x, y); }
    // The mini view shows the thumbnail, inverted by the red brush exactly inside `r`.
    void ExpectRectangleAt(Rect r) const {
        EXPECT_EQ(toolwindows::Mini().rect, r);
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
    void Select(std::initializer_list<mapdata::SelectionEntry> entries) {
        mapdata::Selection().exists = true;
        mapdata::Selection().entries.assign(entries);
    }

    std::optional<ReportRecorder> paints_;
};

TEST_F(MiniView, TheRectangleMarksTheVisiblePartAtTheZoomFactor) {
    BootKnownMap();
    Zoom(2);
    ScrollTo(100, 0);
    EXPECT_EQ(toolwindows::Mini().rx, 10);
    EXPECT_EQ(toolwindows::Mini().ry, 8);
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
    ASSERT_EQ(mapview::View().scroll_x, 30);
    ASSERT_EQ(mapview::View().scroll_y, 20);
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
    EXPECT_TRUE(mapview::Windows().mini_drag);
    Mouse(pt::MouseAction::Move, {40, 15});
    // 10 pixels of 10 world units are 50 pixels of the map at zoom 2; 5 of 8 are 20.
    EXPECT_EQ(mapview::View().scroll_x, 150);
    EXPECT_EQ(mapview::View().scroll_y, 20);
    EXPECT_EQ(GetScrollPos(main_, SB_HORZ), 150);
    EXPECT_EQ(GetScrollPos(main_, SB_VERT), 20);
    ExpectRectangleAt({30, 4, 153, 117});
    EXPECT_EQ(At(155, 150), Thumb(155, 150));  // no query points while dragging
    Mouse(pt::MouseAction::Move, {45, 15});
    EXPECT_EQ(mapview::View().scroll_x, 175);
    EXPECT_EQ(MainPaints(), 0);
    EXPECT_TRUE(GetUpdateRect(main_).IsEmpty());

    Mouse(pt::MouseAction::LeftUp, {45, 15});
    EXPECT_FALSE(mapview::Windows().mini_drag);
    EXPECT_EQ(MainPaints(), 1);
    EXPECT_EQ(At(155, 150), kRed);  // the site is back
    EXPECT_EQ(mapview::View().scroll_x, 175);
    EXPECT_EQ(mapview::View().scroll_y, 20);
}

// The main window tells the mini view whenever it draws the query selection anew.
TEST_F(MiniView, TheMainWindowsPaintOfASelectionShowsItOnTheThumbnail) {
    BootKnownMap();
    // A site at world (1550, 1200): thumbnail pixel (155, 150), away from the rectangle.
    Select({{{1550, 1200}, 0, 1, 'M'}});
    ASSERT_EQ(At(155, 150), Thumb(155, 150));
    InvalidateRect(main_);
    Settle();
    EXPECT_EQ(At(155, 150), kRed);
}

TEST_F(MiniView, ADragStopsAtTheEdgesOfTheMap) {
    BootKnownMap();
    Zoom(2);
    ScrollTo(100, 0);
    Mouse(pt::MouseAction::LeftDown, {25, 5});
    ASSERT_TRUE(mapview::Windows().mini_drag);
    // At zoom 2 the map is 830 x 675 pixels in a client of 640 x 480.
    Mouse(pt::MouseAction::Move, {159, 159});
    EXPECT_EQ(mapview::View().scroll_x, 190);
    EXPECT_EQ(mapview::View().scroll_y, 195);
    Mouse(pt::MouseAction::Move, {0, 0});
    EXPECT_EQ(mapview::View().scroll_x, 0);
    EXPECT_EQ(mapview::View().scroll_y, 0);
    ExpectRectangleAt({0, 0, 123, 113});
    Mouse(pt::MouseAction::LeftUp, {0, 0});
    EXPECT_FALSE(mapview::Windows().mini_drag);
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
        // At zoom 5 the whole map fits the window: the offset stops at 0.
        const int scrolled = mapview::View().scroll_x;
        EXPECT_EQ(scrolled, c.zoom == 5 ? 0 : 100);
        Mouse(pt::MouseAction::LeftDown, c.press);
        EXPECT_FALSE(mapview::Windows().mini_drag);
        Mouse(pt::MouseAction::Move, {c.press.x - 20, c.press.y - 20});
        Mouse(pt::MouseAction::LeftUp, {c.press.x - 20, c.press.y - 20});
        EXPECT_EQ(mapview::View().scroll_x, scrolled);
        EXPECT_EQ(mapview::View().scroll_y, 0);
        if (c.zoom == 5) {
            EXPECT_TRUE(ShowsPlainThumbnail());
        }
    }
}

TEST_F(MiniView, WithoutAThumbnailItShowsItsBackgroundAndNeverDrags) {
    BootKnownMap();
    Zoom(2);
    struct Case {
        const char* what;
        std::optional<Surface> thumbnail;
        Size reference;
        bool selection;
    };
    const Case cases[] = {
        {"no thumbnail", std::nullopt, {640, 480}, false},
        {"no thumbnail, with a query selection", std::nullopt, {640, 480}, true},
        {"an empty thumbnail", Surface{}, {640, 480}, true},
        {"a thumbnail without columns", Surface(0, 40), {0, 120}, true},
        {"a thumbnail without rows", Surface(40, 0), {160, 0}, true},
        {"a zero reference client", Surface(1, 1, kGreen), {0, 0}, false},
    };
    const Rgb background = GetSysColor(SysColor::Window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mapdata::Selection() = mapdata::QuerySelection{};
        if (c.selection)
            Select({{{400, 300}, 0, 1, 'M'}, {{100, 100}, 0, 2, 'M'}, {{900, 900}, 0, 2, 'L'}});
        mapdata::Pictures().thumbnail = c.thumbnail;
        mapdata::Session().reference_client = c.reference;
        SendMessage(mini(), WM_COMMAND, note::kMiniViewRecalculate, 0);
        ScrollTo(100, 0);
        int other = 0;
        for (int y = 0; y < Shown().height(); ++y) {
            for (int x = 0; x < Shown().width(); ++x) {
                const bool thumbnail_pixel = c.thumbnail && c.thumbnail->Contains(x, y);
                if (At(x, y) != (thumbnail_pixel ? kGreen : background))
                    ++other;
            }
        }
        EXPECT_EQ(other, 0);
        for (const Point press : {Point{0, 0}, Point{1, 1}}) {
            Mouse(pt::MouseAction::LeftDown, press);
            EXPECT_FALSE(mapview::Windows().mini_drag);
            Mouse(pt::MouseAction::Move, {30, 30});
            Mouse(pt::MouseAction::LeftUp, {30, 30});
        }
        EXPECT_EQ(mapview::View().scroll_x, 100);
    }
}

TEST_F(MiniView, TheQuerySelectionIsDrawnInThumbnailPixels) {
    BootKnownMap();
    Zoom(5);  // the rectangle is hidden: nothing but the selection lies over the thumbnail
    mapdata::Session().databases[1].symbol =
        6;  // the main map's symbol; the mini view draws symbol 1
    mapdata::Session().databases[1].color = kGreen;
    mapdata::Session().databases[2].color = kBlue;
    const auto site = [](std::int16_t x, std::int16_t y, std::uint32_t record) {
        return mapdata::SelectionEntry{{x, y}, record, 1, 'M'};
    };
    const auto trail = [](std::int16_t x, std::int16_t y, std::uint32_t record, char tag) {
        return mapdata::SelectionEntry{{x, y}, record, 2, tag};
    };
    Select({
        site(400, 300, 0),            // pixel (40, 37)
        trail(100, 800, 7, 'M'),      // (10, 100) ...
        trail(600, 800, 7, 'L'),      // ... to (60, 100)
        trail(600, 1200, 7, 'L'),     // ... to (60, 150)
        trail(1000, 400, 9, 'L'),     // a new record starting with a line: from (60, 150)
        trail(1400, 400, 9, 'X'),     // an unknown tag draws nothing
        {{1500, 1000}, 0, 300, 'M'},  // no such database: (150, 125) stays as it was
        {{1500, 1000}, 0, -1, 'M'},   // nor this one
    });
    SendMessage(mini(), WM_COMMAND, note::kMiniViewRedraw, 0);
    // Symbol 1 is the 5 x 5 square.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx)
            EXPECT_EQ(At(40 + dx, 37 + dy), kGreen) << dx << "," << dy;
    }
    EXPECT_EQ(At(43, 37), Thumb(43, 37));
    EXPECT_EQ(At(10, 100), kBlue);
    EXPECT_EQ(At(59, 100), kBlue);
    EXPECT_EQ(At(60, 120), kBlue);
    EXPECT_EQ(At(60, 150), kBlue);  // the line's end is where the next one starts
    EXPECT_EQ(At(80, 100), kBlue);  // (60, 150) to (100, 50)
    EXPECT_EQ(At(80, 80), Thumb(80, 80));
    EXPECT_EQ(At(120, 50), Thumb(120, 50));
    EXPECT_EQ(At(150, 125), Thumb(150, 125));

    ASSERT_TRUE(Choose(cmd::kWipeClear));
    EXPECT_TRUE(ShowsPlainThumbnail());
}

TEST_F(MiniView, ANewMapAfterAResizeRescalesTheRectangleButNotTheWindow) {
    BootKnownMap();
    const Rect window = GetWindowRect(mini());
    ASSERT_EQ(GetClientRect(mini()), (Rect{0, 0, 160, 160}));
    const Rect frame = GetWindowRect(main_);
    MoveWindow(main_, frame.left, frame.top, frame.Width() - 240, frame.Height() - 120);
    Settle();
    ASSERT_EQ(GetClientRect(main_), (Rect{0, 0, 400, 360}));
    shell::SwitchToMap(main_, std::string("usc"));
    Settle();
    EXPECT_EQ(mapdata::Pictures().thumbnail->size(), (Size{100, 120}));
    EXPECT_EQ(GetWindowRect(mini()), window);
    EXPECT_EQ(toolwindows::Mini().rx, 16);
    EXPECT_EQ(toolwindows::Mini().ry, 11);
    // 100 / 1660 x 400 = 24.1 and 120 / 1351 x 360 = 31.98.
    EXPECT_EQ(toolwindows::Mini().rect, (Rect{0, 0, 24, 31}));
    EXPECT_EQ(At(0, 0), Inverted(Thumb(0, 0)));
    EXPECT_EQ(At(110, 10), GetSysColor(SysColor::Window));  // right of the smaller thumbnail
}

// Made anew after the main window was resized, the mini view shows the whole map: the
// thumbnail is drawn again for the new client size, where a corner of the one the map was
// loaded with would show in a smaller window (and a part of a larger one stay empty).
TEST_F(MiniView, MadeAgainAfterAResizeItShowsTheWholeMap) {
    const struct {
        Size client;
        Size thumbnail;
        int rx;
        int ry;
        Rect rect;
    } cases[] = {
        // 100 / 1660 x 400 = 24.1 and 120 / 1351 x 360 = 31.98.
        {{400, 360}, {100, 120}, 16, 11, {0, 0, 24, 31}},
        // 250 / 1660 x 1000 = 150.6 and 240 / 1351 x 720 = 127.9.
        {{1000, 720}, {250, 240}, 6, 5, {0, 0, 150, 127}},
    };
    BootKnownMap();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client.width);
        const Rect frame = GetWindowRect(main_);
        const Rect now = GetClientRect(main_);
        MoveWindow(main_, frame.left, frame.top, frame.Width() + c.client.width - now.Width(),
                   frame.Height() + c.client.height - now.Height());
        Settle();
        ASSERT_EQ(GetClientRect(main_), (Rect{0, 0, c.client.width, c.client.height}));
        ASSERT_TRUE(Choose(cmd::kMiniView));
        ASSERT_TRUE(Choose(cmd::kMiniView));
        ASSERT_NE(mini(), 0u);
        EXPECT_EQ(mapdata::Pictures().thumbnail->size(), c.thumbnail);
        EXPECT_EQ(GetClientRect(mini()), (Rect{0, 0, c.thumbnail.width, c.thumbnail.height}));
        EXPECT_EQ(toolwindows::Mini().rx, c.rx);
        EXPECT_EQ(toolwindows::Mini().ry, c.ry);
        ExpectRectangleAt(c.rect);
    }
}

TEST_F(MiniView, OnAPaintedMapAtZoomTwoTheRectangleIsTheVisibleHalf) {
    Surface picture(1600, 1200, Rgb{230, 240, 220});
    for (int y = 0; y < 1200; ++y) {
        for (int x = 0; x < 1600; ++x) {
            if ((x / 200 + y / 200) % 2 == 0)
                picture.SetPixel(x, y, PackPixel({120, 170, 220}));
        }
    }
    ASSERT_TRUE(mapdata::WriteBitmapFile(h_.Path("uscmap.bmp"), picture));
    Boot();
    h_.WriteFile("usc.ini", "[setup]\nname=Painted\nbitmap=1\nZoom=2\n");
    LoadAtClientSize({400, 300});
    ASSERT_TRUE(mapdata::Session().painted);
    ASSERT_EQ(mapview::View().zoom, 2);
    ASSERT_EQ(mapdata::Session().extent, (Size{800, 600}));
    ASSERT_EQ(mapdata::Pictures().thumbnail->size(), (Size{100, 100}));
    // 1600 world units over 100 pixels; the client shows half of the 800-pixel bitmap.
    EXPECT_EQ(toolwindows::Mini().rx, 16);
    ExpectRectangleAt({0, 0, 50, 50});
    Mouse(pt::MouseAction::LeftDown, {10, 10});
    Mouse(pt::MouseAction::Move, {30, 20});
    // 20 pixels of 16 world units are 160 pixels of the bitmap at zoom 2.
    EXPECT_EQ(mapview::View().scroll_x, 160);
    EXPECT_EQ(mapview::View().scroll_y, 60);
    ExpectRectangleAt({20, 10, 70, 60});
    Mouse(pt::MouseAction::Move, {99, 99});
    EXPECT_EQ(mapview::View().scroll_x, 400);  // the bitmap's right part fills the client
    EXPECT_EQ(mapview::View().scroll_y, 300);
    ExpectRectangleAt({50, 50, 100, 100});
    Mouse(pt::MouseAction::LeftUp, {99, 99});
}

TEST_F(MiniView, ItsDestructionClearsItsHandleAndAnUnfinishedDrag) {
    BootKnownMap();
    Zoom(2);
    Mouse(pt::MouseAction::LeftDown, {10, 10});
    ASSERT_TRUE(mapview::Windows().mini_drag);
    ASSERT_TRUE(Choose(cmd::kMiniView));
    EXPECT_EQ(mapview::Windows().mini_view, 0u);
    EXPECT_FALSE(mapview::Windows().mini_drag);
    EXPECT_FALSE(toolwindows::Mini().brush.has_value());
}

TEST_F(MiniView, GoldenPictureWithSelectionAndRectangle) {
    programmaps::WriteMaps(h_, false);
    std::string roads;
    roads += testbytes::Road("Main Street", {{10, 200}, {1640, 220}});
    roads +=
        testbytes::Road("River Road", {{0, 900}, {300, 800}, {700, 950}, {1100, 760}, {1650, 880}});
    roads += testbytes::Road("Oak Avenue", {{820, 0}, {830, 1340}});
    roads +=
        testbytes::Road("Loop", {{1200, 300}, {1500, 300}, {1500, 600}, {1200, 600}, {1200, 300}});
    h_.WriteFile("usc0.fil", roads);
    h_.WriteWinIni("");
    main_ = h_.Boot();
    ASSERT_NE(main_, 0u);
    Settle();
    LoadAtClientSize({640, 480});
    mapdata::Session().databases[2].color = kGreen;
    Select({
        {{400, 300}, 0, 1, 'M'},
        {{1300, 1100}, 40, 1, 'M'},
        {{200, 1200}, 0, 2, 'M'},
        {{600, 1000}, 0, 2, 'L'},
        {{900, 1250}, 0, 2, 'L'},
    });
    Zoom(2);
    ScrollTo(60, 80);
    ExpectMatchesGolden(Shown(), "miniview-usc-zoom2");
}

}  // namespace
