// tvx: the command-line tool for people who prepare maps. Runs the commands that read and write
// only the program's own files itself; render runs in its helper tvx-render and the commands on
// GIS sources in tvx-gis (both installed in libexec/terravex, built beside tvx), so that tvx
// loads neither Qt nor GDAL and PROJ.
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/common/reporter.h"
#include "tools/dispatch.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // A fatal error of the shared readers and writers goes to stderr and fails the command.
    tvx::ToolReporter reporter(std::cerr);
    const int status = tvx::RunTvx(args, argv, std::cout, std::cerr);
    return status == 0 && reporter.failed() ? 1 : status;
}
