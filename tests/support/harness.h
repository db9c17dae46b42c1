#pragma once
// The program harness: boots the real shell in a fresh working directory with its own WIN.INI
// on Qt's offscreen platform, and drives it through the window layer's test side. Modal
// dialogs and message boxes run their own loops; the steps given to Run are played one by one
// whenever such a loop has nothing left to do.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/surface.h"
#include "platform/types.h"
#include "tests/support/recorder.h"
#include "tests/support/tempdir.h"

// The files of a small vector map "usc": a setup file and a road file with one road.
std::map<std::string, std::string> SampleMapFiles();

class ProgramHarness {
public:
    using Step = std::function<void(platform::HWND dialog)>;

    explicit ProgramHarness(const std::map<std::string, std::string>& files = SampleMapFiles());
    ~ProgramHarness();
    ProgramHarness(const ProgramHarness&) = delete;
    ProgramHarness& operator=(const ProgramHarness&) = delete;

    platform::HWND main_window() const { return main_window_; }
    const TempDir& dir() const { return dir_; }
    ReportRecorder& reports() { return reports_; }
    // The whole contents of a file of the working directory; nullopt when it does not exist.
    std::optional<std::string> ReadFile(const std::string& name) const;
    void WriteFile(const std::string& name, const std::string& contents) const;

    // Dispatches queued messages and paints until nothing is left.
    void Pump();
    // Sends the main window WM_COMMAND `id`; each step runs, with the dialog made last (or 0),
    // when a modal loop started by the command idles. Steps left over when the command returns
    // are dropped. Pumps afterwards.
    void Command(int id, std::deque<Step> steps = {});

private:
    TempDir dir_;
    std::unique_ptr<ScopedWorkingDir> cwd_;
    std::optional<std::string> old_wininit_;
    ReportRecorder reports_;
    platform::HWND main_window_ = 0;
};

// Compares a picture with the golden picture tests/fixtures/golden/<name>.txt. With the
// environment variable TERRAVEX_UPDATE_GOLDEN set, writes the golden picture instead. Returns
// an empty text when they match, else what differs.
std::string CompareWithGolden(const platform::Surface& picture, const std::string& name);
