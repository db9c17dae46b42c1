// Windows: creation and destruction, geometry, pictures and input reaching the right window.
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

// Checks the window layer from class registration and creation through geometry, focus, input and
// composed pictures to destruction. Most tests create windows of the recording class, act through
// platform calls or simulated input, and then read the shared log to see which window was told
// what. Where a test needs the procedure to react, it installs a hook, which runs after the
// message is logged and passes it on to the default handling by returning nullopt. Simulated input
// is followed by a pump before its messages are checked, and the log is often cleared first so
// that creation messages don't count.
TEST_F(WindowTest, RegisterRefusesDuplicatesAndIncompleteClasses) {
    // Names ignore case.
    EXPECT_FALSE(RegisterClass({"rec", windowtest::RecordingProc, 0, 0, std::nullopt}));
    EXPECT_FALSE(RegisterClass({"", windowtest::RecordingProc, 0, 0, std::nullopt}));
    EXPECT_FALSE(RegisterClass({"NOPROC", nullptr, 0, 0, std::nullopt}));
    EXPECT_TRUE(IsClassRegistered("Rec"));
    EXPECT_EQ(CreateWindow("UNKNOWN", "x", WS_OVERLAPPED, 0, 0, 10, 10), 0u);
    // The class is registered, so it is the zero parent that makes creation fail: a WS_CHILD
    // window can't exist without one.
    EXPECT_EQ(CreateWindow("REC", "orphan", WS_CHILD, 0, 0, 10, 10, 0), 0u);
}

TEST_F(WindowTest, CreationMessagesReachTheProcedureBeforeCreateWindowReturns) {
    HWND child = 0;
    int param = 42;
    void* seen_param = nullptr;
    TheHook() = [&](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // The child uses the same class, so its own WM_CREATE comes through this hook too. Without
        // the parent check, each child would create another one inside itself.
        if (message == WM_CREATE && GetParent(hwnd) == 0) {
            seen_param = reinterpret_cast<const CreateStruct*>(lParam)->create_param;
            child = CreateWindow("REC", "child", WS_CHILD | WS_VISIBLE, 5, 5, 50, 40, hwnd, 7);
        }
        return std::nullopt;
    };
    const HWND top = CreateWindow("REC", "Top", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, &param);
    ASSERT_NE(top, 0u);
    EXPECT_EQ(seen_param, &param);
    ASSERT_TRUE(IsWindow(child));
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetDlgItem(top, 7), child);
    // The child was made during the parent's WM_CREATE, so its messages come in between.
    const std::vector<UINT> expected_top{WM_CREATE, WM_SIZE};
    EXPECT_EQ(MessagesOf(top), expected_top);
    // The child has neither caption nor scroll bars, so its client area is the full 50 by 40 it
    // was created with.
    EXPECT_EQ(Received(WM_SIZE, child).at(0).lParam, MakeLong(50, 40));
    EXPECT_FALSE(IsWindowVisible(child));  // its parent is not shown yet
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(WindowTest, ProcedureCanRefuseCreation) {
    TheHook() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CREATE)
            return -1;
        return std::nullopt;
    };
    EXPECT_EQ(CreateWindow("REC", "no", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100), 0u);
    // A procedure that answers -1 still gets WM_DESTROY for the window it refused. CreateWindow
    // returns 0 in that case, so the handle has to come from the log.
    ASSERT_EQ(Received(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(IsWindow(Received(WM_DESTROY)[0].hwnd));
}

TEST_F(WindowTest, DestroyTakesChildrenFirstAndDropsTheirMessages) {
    const HWND top = MakeTopLevel();
    const HWND a = CreateWindow("REC", "a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    const HWND g = CreateWindow("REC", "g", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
    const HWND b = CreateWindow("REC", "b", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top);
    std::vector<HWND> order;
    std::vector<bool> alive_when_told;
    TheHook() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY) {
            order.push_back(hwnd);
            alive_when_told.push_back(IsWindow(hwnd));
        }
        return std::nullopt;
    };
    // These two messages stay queued while the windows are destroyed. The pump further down shows
    // that neither is delivered afterwards.
    PostMessage(g, WM_USER);
    PostMessage(top, WM_USER + 1);
    EXPECT_TRUE(DestroyWindow(top));
    // Siblings go in reverse order of creation and descendants before their parent: b was made
    // after a, and g lies inside a. Each window is still valid while it handles its own
    // WM_DESTROY.
    const std::vector<HWND> expected{b, g, a, top};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(alive_when_told, std::vector<bool>(4, true));
    for (HWND h : expected)
        EXPECT_FALSE(IsWindow(h));
    Log().clear();
    pt::PumpUntilIdle();
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_FALSE(PostMessage(top, WM_USER));
    // Sending to a destroyed window yields 0 instead of reaching a procedure, while PostMessage
    // reports the failure by returning false.
    EXPECT_EQ(SendMessage(top, WM_USER), 0);
}

