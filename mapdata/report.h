#pragma once
// The one small interface through which file-format code reports. A fatal error is an error
// after which the program cannot go on; status lines show progress and results. The program
// routes them to a message box and the command ribbon, tvx to stderr and its exit code, the
// tests to a recorder. Nothing here draws or opens a window itself.

#include <optional>
#include <string_view>

#include "platform/types.h"

namespace mapdata {

class Reporter {
public:
    virtual ~Reporter() = default;
    // Shows the fatal error; the program then ends. The caller abandons its operation.
    virtual void Fatal(platform::HWND owner, std::string_view text) = 0;
    // Shows a refusal the user can act on (a file that is not written); the program goes on.
    virtual void Notice(platform::HWND owner, std::string_view text);
    // Shows `text` on status line `line` (1 to 4).
    virtual void Status(int line, std::string_view text) = 0;
    // A long operation starts or ends (the hourglass).
    virtual void BeginWait() {}
    virtual void EndWait() {}
    // The window that owns the fatal errors of the map's own files (records, roads, drawing):
    // the program's main window once it exists; none for tvx and the tests.
    virtual platform::HWND DefaultOwner() const { return 0; }
    // A file of the map shown was found replaced or changed by another program: the map is to
    // be reloaded (mapdata/mapwatch.h). Reported once per change.
    virtual void MapFilesChanged() {}
};

// Makes `reporter` the target of every report; nullptr restores the default, which writes to
// stderr. The reporter must outlive its use.
void SetReporter(Reporter* reporter);
Reporter& CurrentReporter();

// Shows the fatal error through the current reporter.
void FatalError(platform::HWND owner, std::string_view text);
// The same, owned by the reporter's default owner.
void FatalError(std::string_view text);
// Shows a refusal through the current reporter, owned by the reporter's default owner.
void Notice(std::string_view text);

// When `path` is a link that leads out of its folder, tells the user once that the file named
// is not written through it and returns true; false otherwise.
bool RefuseLinkOutOfFolder(std::string_view path);

// An absent text leaves its status line as it is; a text of one blank empties the line.
using StatusText = std::optional<std::string_view>;
void SetStatusLines(StatusText line1, StatusText line2 = std::nullopt,
                    StatusText line3 = std::nullopt, StatusText line4 = std::nullopt);

// Shows the hourglass for its lifetime.
class WaitCursor {
public:
    WaitCursor() { CurrentReporter().BeginWait(); }
    ~WaitCursor() { CurrentReporter().EndWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace mapdata
