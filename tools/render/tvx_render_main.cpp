// tvx-render: tvx render, the one command of tvx that draws, on the drawing library (Qt GUI
// without widgets). tvx starts it with the user's command line; it is not a command of its own.
#include <array>

#include "platform/base/toolkitleaks.h"
#include "tools/commands.h"
#include "tools/helpers.h"

// Under the sanitizers: the caches the system's font libraries keep until the process ends are
// theirs, not leaks of tvx (render --names starts the text engine).
extern "C" const char* __lsan_default_suppressions() {
    return platform::kToolkitLeaks;
}

int main(int argc, char** argv) {
    constexpr std::array commands{tvx::HelperCommand{"render", tvx::RunRender}};
    return tvx::RunHelper(tvx::kRenderHelper, commands, argc, argv);
}
