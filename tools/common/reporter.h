#pragma once
// tvx reports the fatal errors of the shared readers and writers on stderr and remembers that
// the command failed; status lines are progress for a window and are not shown.

#include <ostream>

#include "mapdata/report.h"

namespace tvx {

class ToolReporter final : public mapdata::Reporter {
public:
    explicit ToolReporter(std::ostream& err) : err_(err) { mapdata::SetReporter(this); }
    ~ToolReporter() override { mapdata::SetReporter(nullptr); }
    ToolReporter(const ToolReporter&) = delete;
    ToolReporter& operator=(const ToolReporter&) = delete;

    void Fatal(platform::HWND, std::string_view text) override {
        err_ << "tvx: " << text << '\n';
        failed_ = true;
    }
    void Status(int, std::string_view) override {}

    bool failed() const { return failed_; }

private:
    std::ostream& err_;
    bool failed_ = false;
};

}  // namespace tvx
