#pragma once
// The program's target of reports: fatal errors in a message box that ends the program,
// refusals in a message box after which it goes on, status lines on the command ribbon, the
// hourglass over the program's windows, and a map changed under the program as a note to the
// main window.

#include "mapdata/report.h"
#include "platform/forward.h"

namespace shell {

class ProgramReporter final : public mapdata::Reporter {
public:
    void Fatal(platform::HWND owner, std::string_view text) override;
    void Notice(platform::HWND owner, std::string_view text) override;
    void Status(int line, std::string_view text) override;
    void MapFilesChanged() override;
    void BeginWait() override;
    void EndWait() override;

private:
    int wait_depth_ = 0;
    platform::HCURSOR before_wait_ = 0;
};

}  // namespace shell
