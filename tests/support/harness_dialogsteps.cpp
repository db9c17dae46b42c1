/*
 * Plays scripted steps into modal dialogs and boots a program on a given set of map files. The
 * steps run from the platform's modal idle handler, so they advance only while a dialog's loop is
 * running inside the action.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "tests/support/dialogsteps.h"

std::size_t RunWithDialogSteps(const std::function<void()>& action, std::deque<DialogStep> steps) {
    platform::testing::SetModalIdleHandler([&steps] {
        if (steps.empty())
            return false;
        // Taken off the queue before it runs, because a step may open another dialog whose loop
        // calls this handler again and must get the next step.
        DialogStep step = std::move(steps.front());
        steps.pop_front();
        step(platform::testing::ActiveDialog());
        return true;
    });
    action();
    // The handler refers to the local `steps`, so it must be removed before this function returns.
    platform::testing::SetModalIdleHandler(nullptr);
    return steps.size();
}

std::map<std::string, std::string> SampleMapFiles() {
    // The road record contains zero bytes, so its length of 16 is given; otherwise the string
    // would end at the first one.
    return {
        {"usc.ini", "[setup]\nname=Sample\nunit=miles\nscale=100\nwidth=300\nheight=200\n"},
        {"usc0.fil", std::string("default||M\x01\x00\x01\x00||", 16)},
    };
}

MapProgram::MapProgram(const std::map<std::string, std::string>& files) {
    CopyTitlePicture();
    for (const auto& [name, contents] : files)
        WriteFile(name, contents);
    Boot();
}

void MapProgram::Command(int id, std::deque<DialogStep> steps) {
    const std::size_t unplayed = RunWithDialogSteps(
        [this, id] {
            platform::SendMessage(main_window(), platform::WM_COMMAND,
                                  static_cast<platform::WPARAM>(id), 0);
        },
        std::move(steps));
    EXPECT_EQ(unplayed, 0u) << "steps of command " << id
                            << " never played: its dialog did not open or closed early";
    Pump();
}

std::optional<std::string> MapProgram::ReadFile(std::string_view name) const {
    if (!std::filesystem::exists(Path(name)))
        return std::nullopt;
    return ProgramHarness::ReadFile(name);
}
