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
    // The first fatal error is shown; when its box is closed the program ends as closing its
    // main window ends it (Exit). Every later one, from the windows that the box's loop
    // repaints or from the callers that wind down after it, is not shown: the program is
    // ending already.
    void Fatal(platform::HWND owner, std::string_view text) override;
    void Notice(platform::HWND owner, std::string_view text) override;
    void Status(int line, std::string_view text) override;
    void MapFilesChanged() override;
    void BeginWait() override;
    void EndWait() override;
    // The main window, or 0 while it is being made.
    platform::HWND DefaultOwner() const override;

private:
    bool ending_ = false;
    int wait_depth_ = 0;
    platform::HCURSOR before_wait_ = 0;
};

}  // namespace shell
