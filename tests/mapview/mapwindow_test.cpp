// The main map window: scrolling, painting roads, status lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mapdata/bmpwrite.h"
#include "mapdata/report.h"
#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/queue.h"
#include "platform/scrollbar.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "shell/dispatcher.h"
#include "tests/shell/mapfixture.h"
#include "tests/support/harness.h"

namespace pt = platform::testing;
using namespace platform;

namespace {

// Sizes the main window so that its client area is `width` pixels wide.
void SetClientWidth(HWND hwnd, int width) {
    // The frame and the client area differ by the borders, and that difference is added to the
    // wanted width because MoveWindow takes the outer size.
    const Rect frame = GetWindowRect(hwnd);
    const Rect client = GetClientRect(hwnd);
    MoveWindow(hwnd, frame.left, frame.top, width + frame.Width() - client.Width(), frame.Height());
    // The change of size is handled before returning, so callers can rely on the new scroll limits
    // at once.
    pt::PumpUntilIdle();
}

// Boots a map with two roads whose coordinates the paint tests depend on: Main St runs along y 20
// from x 10 to 300, and Oak Ave along x 50 from y 5 to 200. Files are written first because Boot
// reads them. The result can be 0, which callers assert against.
HWND BootVectorMap(ProgramHarness& program, std::string_view setup) {
    program.CopyTitlePicture();
    program.WriteFile("usc.ini", setup);
    program.WriteFile("usc0.fil", LineRecord("Main St", {{10, 20}, {300, 20}}) +
                                      LineRecord("Oak Ave", {{50, 5}, {50, 200}}));
    return program.Boot();
}

// Scrolls one line and returns the offset reached. SendMessage returns after the window has
// handled the message, so the new offset can be read without pumping.
int LineRight(HWND hwnd) {
    SendMessage(hwnd, WM_HSCROLL, SB_LINERIGHT, 0);
    return mapview::View().scroll_x;
}

TEST(MapWindowScroll, LinesStopAtTheEndOfTheMap) {
    ProgramHarness program;
    const HWND hwnd = BootVectorMap(program, "[setup]\nwidth=1650\nheight=1341\n");
    ASSERT_NE(hwnd, 0u);
    SetClientWidth(hwnd, 600);
    ASSERT_EQ(GetClientRect(hwnd).Width(), 600);
    std::vector<int> seen;
    // The map's extent is its width plus 10, here 1660, and 1660 - 600 leaves 1060 to scroll. That
    // takes 106 steps of 10, so index 105 is the first at the limit and the other 14 steps must
    // not pass it.
    for (int i = 0; i < 120; ++i)
        seen.push_back(LineRight(hwnd));
    EXPECT_EQ(seen[0], 10);
    EXPECT_EQ(seen[1], 20);
    EXPECT_EQ(seen[105], 1060);
    EXPECT_EQ(seen.back(), 1060) << "stops where the map's right edge meets the window's";
    EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 1060);

