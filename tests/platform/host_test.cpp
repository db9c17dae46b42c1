// Windows shown by hosts of their own (the way dialogs and controls join the window table),
// the texts drawn into a window, and the end of the program.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/paint.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "platform/windowhost.h"
#include "tests/platform/window_fixture.h"

namespace {

using namespace platform;
namespace pt = platform::testing;
using windowtest::Log;
using windowtest::Received;
using windowtest::TheHook;
using windowtest::WindowTest;

// What the hosts were told, in order, each call as a word or a word with its argument.
struct HostCalls {
    std::vector<std::string> calls;
};

// One list shared by all recording hosts, made on first use. It outlives each host and carries
// over between tests, so the fixture empties it before each one.
HostCalls& Calls() {
    static HostCalls calls;
    return calls;
}

// Notes the calls that the test looks for. The empty overrides leave no trace, so they cannot
// displace the entry the test expects to be last.
class RecordingHost final : public detail::WindowHost {
public:
    void Show(int) override { Calls().calls.push_back("show"); }
    void Hide() override { Calls().calls.push_back("hide"); }
    void CaptionChanged(std::string_view caption) override {
        Calls().calls.push_back("caption " + std::string(caption));
    }
    void GeometryChanged() override { Calls().calls.push_back("geometry"); }
    void ScrollBarsChanged() override {}
    void MenuChanged() override {}
    void MenuItemChanged(int) override {}
    void PictureChanged(Rect) override { Calls().calls.push_back("picture"); }
    void CursorChanged() override {}
};

std::unique_ptr<detail::WindowHost> MakeRecordingHost(HWND) {
    return std::make_unique<RecordingHost>();
}

// Gives one window class a recording host for the length of a test.
class HostTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Calls().calls.clear();
        // The class is registered as "EditBox" below while the test creates "EDITBOX", so creation
        // also relies on class names matching whatever their case.
        detail::SetHostMaker("EDITBOX", MakeRecordingHost);
        ASSERT_TRUE(RegisterClass({"EditBox", windowtest::RecordingProc, 0, 0, std::nullopt}));
    }
    void TearDown() override {
        // The maker is not tied to the fixture object; left in place, it would still serve windows
        // of this class in later tests.
        detail::SetHostMaker("EDITBOX", nullptr);
        WindowTest::TearDown();
    }
};

TEST_F(HostTest, AChildWithItsOwnHostIsNeitherComposedNorHitByThePointer) {
    const HWND top = MakeTopLevel(300, 200);
    const HWND edit = CreateWindow("EDITBOX", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, top);
    ASSERT_NE(edit, 0u);
    // Searched for anywhere in the list, since creating a window may bring other calls before or
    // after it.
    EXPECT_NE(std::find(Calls().calls.begin(), Calls().calls.end(), "show"), Calls().calls.end());
    SetWindowText(edit, "Main St");
    EXPECT_NE(std::find(Calls().calls.begin(), Calls().calls.end(), "caption Main St"),
              Calls().calls.end());
    {
        WindowContext dc = GetDC(edit);
        dc.dc().FillRect(GetClientRect(edit), SolidBrush({0, 0, 0}));
    }
    // Checked after the block above has ended, and with it the drawing context.
    EXPECT_EQ(Calls().calls.back(), "picture");  // its own host shows its picture
    // The child covers x 10 to 109 and y 10 to 29, so (15, 15) lies in its black fill; the
    // parent's picture still shows the background there.
    EXPECT_EQ(pt::ComposedPicture(top).Color(15, 15), WindowTest::kBackground);
    pt::PumpUntilIdle();
    // Messages from creation and drawing are pumped and dropped first, leaving only those the
    // click causes.
    Log().clear();
    pt::Mouse(top, pt::MouseAction::LeftDown, {15, 15});
    pt::PumpUntilIdle();
    ASSERT_EQ(Received(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Received(WM_LBUTTONDOWN)[0].hwnd, top);
    DestroyWindow(edit);
    EXPECT_FALSE(IsWindow(edit));
}

TEST_F(WindowTest, DrawnTextsAreListedAndFollowTheScrolledPicture) {
    const HWND top = MakeTopLevel();
    pt::PumpUntilIdle();
    {
        WindowContext dc = GetDC(top);
        dc.dc().TextOut({40, 30}, "Zoom Factor 1");
        dc.dc().TextOut({5, 60}, "Main St");
    }
    auto texts = pt::DrawnTexts(top);
    // Stops here if the count is wrong, before the entries are indexed; they come in the order
    // they were drawn.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Zoom Factor 1");
    EXPECT_EQ(texts[0].at, (Point{40, 30}));
    ScrollWindow(top, -10, 0);
    // Scrolling by -10 moves x from 40 to 30 and leaves y alone. The list is fetched anew to see
    // it.
    EXPECT_EQ(pt::DrawnTexts(top)[0].at, (Point{30, 30}));
    pt::ClearDrawnTexts(top);
    EXPECT_TRUE(pt::DrawnTexts(top).empty());
}

TEST_F(WindowTest, TheEndOfTheProgramDestroysEveryWindowLeft) {
    const HWND first = MakeTopLevel();
    const HWND child = CreateWindow("REC", "", WS_CHILD, 0, 0, 10, 10, first);
    const HWND second = MakeTopLevel();
    Log().clear();
    DestroyRemainingWindows();
    std::vector<HWND> destroyed;
    for (const auto& seen : Received(WM_DESTROY))
        destroyed.push_back(seen.hwnd);
    // A child goes before its parent, and the top-level windows go in the order they were made.
    // The child was never visible, which does not spare it.
    const std::vector<HWND> expected{child, first, second};
    EXPECT_EQ(destroyed, expected);
    EXPECT_FALSE(IsWindow(first) || IsWindow(child) || IsWindow(second));
}

}  // namespace
