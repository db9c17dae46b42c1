#pragma once
// A recording window class for the window-layer tests: every message that reaches the
// procedure is logged, and a test may answer any message itself through a hook.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/message.h"
#include "platform/queue.h"
#include "platform/testing/testing.h"
#include "platform/window.h"

namespace windowtest {

struct Seen {
    platform::HWND hwnd = 0;
    platform::UINT message = 0;
    platform::WPARAM wParam = 0;
    platform::LPARAM lParam = 0;
};

using Hook = std::function<std::optional<platform::LRESULT>(platform::HWND, platform::UINT,
                                                            platform::WPARAM, platform::LPARAM)>;

inline std::vector<Seen>& Log() {
    static std::vector<Seen> log;
    return log;
}

inline Hook& TheHook() {
    static Hook hook;
    return hook;
}

inline platform::LRESULT RecordingProc(platform::HWND hwnd, platform::UINT message,
                                       platform::WPARAM wParam, platform::LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    if (TheHook()) {
        if (const auto answer = TheHook()(hwnd, message, wParam, lParam))
            return *answer;
    }
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

// The messages of one kind (all kinds when 0) that `hwnd` received (any window when 0).
inline std::vector<Seen> Received(platform::UINT message, platform::HWND hwnd = 0) {
    std::vector<Seen> out;
    for (const Seen& s : Log()) {
        if ((message == 0 || s.message == message) && (hwnd == 0 || s.hwnd == hwnd)) {
            out.push_back(s);
        }
    }
    return out;
}

// Just the message numbers `hwnd` received, leaving out the layer's cursor questions.
inline std::vector<platform::UINT> MessagesOf(platform::HWND hwnd) {
    std::vector<platform::UINT> out;
    for (const Seen& s : Log()) {
        if (s.hwnd == hwnd && s.message != platform::WM_SETCURSOR)
            out.push_back(s.message);
    }
    return out;
}

class WindowTest : public ::testing::Test {
protected:
    static constexpr platform::Rgb kBackground{10, 200, 30};

    void SetUp() override {
        platform::testing::ResetPlatform();
        Log().clear();
        TheHook() = nullptr;
        platform::SetSysColor(platform::SysColor::Window, kBackground);
        ASSERT_TRUE(platform::RegisterClass(
            {"REC", RecordingProc, platform::CS_DBLCLKS, 0, platform::SysColor::Window}));
        ASSERT_TRUE(platform::RegisterClass({"PLAIN", RecordingProc, 0, 0, std::nullopt}));
    }
    void TearDown() override {
        TheHook() = nullptr;
        platform::testing::ResetPlatform();
    }

    // A shown top-level window with a sizing frame and no scroll bars.
    static platform::HWND MakeTopLevel(int width = 300, int height = 200,
                                       platform::UINT extra_style = 0) {
        return platform::CreateWindow(
            "REC", "Top", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE | extra_style, 10,
            10, width, height);
    }
};

}  // namespace windowtest
