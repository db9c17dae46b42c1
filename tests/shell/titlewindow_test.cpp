// The title window draws its picture once, when asked, and shows only its background after.
#include <gtest/gtest.h>

#include "mapdata/dibdraw.h"
#include "platform/queue.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "shell/titlewindow.h"
#include "shell/windows.h"
#include "tests/support/harness.h"

namespace pt = platform::testing;
using namespace platform;

namespace {

TEST(TitleWindow, DrawsThePictureOnceThenOnlyItsBackground) {
    ProgramHarness program;
    program.CopyTitlePicture();
    // The program is not booted here, so the window class has to be registered before CreateWindow
    // can use it, and Title() is filled in by hand below.
    ASSERT_TRUE(shell::RegisterWindowClasses());
    const auto picture = mapdata::LoadBitmapFile(program.Path("title.bmp"));
    ASSERT_TRUE(picture);
    const auto expected = mapdata::DecodeBitmap(*picture);
    ASSERT_TRUE(expected);

    const HWND title = CreateWindow("TITLE", "Terravex for Windows",
                                    WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 25, 425, 390);
    ASSERT_NE(title, 0u);
    shell::Title().window = title;
    shell::Title().mode = true;
    pt::PumpUntilIdle();
    // This message is what asks the window for its picture. The pump before it has already dealt
    // with the paint left over from the window's creation.
    SendMessage(title, WM_VSCROLL, 0, 0);
    // A reference to the live surface: the check after the repaint reads new pixels through it.
    const Surface& shown = pt::WindowSurface(title);
    ASSERT_GT(shown.width(), 200);
    // The width check above keeps x = 200 inside the surface; the last point tests the right edge.
    for (const Point p :
         {Point{0, 0}, Point{150, 60}, Point{200, 150}, Point{shown.width() - 1, 10}}) {
        EXPECT_EQ(shown.Color(p.x, p.y), expected->Color(p.x, p.y)) << p.x << "," << p.y;
    }

    InvalidateRect(title);
    pt::PumpUntilIdle();
    EXPECT_EQ(shown.Color(150, 60), GetSysColor(SysColor::GrayText)) << "drawn only once";
    EXPECT_TRUE(pt::MessageBoxesShown().empty());

    DestroyWindow(title);
    EXPECT_EQ(shell::Title().window, 0u);
    EXPECT_FALSE(shell::Title().mode);
}

}  // namespace
