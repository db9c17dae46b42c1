// The queue and its loops: sent against posted messages, paints only when idle, the quit
// request, nested modal loops and the loop's message filter.
#include <gtest/gtest.h>

#include "platform/paint.h"
#include "platform/queue.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "tests/platform/window_fixture.h"

namespace {

using namespace platform;
namespace pt = platform::testing;
using windowtest::Log;
using windowtest::MessagesOf;
using windowtest::Received;
using windowtest::TheHook;
using windowtest::WindowTest;

TEST_F(WindowTest, SentMessagesRunAtOncePostedOnesWaitInOrder) {
    const HWND top = MakeTopLevel();
    pt::PumpUntilIdle();
    Log().clear();
    std::vector<UINT> nested;
    // A value returned from the hook becomes the result of the message; nullopt leaves it to the
    // usual handling.
    TheHook() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 1) {
            SendMessage(hwnd, WM_USER + 9);  // handled inside this one
            nested.push_back(WM_USER + 1);
        }
        if (message == WM_USER + 9)
            nested.push_back(WM_USER + 9);
        if (message == WM_USER + 3)
            return 77;
        return std::nullopt;
    };
    PostMessage(top, WM_USER + 1);
    PostMessage(top, WM_USER + 2);
    EXPECT_EQ(SendMessage(top, WM_USER + 3), 77);
    // The two posted messages came first but still wait; only the sent one has run.
    EXPECT_EQ(MessagesOf(top), std::vector<UINT>{WM_USER + 3});
    pt::PumpUntilIdle();
    // The log notes a message when it arrives, so 1 stands before the 9 sent from inside it. The
    // list "nested" is filled as handlers finish, so there 9 comes before 1.
    const std::vector<UINT> expected{WM_USER + 3, WM_USER + 1, WM_USER + 9, WM_USER + 2};
    EXPECT_EQ(MessagesOf(top), expected);
    const std::vector<UINT> inner{WM_USER + 9, WM_USER + 1};
    EXPECT_EQ(nested, inner);
}

TEST_F(WindowTest, PaintsAreMadeOnlyWhenNothingElseWaits) {
    const HWND top = MakeTopLevel();  // shown: all of it is invalid
    Log().clear();
    PostMessage(top, WM_USER);
    PostMessage(top, WM_USER + 1);
    TheHook() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The window already awaits a paint, so this joins the pending area and does not ask for a
        // second one.
        if (message == WM_USER)
            InvalidateRect(hwnd, Rect{0, 0, 5, 5});
        return std::nullopt;
    };
    const auto result = pt::PumpUntilIdle();
    const std::vector<UINT> expected{WM_USER, WM_USER + 1, WM_PAINT};
    EXPECT_EQ(MessagesOf(top), expected);  // one paint for both invalidations
    // Two posted messages and one paint.
    EXPECT_EQ(result.dispatched, 3);
    EXPECT_TRUE(GetUpdateRect(top).IsEmpty());
    EXPECT_EQ(pt::PumpUntilIdle().dispatched, 0);
}

TEST_F(WindowTest, HiddenWindowsWaitForTheirPaintUntilShown) {
    // Made without WS_VISIBLE, so the area marked invalid below is remembered but not painted.
    const HWND top = CreateWindow("REC", "Hidden", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    InvalidateRect(top);
    pt::PumpUntilIdle();
    EXPECT_TRUE(Received(WM_PAINT).empty());
    ShowWindow(top, SW_SHOW);
    pt::PumpUntilIdle();
    EXPECT_EQ(Received(WM_PAINT).size(), 1u);
}

TEST_F(WindowTest, BeginPaintErasesAndClipsToTheInvalidArea) {
    const HWND top = MakeTopLevel();
    pt::PumpUntilIdle();
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    {
        // The whole client area turns red first, so any pixel the later paint leaves alone can be
        // recognised. The block releases the context before that paint begins.
        WindowContext dc = GetDC(top);
        dc.dc().FillRect(GetClientRect(top), SolidBrush(red));
    }
    Rect painted;
    bool erased = false;
    Rgb inside_before_drawing;
    TheHook() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        WindowContext paint = BeginPaint(hwnd);
        painted = paint.paint_rect();
        erased = paint.erased();
        // Read after BeginPaint and before any drawing, so the background colour here comes from
        // the erase alone.
        inside_before_drawing = pt::WindowSurface(hwnd).Color(12, 12);
        // The fill covers the whole client area; only the clip of the paint context holds it to
        // the invalid part.
        paint.dc().FillRect(GetClientRect(hwnd), SolidBrush(blue));
        EndPaint(paint);
        return 0;
    };
    InvalidateRect(top, Rect{10, 10, 20, 20});
    InvalidateRect(top, Rect{30, 10, 40, 15});
    pt::PumpUntilIdle();
    EXPECT_EQ(painted, (Rect{10, 10, 40, 20}));  // the bounding rectangle of both
    EXPECT_TRUE(erased);
    EXPECT_EQ(inside_before_drawing, WindowTest::kBackground);
    const Surface& s = pt::WindowSurface(top);
    EXPECT_EQ(s.Color(10, 10), blue);
    // This pixel lies in neither invalidated rectangle, only in the one around both. Right and
    // bottom edges are exclusive, so column 40 is already outside.
    EXPECT_EQ(s.Color(39, 19), blue);
    EXPECT_EQ(s.Color(40, 19), red);
    EXPECT_EQ(s.Color(9, 10), red);

    InvalidateRect(top, Rect{0, 0, 5, 5}, /*erase=*/false);
    pt::PumpUntilIdle();
    EXPECT_FALSE(erased);
}