TEST_F(WindowTest, DefaultSizeAndFrameGiveTheClientArea) {
    const HWND top = CreateWindow("REC", "Default", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL,
                                  0, 0, CW_USEDEFAULT, CW_USEDEFAULT);
    const Rect r = GetWindowRect(top);
    // CW_USEDEFAULT for the size gives three quarters of the screen in each direction.
    EXPECT_EQ(r.Width(), GetSystemMetrics(SM_CXSCREEN) * 3 / 4);
    EXPECT_EQ(r.Height(), GetSystemMetrics(SM_CYSCREEN) * 3 / 4);
    const Rect c = GetClientRect(top);
    // The width loses a border on both sides and one vertical bar. The height also loses the
    // caption, besides its two borders and the horizontal bar.
    EXPECT_EQ(c.Width(),
              r.Width() - 2 * GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(c.Height(), r.Height() - GetSystemMetrics(SM_CYCAPTION) -
                              2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(pt::WindowSurface(top).size(), (Size{c.Width(), c.Height()}));

    // A captioned child has no sizing frame, so only the caption is taken off its height: 60 plus
    // the caption leaves a client area of 80 by 60.
    const HWND captioned = CreateWindow("REC", "Mini View", WS_CHILD | WS_CAPTION, 0, 30, 80,
                                        60 + GetSystemMetrics(SM_CYCAPTION), top);
    EXPECT_EQ(GetClientRect(captioned), (Rect{0, 0, 80, 60}));
    const HWND bare = CreateWindow("REC", "", WS_CHILD, 0, 0, 80, 30, top);
    EXPECT_EQ(GetClientRect(bare), (Rect{0, 0, 80, 30}));
}

TEST_F(WindowTest, MovingAndResizingKeepThePictureInStepWithTheClientArea) {
    const HWND top = MakeTopLevel(300, 200);
    const HWND child = CreateWindow("REC", "c", WS_CHILD | WS_VISIBLE, 0, 0, 40, 30, top);
    Log().clear();
    EXPECT_TRUE(MoveWindow(child, 5, 6, 70, 50));
    // MoveWindow takes a position and a size, while the rectangle holds edges: 5 + 70 gives 75 and
    // 6 + 50 gives 56. For a child these are relative to the parent's client area.
    EXPECT_EQ(GetWindowRect(child), (Rect{5, 6, 75, 56}));
    ASSERT_EQ(Received(WM_SIZE, child).size(), 1u);
    EXPECT_EQ(Received(WM_SIZE, child)[0].lParam, MakeLong(70, 50));
    EXPECT_EQ(pt::WindowSurface(child).size(), (Size{70, 50}));
    Log().clear();
    MoveWindow(child, 9, 9, 70, 50);  // same size: no WM_SIZE
    EXPECT_TRUE(Received(WM_SIZE, child).empty());

    // The user drags the frame of the top-level window larger.
    const Size before = pt::WindowSurface(top).size();
    pt::ResizeFrame(top, {400, 300});
    pt::PumpUntilIdle();
    const Size after = pt::WindowSurface(top).size();
    // Without scroll bars the client width starts at 300 less both side borders, so the sum comes
    // to 400. The width given to ResizeFrame therefore doesn't include the borders.
    EXPECT_EQ(after.width, before.width + 400 - (300 - 2 * GetSystemMetrics(SM_CXFRAME)));
    EXPECT_EQ(GetClientRect(top), (Rect{0, 0, after.width, after.height}));
    ASSERT_FALSE(Received(WM_SIZE, top).empty());
    // A resize may send more than one WM_SIZE, so only the last one has to match the final
    // picture.
    EXPECT_EQ(Received(WM_SIZE, top).back().lParam, MakeLong(after.width, after.height));
}

TEST_F(WindowTest, CaptionsAreReadBackAndFoundByTests) {
    const HWND top = MakeTopLevel();
    EXPECT_TRUE(SetWindowText(top, "Terravex - default"));
    EXPECT_EQ(GetWindowText(top), "Terravex - default");
    EXPECT_EQ(pt::FindWindowByCaption("Terravex - default"), top);
    EXPECT_EQ(pt::FindWindowByCaption("nothing"), 0u);
    // A handle that belongs to no window reads back as an empty caption.
    EXPECT_EQ(GetWindowText(9999), "");
}

TEST_F(WindowTest, ClosingTheFrameAsksTheProcedureWhichDestroysByDefault) {
    const HWND keeps = MakeTopLevel();
    const HWND closes = MakeTopLevel();
    TheHook() = [keeps](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering 0 here keeps DefWindowProc from running, and that is what would destroy the
        // window. The other window's WM_CLOSE falls through to it.
        if (message == WM_CLOSE && hwnd == keeps)
            return 0;
        return std::nullopt;
    };
    pt::CloseFrame(keeps);
    pt::CloseFrame(closes);
    pt::PumpUntilIdle();
    EXPECT_EQ(Received(WM_CLOSE).size(), 2u);
    EXPECT_TRUE(IsWindow(keeps));
    EXPECT_FALSE(IsWindow(closes));
}

TEST_F(WindowTest, MouseInputReachesTheWindowUnderThePoint) {
    const HWND top = MakeTopLevel(400, 300);
    const int cap = GetSystemMetrics(SM_CYCAPTION);
    const HWND mini = CreateWindow("REC", "Mini View", WS_CHILD | WS_CAPTION | WS_VISIBLE, 50, 40,
                                   100, 60 + cap, top);
    // This window covers the whole parent and was created after mini, so it would take the clicks
    // meant for both if hit testing didn't skip invisible windows.
    const HWND hidden = CreateWindow("REC", "", WS_CHILD, 0, 0, 400, 300, top);
    const HWND over = CreateWindow("REC", "", WS_CHILD | WS_VISIBLE, 140, 90, 30, 30, top);
    pt::PumpUntilIdle();
    Log().clear();

    struct Case {
        Point at;  // in the top-level client area
        HWND expected;
        Point client;
    };
    // The client area of mini starts at (50, 40 + cap) in the parent, so the second point becomes
    // (10, 5). The third lies within the bounds of both mini and over, and subtracting (140, 90)
    // gives (5, 5). A zero handle means that no window may see the press.
    const Case cases[] = {
        {{10, 10}, top, {10, 10}},            // nothing above the parent
        {{60, 40 + cap + 5}, mini, {10, 5}},  // in the child's client area
        {{145, 95}, over, {5, 5}},            // the later child lies on top
        {{60, 45}, 0, {}},                    // the caption strip takes no client input
    };
    for (const Case& c : cases) {
        Log().clear();
        pt::Mouse(top, pt::MouseAction::LeftDown, c.at);
        pt::Mouse(top, pt::MouseAction::LeftUp, c.at);
        pt::PumpUntilIdle();
        const auto downs = Received(WM_LBUTTONDOWN);
        if (c.expected == 0) {
            EXPECT_TRUE(downs.empty());
            continue;
        }
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].hwnd, c.expected);
        EXPECT_EQ(PointFromParam(downs[0].lParam), c.client);
        EXPECT_EQ(downs[0].wParam & MK_LBUTTON, MK_LBUTTON);
    }
    EXPECT_TRUE(Received(0, hidden).empty());

    // A point given in the child's own client coordinates takes the same path.
    Log().clear();
    pt::Mouse(mini, pt::MouseAction::RightDown, {3, 4}, MK_SHIFT);
    // Measured from the client origin of mini, this point is 40 to the left and 50 up, which
    // leaves the child. The move is reported to the parent in the parent's own coordinates.
    pt::Mouse(mini, pt::MouseAction::Move, {-40, -50});  // over the parent
    pt::PumpUntilIdle();
    ASSERT_EQ(Received(WM_RBUTTONDOWN, mini).size(), 1u);
    EXPECT_EQ(PointFromParam(Received(WM_RBUTTONDOWN, mini)[0].lParam), (Point{3, 4}));
    EXPECT_EQ(Received(WM_RBUTTONDOWN, mini)[0].wParam, MK_RBUTTON | MK_SHIFT);
    ASSERT_EQ(Received(WM_MOUSEMOVE, top).size(), 1u);
    EXPECT_EQ(PointFromParam(Received(WM_MOUSEMOVE, top)[0].lParam),
              (Point{50 - 40, 40 + cap - 50}));

    // No capture: a release that Qt reports outside the client area is not seen.
    Log().clear();
    pt::Mouse(top, pt::MouseAction::LeftUp, {-5, 10});
    pt::Mouse(top, pt::MouseAction::LeftUp, {10, 5000});
    pt::PumpUntilIdle();
    EXPECT_TRUE(Received(WM_LBUTTONUP).empty());
}

