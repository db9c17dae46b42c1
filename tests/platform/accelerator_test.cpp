// Accelerators: a key of the table reaching the window, a window inside it or one it owns
// becomes its WM_COMMAND, posted as its menu posts it; other keys, other windows and a
// disabled window are left to the loop.
#include <gtest/gtest.h>

#include <array>

#include "platform/accelerator.h"
#include "platform/queue.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "tests/platform/window_fixture.h"

namespace {

using namespace platform;
namespace pt = platform::testing;
using windowtest::Log;
using windowtest::WindowTest;

constexpr std::array kTable{
    Accelerator{VK_F1, 0, 85},
    Accelerator{'Q', KF_CONTROL, 18},
};

MSG KeyDown(HWND to, WPARAM vk, LPARAM modifiers) {
    return MSG{to, WM_KEYDOWN, vk, modifiers};
}

// The WM_COMMAND ids that reached `hwnd` while the queue was emptied.
std::vector<WPARAM> CommandsTo(HWND hwnd) {
    Log().clear();
    pt::PumpUntilIdle();
    std::vector<WPARAM> ids;
    for (const auto& seen : Log()) {
        if (seen.hwnd == hwnd && seen.message == WM_COMMAND)
            ids.push_back(seen.wParam);
    }
    return ids;
}

TEST_F(WindowTest, AcceleratorsChooseTheirCommandWhereverTheFocusIsInTheWindow) {
    const HWND top = MakeTopLevel();
    const HWND child = CreateWindow("REC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    const HWND owned = CreateWindow("REC", "Owned", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, top);
    const HWND other = MakeTopLevel();
    ASSERT_NE(child, 0u);
    ASSERT_NE(owned, 0u);
    pt::PumpUntilIdle();
    const struct {
        MSG msg;
        bool taken;
        WPARAM command;
    } cases[] = {
        {KeyDown(top, VK_F1, 0), true, 85},
        {KeyDown(child, VK_F1, 0), true, 85},
        {KeyDown(owned, 'Q', KF_CONTROL), true, 18},
        {KeyDown(top, 'Q', KF_CONTROL), true, 18},
        // The modifiers are matched exactly.
        {KeyDown(top, 'Q', 0), false, 0},
        {KeyDown(top, 'Q', KF_CONTROL | KF_SHIFT), false, 0},
        {KeyDown(top, VK_F1, KF_ALT), false, 0},
        // Another window's keys, and what is no key press, are not the table's.
        {KeyDown(other, VK_F1, 0), false, 0},
        {MSG{top, WM_KEYUP, VK_F1, 0}, false, 0},
        {MSG{top, WM_CHAR, 'q', 0}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.msg.wParam << " " << c.msg.lParam);
        EXPECT_EQ(TranslateAccelerator(top, kTable, c.msg), c.taken);
        // Posted, as a menu choice is: it arrives when the loop runs.
        EXPECT_EQ(CommandsTo(top),
                  c.taken ? std::vector<WPARAM>{c.command} : std::vector<WPARAM>{});
    }
}

TEST_F(WindowTest, ADisabledWindowTakesNoAccelerator) {
    const HWND top = MakeTopLevel();
    EnableWindow(top, false);
    EXPECT_FALSE(TranslateAccelerator(top, kTable, KeyDown(top, VK_F1, 0)));
    EXPECT_EQ(CommandsTo(top), std::vector<WPARAM>{});
}

}  // namespace
