// tvx-gis: the commands of tvx that read or write GIS sources through GDAL and PROJ. tvx starts
// it for them with the user's command line; it is not a command of its own.
#include <array>

#include "platform/base/toolkitleaks.h"
#include "tools/commands.h"
#include "tools/helpers.h"

// Under the sanitizers: the caches the system's font libraries keep until the process ends are
// theirs, not leaks of tvx (import draws the title picture with the text engine).
extern "C" const char* __lsan_default_suppressions() {
    return platform::kToolkitLeaks;
}

int main(int argc, char** argv) {
    constexpr std::array commands{
        tvx::HelperCommand{"import", tvx::RunImport},
        tvx::HelperCommand{"index", tvx::RunIndex},
        tvx::HelperCommand{"export", tvx::RunExport},
    };
    return tvx::RunHelper(tvx::kGisHelper, commands, argc, argv);
}
