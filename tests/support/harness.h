#pragma once
// Boots the real program in a fresh working directory with its own WIN.INI, on Qt's offscreen
// platform, and drives it through the window layer's test side: no screen, no message loop of
// its own, every window procedure observable.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/testing/testing.h"
#include "platform/types.h"
#include "tests/support/tempdir.h"

namespace shell {
class ProgramReporter;
}

class ProgramHarness {
public:
    ProgramHarness();
    ~ProgramHarness();
    ProgramHarness(const ProgramHarness&) = delete;
    ProgramHarness& operator=(const ProgramHarness&) = delete;

    // The working directory; files written here before Boot are the program's map files.
    const std::filesystem::path& dir() const { return dir_.path(); }
    std::string Path(std::string_view name) const { return dir_.File(name); }
    // Writes a file of the working directory. While the program shows a map, the file counts
    // as the program's own, as if it had written it (the identities of the map's files are
    // taken anew, mapdata/mapwatch.h); ReplaceUnderProgram changes a file behind its back.
    void WriteFile(std::string_view name, std::string_view bytes) const;
    // Writes a file as another program would while this one runs: the program finds it
    // changed at its next read of the map's files.
    void ReplaceUnderProgram(std::string_view name, std::string_view bytes) const;
    std::string ReadFile(std::string_view name) const;
    void WriteWinIni(std::string_view text) const { WriteFile("win.ini", text); }
    // Copies a file of the fixtures folder, or the sample title picture.
    void CopyFixture(std::string_view name) const;
    void CopyTitlePicture() const;

    // Starts the program and pumps until idle. The main window, or 0.
    platform::HWND Boot();
    platform::testing::PumpResult Pump();
    platform::HWND main_window() const { return main_window_; }
    // True once the program has asked to end (a quit request was taken).
    bool ended() const { return ended_; }
    int exit_code() const { return exit_code_; }

private:
    TempDir dir_;
    ScopedWorkingDir cwd_;
    // Each program has its own: a fatal error ends that program only.
    std::unique_ptr<shell::ProgramReporter> reporter_;
    platform::HWND main_window_ = 0;
    bool ended_ = false;
    int exit_code_ = 0;
};

// The pixel of a surface as red, green, blue.
platform::Rgb PixelAt(const platform::Surface& surface, int x, int y);