    // An offset that is no multiple of 10 shows that the last step is shortened to end at 0
    // instead of reaching -5.
    SendMessage(hwnd, WM_HSCROLL, SB_THUMBPOSITION, MakeScrollParam(5));
    EXPECT_EQ(mapview::View().scroll_x, 5);
    SendMessage(hwnd, WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(mapview::View().scroll_x, 0) << "a line left from 5 gives 0";
    SendMessage(hwnd, WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(mapview::View().scroll_x, 0);
}

// A scroll moves the picture and paints the strip uncovered; the end of a scroll, which moves
// nothing, paints nothing.
TEST(MapWindowScroll, EndOfScrollLeavesTheMapAsItIs) {
    ProgramHarness program;
    const HWND hwnd = BootVectorMap(program, "[setup]\nwidth=1650\nheight=1341\n");
    ASSERT_NE(hwnd, 0u);
    // With a paint still pending, the picture could change for reasons other than the message
    // under test.
    ASSERT_TRUE(GetUpdateRect(hwnd).IsEmpty());
    // A copy, not a reference: the comparison needs the pixels as they were before the message.
    const Surface before = pt::WindowSurface(hwnd);
    SendMessage(hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
    EXPECT_EQ(mapview::View().scroll_y, 0);
    EXPECT_TRUE(GetUpdateRect(hwnd).IsEmpty());
    // The sizes are compared first because std::equal with three iterators reads as many pixels
    // from the second picture as the first one has.
    EXPECT_EQ(pt::WindowSurface(hwnd).Pixels().size(), before.Pixels().size());
    EXPECT_TRUE(std::equal(before.Pixels().begin(), before.Pixels().end(),
                           pt::WindowSurface(hwnd).Pixels().begin()));
}

TEST(MapWindowScroll, PaintedMapNarrowerThanTheWindowDoesNotMove) {
    ProgramHarness program;
    program.CopyTitlePicture();
    program.WriteFile("usc.ini", "[setup]\nbitmap=1\n");
    // A picture of 120 x 90 is smaller than the window, so the range is empty in both directions
    // and a line step must leave the offset at 0.
    ASSERT_TRUE(mapdata::WriteBitmapFile(program.Path("uscmap.bmp"), Surface(120, 90)));
    const HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(LineRight(hwnd), 0);
    SendMessage(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(mapview::View().scroll_y, 0);
}

constexpr Rgb kRoad{100, 100, 0};
constexpr Rgb kWhite{255, 255, 255};

TEST(MapWindowPaint, RoadsOnWhiteAtEachZoomFactor) {
    ProgramHarness program;
    // Wide enough to scroll at zoom 2.
    const HWND hwnd = BootVectorMap(program, "[setup]\nname=Test Town\nwidth=2000\nheight=1500\n");
    ASSERT_NE(hwnd, 0u);
    // Kept as a reference, so the checks after each later repaint read the current picture.
    const Surface& shown = pt::WindowSurface(hwnd);
    // One point on each road and one off both; (100, 100) lies below Main St and to the right of
    // Oak Ave.
    EXPECT_EQ(shown.Color(100, 20), kRoad);
    EXPECT_EQ(shown.Color(50, 100), kRoad);
    EXPECT_EQ(shown.Color(100, 100), kWhite);
    EXPECT_EQ(shown.Color(300, 20), kWhite) << "a line ends one pixel before its end point";

    shell::ChangeZoom(hwnd, 2);
    program.Pump();
    // The two road points are halved, (100, 20) to (50, 10) and (50, 100) to (25, 50). The old
    // place of Main St has to be white again, which shows that the earlier picture was cleared.
    EXPECT_EQ(shown.Color(50, 10), kRoad);
    EXPECT_EQ(shown.Color(25, 50), kRoad);
    EXPECT_EQ(shown.Color(100, 20), kWhite);

    SendMessage(hwnd, WM_HSCROLL, SB_THUMBPOSITION, MakeScrollParam(20));
    program.Pump();
    EXPECT_EQ(shown.Color(5, 50), kRoad) << "world x 50 at zoom 2, offset 20";
}

// On a map narrower than the zoom factor squared the zoomed width no longer gives the zoom back
// (11 / (11 / 4) is 5): the roads are drawn at the zoom factor, as the selection is.
TEST(MapWindowPaint, OnANarrowMapTheRoadsAreDrawnAtTheZoomFactor) {
    ProgramHarness program;
    program.CopyTitlePicture();
    program.WriteFile("usc.ini", "[setup]\nwidth=1\nheight=1\n");  // an extent of 11 x 11
    // At zoom 4 the end point (10, 4) becomes (2, 1). As a line stops one pixel before its end,
    // the road is the single pixel (1, 1).
    program.WriteFile("usc0.fil", LineRecord("Short St", {{4, 4}, {10, 4}}));
    const HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    shell::ChangeZoom(hwnd, 4);
    program.Pump();
    // World (4, 4) at zoom 4 is pixel (1, 1); the picture of 2 x 2 pixels is white elsewhere.
    const Surface& shown = pt::WindowSurface(hwnd);
    EXPECT_EQ(shown.Color(1, 1), kRoad);
    EXPECT_EQ(shown.Color(0, 0), kWhite);
    EXPECT_EQ(shown.Color(1, 0), kWhite);
}

TEST(MapWindowPaint, EmptyRoadFileDrawsAWhiteMap) {
    ProgramHarness program;
    program.CopyTitlePicture();
    program.WriteFile("usc.ini", "[setup]\nwidth=200\nheight=100\n");
    program.WriteFile("usc0.fil", "");
    const HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    // Forces another full paint after startup, so that a map without records goes through the road
    // drawing with nothing to draw and must neither report an error nor end the program.
    InvalidateRect(hwnd);
    program.Pump();
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(pt::WindowSurface(hwnd).Color(100, 50), kWhite);
}

// A ribbon stand-in that keeps the status texts it receives.
std::vector<std::pair<int, std::string>> g_status;
// Stores each command's number and text in g_status and reports it as handled; other messages get
// the default treatment. The list is global because a window procedure has no access to the test's
// locals, so a test clears it before use.
LRESULT RecordingRibbon(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // The sender passes a pointer to a string_view in lParam. The text is copied because the
        // view need not outlive the message.
        g_status.emplace_back(int(wParam),
                              std::string(*reinterpret_cast<std::string_view*>(lParam)));
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(StatusLines, AbsentTextsKeepTheirLinesAndAHiddenRibbonDropsThem) {
    ProgramHarness program;
    const HWND hwnd = BootVectorMap(program, "[setup]\nwidth=100\nheight=100\n");
    ASSERT_NE(hwnd, 0u);
    WindowClass wc;
    wc.name = "RECORDINGRIBBON";
    wc.procedure = RecordingRibbon;
    ASSERT_TRUE(RegisterClass(wc));
    // Status texts go to whichever window this handle names, so replacing it redirects them to the
    // recorder.
    mapview::Windows().ribbon = CreateWindow("RECORDINGRIBBON", "", WS_CHILD, 0, 0, 10, 10, hwnd);
    g_status.clear();
    mapdata::SetStatusLines("Saving Current Setup", " ");
    // The numbers do not follow the order of the lines: lines one to four arrive as 996, 995, 993
    // and 994. A single space is a text like any other and is sent.
    EXPECT_EQ(g_status, (std::vector<std::pair<int, std::string>>{{996, "Saving Current Setup"},
                                                                  {995, " "}}));
    // An absent text sends nothing at all, so only two entries are added and lines one and two
    // keep what they show.
    mapdata::SetStatusLines(std::nullopt, std::nullopt, "three", "four");
    EXPECT_EQ(g_status.size(), 4u);
    EXPECT_EQ(g_status[2], (std::pair<int, std::string>{993, "three"}));
    EXPECT_EQ(g_status[3], (std::pair<int, std::string>{994, "four"}));

    // With no ribbon the call must drop its text quietly; the count stays at 4.
    mapview::Windows().ribbon = 0;
    mapdata::SetStatusLines("dropped");
    EXPECT_EQ(g_status.size(), 4u);
}

}  // namespace
