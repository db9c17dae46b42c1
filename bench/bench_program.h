#pragma once
// The real program for the interaction benchmarks: booted in a scratch working directory on a
// real map, driven through the window layer's test side exactly as input would drive it. Each
// timed step runs from the message or input to the frame handed to the display: the pump
// dispatches the messages and paints and lets Qt show the changed picture (synchronously on a
// real screen, through the backing store on the offscreen platform).

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "bench/bench_dir.h"
#include "mapdata/session.h"
#include "platform/application.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "shell/programreporter.h"
#include "shell/startup.h"

namespace bench {

inline const std::filesystem::path kSourceDir = TERRAVEX_SOURCE_DIR;

// Makes the benchmark map "ub" (bench/make-bench-map.sh) into the current directory.
inline bool MakeBenchMap() {
    std::string command = "\"";
    command += (kSourceDir / "bench" / "make-bench-map.sh").string();
    command += "\" \"" TERRAVEX_TVX "\" . 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// Copies the sample map `code` (its setup, record files and picture) from data/.
inline void CopySampleMap(std::string_view code) {
    for (const auto& entry : std::filesystem::directory_iterator(kSourceDir / "data")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(code) && !entry.is_directory())
            std::filesystem::copy_file(entry.path(), name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

class Program {
public:
    // Boots the program on map `code` with a client area of `client` pixels; the map files
    // must be in the current directory.
    Program(std::string_view code, platform::Size client) {
        std::filesystem::copy_file(kSourceDir / "data" / "title.bmp", "title.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream("win.ini") << "[Terravex]\ncode=" << code << "\n";
        ::setenv("TERRAVEX_WININI", (std::filesystem::current_path() / "win.ini").c_str(), 1);
        if (!std::getenv("DISPLAY"))
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        platform::EnsureApplication();
        platform::testing::ResetPlatform();
        shell::ResetProgramState();
        resources::RegisterProgramResources();
        mapdata::SetReporter(&reporter_);
        main_ = shell::StartProgram(platform::SW_SHOWNORMAL);
        Pump();
        SizeClient(client);
    }
    ~Program() {
        platform::testing::ResetPlatform();
        shell::ResetProgramState();
        mapdata::SetReporter(nullptr);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    platform::HWND main() const { return main_; }
    bool ok() const {
        return main_ != 0 && mapdata::Session().code != "usc" && platform::IsWindow(main_);
    }

    void Pump() { platform::testing::PumpUntilIdle(); }

    // A menu command as the menu sends it, with the steps for the dialogs it opens.
    void Command(int id, std::deque<std::function<void(platform::HWND)>> steps = {}) {
        platform::testing::SetModalIdleHandler([&steps] {
            if (steps.empty())
                return false;
            auto step = std::move(steps.front());
            steps.pop_front();
            step(platform::testing::ActiveDialog());
            return true;
        });
        platform::PostMessage(main_, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
        Pump();
        platform::testing::SetModalIdleHandler(nullptr);
    }

private:
    // The window grows by what its client area lacks, as a user's resize would do it.
    void SizeClient(platform::Size client) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const platform::Rect now = platform::GetClientRect(main_);
            if (now.Width() == client.width && now.Height() == client.height)
                return;
            const platform::Rect frame = platform::GetWindowRect(main_);
            platform::MoveWindow(main_, frame.left, frame.top,
                                 frame.Width() + client.width - now.Width(),
                                 frame.Height() + client.height - now.Height(), true);
            Pump();
        }
    }

    shell::ProgramReporter reporter_;
    platform::HWND main_ = 0;
};

// Times `step` with the clock on the wall: the program waits on nothing but itself.
template <typename State, typename Step>
void TimeSteps(State& state, Step step) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

}  // namespace bench