TEST_F(WindowTest, ValidateRectRemovesWhatNeedNotBePainted) {
    const HWND top = MakeTopLevel();
    pt::PumpUntilIdle();
    Log().clear();
    InvalidateRect(top, Rect{0, 0, 50, 50});
    ValidateRect(top, Rect{0, 0, 50, 20});  // a whole strip: the rest stays
    // Rows 0 to 19 are gone, which leaves a smaller rectangle starting at row 20.
    EXPECT_EQ(GetUpdateRect(top), (Rect{0, 20, 50, 50}));
    ValidateRect(top, Rect{10, 30, 20, 40});  // a hole: the bounding rectangle stays
    EXPECT_EQ(GetUpdateRect(top), (Rect{0, 20, 50, 50}));
    ValidateRect(top);
    EXPECT_TRUE(GetUpdateRect(top).IsEmpty());
    pt::PumpUntilIdle();
    EXPECT_TRUE(Received(WM_PAINT).empty());
    InvalidateRect(top, Rect{-10, -10, 5000, 5000});  // clipped to the client area
    EXPECT_EQ(GetUpdateRect(top), GetClientRect(top));
}

TEST_F(WindowTest, UpdateWindowPaintsAtOnce) {
    const HWND top = MakeTopLevel();
    pt::PumpUntilIdle();
    Log().clear();
    UpdateWindow(top);  // nothing invalid: no paint
    EXPECT_TRUE(Received(WM_PAINT).empty());
    InvalidateRect(top);
    // The paint is in the log without the queue being pumped.
    UpdateWindow(top);
    EXPECT_EQ(Received(WM_PAINT).size(), 1u);
    EXPECT_TRUE(GetUpdateRect(top).IsEmpty());
}

TEST_F(WindowTest, ScrollWindowMovesThePictureAndInvalidatesTheUncoveredStrip) {
    const HWND top = MakeTopLevel();
    pt::PumpUntilIdle();
    {
        WindowContext dc = GetDC(top);
        dc.dc().SetPixel(50, 40, {1, 2, 3});
    }
    ScrollWindow(top, -10, 5);
    const Rect client = GetClientRect(top);
    // The pixel set at (50, 40) moves by (-10, 5) to (40, 45).
    EXPECT_EQ(pt::WindowSurface(top).Color(40, 45), (Rgb{1, 2, 3}));
    // The move uncovers 10 columns on the right and 5 rows at the top; the rectangle around both
    // is the whole client area.
    EXPECT_EQ(GetUpdateRect(top), (Rect{0, 0, client.right, client.bottom}));
    // Cleared so that the next scroll is measured alone; moving sideways only, it uncovers just
    // the right-hand strip.
    ValidateRect(top);
    ScrollWindow(top, -10, 0);
    EXPECT_EQ(GetUpdateRect(top), (Rect{client.right - 10, 0, client.right, client.bottom}));
}

