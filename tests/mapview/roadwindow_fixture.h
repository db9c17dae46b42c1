#pragma once
// A stand-in main window with the real road window as its child and a stand-in ribbon, on a
// map "usc" whose road file the test writes. Status lines go to the recorder.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "mapdata/mappoints.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/roadwindow.h"
#include "platform/message.h"
#include "platform/queue.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/startup.h"
#include "tests/mapdata/map_fixture.h"
#include "tests/support/record_bytes.h"

namespace roadtest {

// What the stand-in windows received as WM_COMMAND: (window, identifier, lParam).
struct Command {
    platform::HWND hwnd = 0;
    platform::WPARAM id = 0;
    platform::LPARAM lParam = 0;
};
inline std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}

inline platform::LRESULT StandInProc(platform::HWND hwnd, platform::UINT message,
                                     platform::WPARAM wParam, platform::LPARAM lParam) {
    if (message == platform::WM_COMMAND) {
        Commands().push_back({hwnd, wParam, lParam});
        return 0;
    }
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

class RoadWindowTest : public MapFixture {
protected:
    void SetUp() override {
        platform::testing::ResetPlatform();
        shell::ResetProgramState();
        Commands().clear();
        mapdata::Session().code = "usc";
        mapdata::Session().unit_name = "miles";
        for (const char* name : {"TESTMAP", "TESTRIBBON", "TESTDIALOG"}) {
            platform::WindowClass wc;
            wc.name = name;
            wc.procedure = StandInProc;
            wc.background = platform::SysColor::Window;
            ASSERT_TRUE(platform::RegisterClass(wc));
        }
        platform::WindowClass road;
        road.name = "ROAD";
        road.procedure = mapview::ROADPROC;
        ASSERT_TRUE(platform::RegisterClass(road));
        map_ = platform::CreateWindow("TESTMAP", "Map", platform::WS_VISIBLE, 0, 0, 400, 300);
        ASSERT_NE(map_, 0u);
        mapview::Windows().ribbon =
            platform::CreateWindow("TESTRIBBON", "", platform::WS_CHILD, 0, 0, 1, 1, map_);
        mapview::Windows().road_window =
            platform::CreateWindow("ROAD", "", platform::WS_CHILD, 0, 0, 0, 0, map_);
        ASSERT_NE(mapview::Windows().road_window, 0u);
        platform::testing::PumpUntilIdle();
    }
    void TearDown() override {
        platform::testing::ResetPlatform();
        shell::ResetProgramState();
    }

    // Writes the road file and loads it into the map-point table.
    void Roads(const std::string& bytes) {
        WriteBytes("usc0.fil", bytes);
        mapdata::LoadMapPoints();
        reports_.status.clear();
    }
    void WriteBytes(const std::string& name, const std::string& bytes) const {
        testbytes::WriteFile(Path(name), bytes);
    }

    // An ordinary click on the main window at client pixel `at`, as the main window passes it.
    void Click(platform::Point at) {
        reports_.status.clear();
        platform::SendMessage(mapview::Windows().road_window, platform::WM_COMMAND,
                              note::kRecordPicked, platform::MakePointParam(at));
    }

    // The last text shown on status line `line` since the last click, if any.
    std::optional<std::string> Line(int line) const {
        std::optional<std::string> text;
        for (const auto& [l, t] : reports_.status) {
            if (l == line)
                text = t;
        }
        return text;
    }

    platform::HWND map_ = 0;
};

}  // namespace roadtest