TEST_F(WindowTest, DoubleClicksOnlyForClassesThatAskForThem) {
    const HWND top = MakeTopLevel(400, 300);  // REC asks for double clicks
    const HWND plain = CreateWindow("PLAIN", "", WS_CHILD | WS_VISIBLE, 200, 0, 100, 100, top);
    pt::DoubleClick(top, {10, 10});
    pt::DoubleClick(plain, {10, 10});
    pt::PumpUntilIdle();
    const std::vector<UINT> expected_top{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                         WM_LBUTTONUP};
    // PLAIN is registered without CS_DBLCLKS, so the second press arrives as an ordinary
    // WM_LBUTTONDOWN.
    const std::vector<UINT> expected_plain{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                           WM_LBUTTONUP};
    auto mouse_only = [](HWND hwnd) {
        std::vector<UINT> out;
        for (UINT m : MessagesOf(hwnd)) {
            // The mouse messages are numbered in one run between these two, so the range test
            // drops the size, focus and paint messages that are also in the log.
            if (m >= WM_MOUSEMOVE && m <= WM_RBUTTONDBLCLK)
                out.push_back(m);
        }
        return out;
    };
    EXPECT_EQ(mouse_only(top), expected_top);
    EXPECT_EQ(mouse_only(plain), expected_plain);
}