// The picture moves by whole rows and columns in every direction; what is uncovered keeps
// its old pixels until it is repainted.
TEST_F(WindowTest, ScrollWindowMovesEveryPixelInEveryDirection) {
    const HWND top = MakeTopLevel();
    pt::PumpUntilIdle();
    struct Shift {
        int dx, dy;
    };
    for (const Shift sh :
         {Shift{7, 0}, Shift{-7, 0}, Shift{0, 5}, Shift{0, -5}, Shift{3, -4}, Shift{-6, 2}}) {
        {
            WindowContext dc = GetDC(top);
            const Rect client = GetClientRect(top);
            for (int y = 0; y < client.bottom; ++y)
                for (int x = 0; x < client.right; ++x)
                    dc.dc().SetPixel(x, y,
                                     Rgb{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)});
        }
        // A copy, since scrolling changes the window's surface; "after" can be a reference because
        // it is read at once.
        const Surface before = pt::WindowSurface(top);
        ScrollWindow(top, sh.dx, sh.dy);
        const Surface& after = pt::WindowSurface(top);
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                // The pixel at x comes from x - dx. With dx = 7, column 7 shows the old column 0,
                // while column 3 would come from -4, outside the picture, and keeps its old
                // colour.
                const bool moved = before.Contains(x - sh.dx, y - sh.dy);
                ASSERT_EQ(after.Pixel(x, y),
                          moved ? before.Pixel(x - sh.dx, y - sh.dy) : before.Pixel(x, y))
                    << sh.dx << "," << sh.dy << " at " << x << "," << y;
            }
        }
        ValidateRect(top);
    }
}

TEST_F(WindowTest, TheQuitRequestEndsTheLoopWithItsCode) {
    const HWND top = MakeTopLevel();
    PostMessage(top, WM_USER);
    // The request is posted between two messages and takes effect in that order: the first is
    // handled, the second is not.
    PostQuitMessage(7);
    PostMessage(top, WM_USER + 1);
    EXPECT_EQ(RunMessageLoop(), 7);
    EXPECT_EQ(Received(WM_USER).size(), 1u);
    EXPECT_TRUE(Received(WM_USER + 1).empty());  // still waiting after the quit
    const auto rest = pt::PumpUntilIdle();
    // The loop used up the quit request, so pumping again finds only the message left behind.
    EXPECT_FALSE(rest.quit_code.has_value());
    EXPECT_EQ(Received(WM_USER + 1).size(), 1u);
}

TEST_F(WindowTest, NestedModalLoopServesTheSameQueue) {
    const HWND top = MakeTopLevel();
    const HWND other = MakeTopLevel();
    pt::PumpUntilIdle();
    Log().clear();
    bool done = false;
    // Starts with a different result, so the Done checked below must come from the inner loop.
    ModalEnd end = ModalEnd::Abandoned;
    TheHook() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER && hwnd == top) {
            // The paint is already due when the inner loop starts, yet it must give way to the
            // posted messages.
            InvalidateRect(other);
            // Runs inside the handler of WM_USER. The condition is tested between messages, so the
            // loop returns as soon as WM_USER + 1 has set the flag.
            end = RunModalLoop([&] { return done; });
        }
        if (message == WM_USER + 1)
            done = true;
        return std::nullopt;
    };
    PostMessage(top, WM_USER);
    PostMessage(other, WM_USER + 1);
    PostMessage(other, WM_USER + 2);
    pt::PumpUntilIdle();
    EXPECT_EQ(end, ModalEnd::Done);
    // WM_USER + 1 ended the inner loop; WM_USER + 2 and the paint came after it returned.
    const std::vector<UINT> expected{WM_USER + 1, WM_USER + 2, WM_PAINT};
    EXPECT_EQ(MessagesOf(other), expected);
}

TEST_F(WindowTest, QuitInsideAModalLoopReachesTheOuterLoop) {
    const HWND top = MakeTopLevel();
    ModalEnd end = ModalEnd::Done;
    TheHook() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER) {
            PostQuitMessage(3);
            // The condition never holds, so only the quit request can end this loop. The outer
            // loop still returns 3, so the inner one must pass the request on with its code.
            end = RunModalLoop([] { return false; });
        }
        return std::nullopt;
    };
    PostMessage(top, WM_USER);
    EXPECT_EQ(RunMessageLoop(), 3);
    EXPECT_EQ(end, ModalEnd::Quit);
}

TEST_F(WindowTest, ModalLoopWithNothingToDoAsksTheIdleHandlerThenGivesUp) {
    int asked = 0;
    // The handler says whether waiting is still worthwhile: true on the first two calls and false
    // on the third, which makes the loop give up.
    pt::SetModalIdleHandler([&] {
        ++asked;
        return asked < 3;
    });
    EXPECT_EQ(RunModalLoop([] { return false; }), ModalEnd::Abandoned);
    EXPECT_EQ(asked, 3);
    pt::SetModalIdleHandler(nullptr);
    EXPECT_EQ(RunModalLoop([] { return false; }), ModalEnd::Abandoned);  // offscreen: no hang
}

