#pragma once
// tvx reports the fatal errors of the shared readers and writers on stderr and remembers that
// the command failed; status lines are progress for a window and are not shown.

#include <ostream>
#include <string_view>

#include "mapdata/report.h"

namespace tvx {

// The target of every report while it lives; the reporter before it comes back afterwards.
class ToolReporter final : public mapdata::Reporter {
public:
    // Each fatal error is shown as "<who>: <text>" ("tvx: Cant Open Roads").
    explicit ToolReporter(std::ostream& err, std::string_view who = "tvx")
        : err_(err), who_(who), previous_(mapdata::CurrentReporter()) {
        mapdata::SetReporter(this);
    }
    ~ToolReporter() override { mapdata::SetReporter(&previous_); }
    ToolReporter(const ToolReporter&) = delete;
    ToolReporter& operator=(const ToolReporter&) = delete;

    void Fatal(platform::HWND, std::string_view text) override {
        err_ << who_ << ": " << text << '\n';
        failed_ = true;
    }
    void Status(int, std::string_view) override {}

    bool failed() const { return failed_; }

private:
    std::ostream& err_;
    std::string_view who_;
    mapdata::Reporter& previous_;
    bool failed_ = false;
};

}  // namespace tvx