TEST_F(WindowTest, KeysGoToTheFocusWindowAndTranslateIntoCharacters) {
    const HWND top = MakeTopLevel();
    const HWND child = CreateWindow("REC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    EXPECT_EQ(GetFocus(), top);  // showing the window gave it the focus
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(child), top);
    EXPECT_EQ(Received(WM_KILLFOCUS, top).size(), 1u);
    EXPECT_EQ(Received(WM_SETFOCUS, child).size(), 1u);
    pt::PumpUntilIdle();
    Log().clear();
    // The keys are handed to the top-level window but have to arrive at the child, which holds the
    // focus. Only the first key comes with text, so only it produces a WM_CHAR, between its down
    // and up messages.
    pt::Key(top, 'A', "a");
    pt::Key(top, VK_LEFT);
    pt::PumpUntilIdle();
    const std::vector<UINT> expected{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_KEYUP};
    EXPECT_EQ(MessagesOf(child), expected);
    EXPECT_EQ(Received(WM_KEYDOWN, child)[0].wParam, WPARAM('A'));
    EXPECT_EQ(Received(WM_CHAR, child)[0].wParam, WPARAM('a'));
    EXPECT_EQ(Received(WM_KEYDOWN, child)[1].wParam, VK_LEFT);
    EXPECT_TRUE(MessagesOf(top).empty());
    DestroyWindow(child);
    // Destroying the focus window leaves no window with the focus; it doesn't pass to the parent.
    EXPECT_EQ(GetFocus(), 0u);
}

