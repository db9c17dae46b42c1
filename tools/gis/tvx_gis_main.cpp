// tvx-gis: the commands of tvx that read or write GIS sources through GDAL and PROJ. tvx starts
// it for them with the user's command line; it is not a command of its own.
#include <array>
#include <iostream>
#include <string_view>
#include <vector>

#include "platform/base/toolkitleaks.h"
#include "tools/commands.h"
#include "tools/reporter.h"

// Under the sanitizers: the caches the system's font libraries keep until the process ends are
// theirs, not leaks of tvx (import draws the title picture with the text engine).
extern "C" const char* __lsan_default_suppressions() {
    return platform::kToolkitLeaks;
}

namespace {

struct GisCommand {
    std::string_view name;
    int (*run)(Args, std::ostream&, std::ostream&);
};

constexpr std::array kGisCommands{
    GisCommand{"import", RunImport},
    GisCommand{"index", RunIndex},
    GisCommand{"export", RunExport},
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    ToolReporter reporter(std::cerr);
    for (const GisCommand& c : kGisCommands) {
        if (args.empty() || c.name != args.front())
            continue;
        const int status = c.run(Args(args).subspan(1), std::cout, std::cerr);
        return status == 0 && reporter.failed() ? 1 : status;
    }
    std::cerr << "tvx-gis: runs only import, index and export for tvx (see tvx --help)\n";
    return 2;
}
