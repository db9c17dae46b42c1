#pragma once
// A Reporter for tests: collects every fatal error and status line instead of showing them.
// It takes over reporting for its lifetime.

#include <string>
#include <utility>
#include <vector>

#include "mapdata/report.h"

class ReportRecorder final : public mapdata::Reporter {
public:
    ReportRecorder();
    ~ReportRecorder() override;
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    void Fatal(platform::HWND owner, std::string_view text) override;
    void Notice(platform::HWND owner, std::string_view text) override;
    void Status(int line, std::string_view text) override;
    void MapFilesChanged() override;
    void BeginWait() override;
    void EndWait() override;

    std::vector<std::string> fatals;                  // fatal error texts, in order
    std::vector<std::string> notices;                 // refusals, in order
    int map_changes = 0;                              // maps found changed under the program
    std::vector<std::pair<int, std::string>> status;  // (line, text), in order
    int waits_begun = 0;
    int wait_depth = 0;  // hourglass shown while above 0
};