TEST_F(WindowTest, ChildWindowsAreComposedIntoTheParentsPicture) {
    const HWND top = MakeTopLevel(300, 200);
    const int cap = GetSystemMetrics(SM_CYCAPTION);
    const HWND child = CreateWindow("REC", "Legend", WS_CHILD | WS_CAPTION | WS_VISIBLE, 20, 10, 60,
                                    40 + cap, top);
    // The first paint has to be over before the test draws, or the pending background erase would
    // wipe out the red fill.
    pt::PumpUntilIdle();
    {
        WindowContext dc = GetDC(child);
        dc.dc().FillRect(GetClientRect(child), SolidBrush({200, 0, 0}));
    }
    const Surface own = pt::WindowSurface(top);
    const Surface shown = pt::ComposedPicture(top);
    // The parent's own surface never holds the child's pixels; they are added only in the composed
    // picture.
    EXPECT_EQ(own.Color(25, 10 + cap + 5), WindowTest::kBackground);  // under the child
    EXPECT_EQ(shown.Color(25, 10 + cap + 5), (Rgb{200, 0, 0}));
    // The last pixel of the child's client area: 20 + 60 - 1 across, and 39 rows below the caption
    // for a client height of 40. One column further right is the parent again.
    EXPECT_EQ(shown.Color(79, 10 + cap + 39), (Rgb{200, 0, 0}));
    EXPECT_EQ(shown.Color(80, 10 + cap + 5), WindowTest::kBackground);     // right of it
    EXPECT_EQ(shown.Color(22, 12), GetSysColor(SysColor::ActiveCaption));  // the caption strip
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(pt::ComposedPicture(top).Color(25, 10 + cap + 5), WindowTest::kBackground);
}