TEST_F(WindowTest, TheLoopOffersEveryMessageToItsFilterFirst) {
    const HWND top = MakeTopLevel();
    pt::PumpUntilIdle();
    Log().clear();
    std::vector<WPARAM> taken;
    // Returning true takes the message away from the loop, so it is neither translated nor
    // dispatched.
    SetMessageFilter([&](const MSG& msg) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
            taken.push_back(msg.wParam);
            return true;
        }
        return false;
    });
    // The filter takes Tab's key press, so its character must not reach the window either; B
    // passes through as usual.
    pt::Key(top, VK_TAB, "\t");
    pt::Key(top, 'B', "b");
    PostQuitMessage(0);
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(taken, std::vector<WPARAM>{VK_TAB});
    for (const auto& seen : Received(WM_KEYDOWN, top))
        EXPECT_NE(seen.wParam, VK_TAB);
    for (const auto& seen : Received(WM_CHAR, top))
        EXPECT_EQ(seen.wParam, WPARAM('b'));
    // The loops above would also pass on empty lists; this makes sure that the "b" did arrive.
    EXPECT_EQ(Received(WM_CHAR, top).size(), 1u);
}

TEST_F(WindowTest, TheCharacterComesRightAfterItsKey) {
    const HWND top = MakeTopLevel();
    pt::PumpUntilIdle();
    Log().clear();
    // The character travels in lParam beside the key code, and TranslateMessage turns it into the
    // WM_CHAR.
    PostMessage(top, WM_KEYDOWN, 'Q', 'q');
    PostMessage(top, WM_USER);
    MSG msg;
    ASSERT_TRUE(PeekMessage(msg));
    EXPECT_TRUE(TranslateMessage(msg));
    DispatchMessage(msg);
    // WM_USER was posted before the key was translated, yet the character is taken first.
    ASSERT_TRUE(PeekMessage(msg));
    EXPECT_EQ(msg.message, WM_CHAR);
    EXPECT_EQ(msg.wParam, WPARAM('q'));
}

TEST(MessageParams, PointsAndPositionsSurviveThePacking) {
    // Each coordinate is packed into 16 bits, so negative values must regain their sign on the way
    // back; 32767 and -32768 are the ends of that range.
    const Point points[] = {{0, 0}, {10, 20}, {-5, 300}, {32767, -32768}, {-1, -1}};
    for (Point p : points) {
        EXPECT_EQ(PointFromParam(MakePointParam(p)), p);
    }
    EXPECT_EQ(LoWord(MakeLong(10, 20)), 10);
    EXPECT_EQ(HiWord(MakeLong(10, 20)), 20);
    EXPECT_EQ(MakePointParam({10, 20}), 10 + (20 << 16));  // x low word, y high word
    for (int pos : {0, 1060, -3, 32767})
        EXPECT_EQ(ScrollPosFromParam(MakeScrollParam(pos)), pos);
}

TEST_F(WindowTest, GrowingAWindowInvalidatesTheNewStripOrAllOfItWhenTheClassAsks) {
    // This class asks for a full repaint when its width or height changes; "REC" serves as the one
    // that does not.
    ASSERT_TRUE(RegisterClass(
        {"REDRAW", windowtest::RecordingProc, CS_HREDRAW | CS_VREDRAW, 0, SysColor::Window}));
    const HWND top = MakeTopLevel(400, 300);
    const HWND strip = CreateWindow("REC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 40, top);
    const HWND whole = CreateWindow("REDRAW", "", WS_CHILD | WS_VISIBLE, 100, 0, 50, 40, top);
    pt::PumpUntilIdle();
    // Both windows grow from 50 to 70 columns. The plain one owes only columns 50 to 69, the other
    // its whole area.
    MoveWindow(strip, 0, 0, 70, 40, false);
    MoveWindow(whole, 100, 0, 70, 40, false);
    EXPECT_EQ(GetUpdateRect(strip), (Rect{50, 0, 70, 40}));
    EXPECT_EQ(GetUpdateRect(whole), (Rect{0, 0, 70, 40}));
    // Clears both update areas, so what is checked after the shrinking comes from that move alone.
    pt::PumpUntilIdle();
    MoveWindow(strip, 0, 0, 30, 20, false);  // shrinking leaves nothing new to paint
    EXPECT_TRUE(GetUpdateRect(strip).IsEmpty());
}

}  // namespace
