// tvx: the command-line tool for people who prepare maps. Runs the commands that read only the
// program's own files itself; the commands on GIS sources run in its helper tvx-gis (installed
// in libexec/terravex, built beside tvx), so that GDAL and PROJ are loaded only for them.
#include <iostream>
#include <string_view>
#include <vector>

#include "platform/base/toolkitleaks.h"
#include "tools/commands.h"
#include "tools/dispatch.h"
#include "tools/reporter.h"

// Under the sanitizers: the caches the system's font libraries keep until the process ends are
// theirs, not leaks of tvx (render --names starts the text engine).
extern "C" const char* __lsan_default_suppressions() {
    return platform::kToolkitLeaks;
}

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // A fatal error of the shared readers and writers goes to stderr and fails the command.
    ToolReporter reporter(std::cerr);
    const int status = tvx::RunTvx(args, argv, std::cout, std::cerr);
    return status == 0 && reporter.failed() ? 1 : status;
}