TEST_F(WindowTest, AChildCanBeDraggedByItsCaption) {
    const HWND top = MakeTopLevel(400, 300);
    const int cap = GetSystemMetrics(SM_CYCAPTION);
    const HWND mini = CreateWindow("REC", "Mini View", WS_CHILD | WS_CAPTION | WS_VISIBLE, 50, 40,
                                   100, 60 + cap, top);
    pt::PumpUntilIdle();
    Log().clear();
    pt::Mouse(top, pt::MouseAction::LeftDown, {60, 45});  // held 10, 5 into the strip
    pt::Mouse(top, pt::MouseAction::Move, {90, 105}, MK_LBUTTON);
    pt::Mouse(top, pt::MouseAction::LeftUp, {90, 105});
    pt::Mouse(top, pt::MouseAction::Move, {200, 200});
    pt::PumpUntilIdle();
    // The grip stays 10, 5 into the strip, so letting go at (90, 105) puts the corner at (80,
    // 100). The size is unchanged, which is why no WM_SIZE follows.
    EXPECT_EQ(GetWindowRect(mini), (Rect{80, 100, 180, 160 + cap}));
    EXPECT_TRUE(Received(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(Received(WM_LBUTTONUP).empty());
    EXPECT_EQ(Received(WM_MOUSEMOVE, top).size(), 1u);  // only the move after the release
    EXPECT_TRUE(Received(WM_SIZE, mini).empty());
}

TEST_F(WindowTest, DisabledWindowsTakeNoInput) {
    const HWND top = MakeTopLevel(400, 300);
    const HWND child = CreateWindow("REC", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
    pt::PumpUntilIdle();
    Log().clear();
    // EnableWindow returns whether the window was disabled before the call: false here, and true
    // when it is enabled again below.
    EXPECT_FALSE(EnableWindow(top, false));
    EXPECT_FALSE(IsWindowEnabled(child));  // inside a disabled window
    pt::Click(child, {5, 5});
    pt::Click(top, {200, 200});
    pt::Key(top, 'A', "a");
    pt::PumpUntilIdle();
    // The empty log also shows that disabling the window sent nothing to its procedure.
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(EnableWindow(top, true));
    pt::Click(child, {5, 5});
    pt::PumpUntilIdle();
    EXPECT_EQ(Received(WM_LBUTTONDOWN, child).size(), 1u);
}

TEST_F(WindowTest, PointsConvertBetweenClientAndScreen) {
    const HWND top = MakeTopLevel(400, 300);  // at (10, 10)
    const HWND child = CreateWindow("REC", "", WS_CHILD | WS_VISIBLE, 30, 20, 100, 100, top);
    // The client area starts inside the left border, and below both the top border and the
    // caption. The child adds its position to that, so its point (1, 2) lies at 30 + 1 and 20 + 2
    // from this origin.
    const Point origin{10 + GetSystemMetrics(SM_CXFRAME),
                       10 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME)};
    EXPECT_EQ(ClientToScreen(top, {0, 0}), origin);
    EXPECT_EQ(ClientToScreen(child, {1, 2}), (Point{origin.x + 31, origin.y + 22}));
    EXPECT_EQ(ScreenToClient(child, ClientToScreen(child, {7, 9})), (Point{7, 9}));
}

TEST_F(WindowTest, CaptureTakesTheClientAreaAsShownAndDrawingStaysUntilRepainted) {
    const HWND top = MakeTopLevel(300, 200);
    const HWND child = CreateWindow("REC", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, top);
    pt::PumpUntilIdle();
    {
        WindowContext dc = GetDC(child);
        dc.dc().FillRect(GetClientRect(child), SolidBrush({9, 9, 9}));
        WindowContext top_dc = GetDC(top);
        top_dc.dc().FillRect({50, 50, 60, 60}, SolidBrush({7, 7, 7}));
    }
    pt::PumpUntilIdle();  // nothing invalid: the drawing stays
    // The capture includes the children: (5, 5) lies in the child and (55, 55) in the parent's own
    // drawing.
    Surface shot = CaptureClient(top);
    EXPECT_EQ(shot.Color(5, 5), (Rgb{9, 9, 9}));
    EXPECT_EQ(shot.Color(55, 55), (Rgb{7, 7, 7}));
    InvalidateRect(top);
    pt::PumpUntilIdle();  // the default paint erases it
    // Invalidating the parent erases only its own surface, so the square drawn there is gone while
    // the fill in the child stays.
    EXPECT_EQ(CaptureClient(top).Color(55, 55), WindowTest::kBackground);
    EXPECT_EQ(CaptureClient(top).Color(5, 5), (Rgb{9, 9, 9}));  // the child kept its own
}

TEST_F(WindowTest, MaximizingFillsTheScreenAndSaysSo) {
    // The window is created without WS_VISIBLE, so the first ShowWindow both shows and maximizes
    // it. Its surface already has the normal size, which the restore at the end has to bring back.
    const HWND top = CreateWindow("REC", "Max", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    const Size before = pt::WindowSurface(top).size();
    ShowWindow(top, SW_SHOWMAXIMIZED);
    pt::PumpUntilIdle();
    const Size after = pt::WindowSurface(top).size();
    EXPECT_GT(after.width, before.width);
    EXPECT_GT(after.height, before.height);
    ASSERT_FALSE(Received(WM_SIZE, top).empty());
    EXPECT_EQ(Received(WM_SIZE, top).back().wParam, SIZE_MAXIMIZED);
    EXPECT_EQ(Received(WM_SIZE, top).back().lParam, MakeLong(after.width, after.height));
    ShowWindow(top, SW_SHOW);  // keeps it maximized
    pt::PumpUntilIdle();
    EXPECT_EQ(pt::WindowSurface(top).size(), after);
    ShowWindow(top, SW_RESTORE);
    pt::PumpUntilIdle();
    EXPECT_EQ(pt::WindowSurface(top).size(), before);
    EXPECT_EQ(Received(WM_SIZE, top).back().wParam, SIZE_RESTORED);
}

}  // namespace
