#pragma once
// Driving modal dialogs of the real program: a command runs its dialog's own loop, and the
// steps given here are played one by one whenever that loop has nothing left to do.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "tests/support/harness.h"

using DialogStep = std::function<void(platform::HWND dialog)>;

// Runs `action`; each step runs, with the dialog made last (or 0), whenever a modal loop that
// the action starts idles. Steps left over when the action returns are dropped; their count is
// returned, for a dialog that never opened leaves its steps unplayed.
std::size_t RunWithDialogSteps(const std::function<void()>& action, std::deque<DialogStep> steps);

// The files of a small vector map "usc": a setup file and a road file with one road.
std::map<std::string, std::string> SampleMapFiles();

// The program booted on the given map files and the sample title picture.
class MapProgram : public ProgramHarness {
public:
    explicit MapProgram(const std::map<std::string, std::string>& files = SampleMapFiles());
    // Sends the main window WM_COMMAND `id` with the steps for its dialogs, then pumps. A step
    // left unplayed fails the test: the checks a test puts in its steps must be reached.
    void Command(int id, std::deque<DialogStep> steps = {});
    // A file of the working directory; nullopt when it does not exist.
    std::optional<std::string> ReadFile(std::string_view name) const;
};
