#pragma once
// The helpers of tvx: programs that run the commands needing libraries tvx itself never loads.
// tvx-gis runs import, index and export on GDAL and PROJ; tvx-render runs render on the drawing
// library (Qt GUI). Both are built beside tvx and installed in libexec/terravex; tvx replaces
// itself with the helper, given the user's command line unchanged.

#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>

#include "tools/commands.h"

namespace tvx {

inline constexpr std::string_view kGisHelper = "tvx-gis";
inline constexpr std::string_view kRenderHelper = "tvx-render";

// The helper of that name for the running program (/proc/self/exe names it whatever the caller
// typed): in the installed helper folder (bin/../libexec/terravex), else beside it, as in the
// build tree. The installed place comes first, so a helper left in bin by an older
// installation is not started in place of the current one.
std::filesystem::path HelperPath(std::string_view helper);

struct HelperCommand {
    std::string_view name;
    int (*run)(Args, std::ostream&, std::ostream&);
};

// The whole of a helper's main: runs the one of `commands` that the command line `argv` names
// (argv[1]; argv[0] is the helper), with the fatal errors of the shared readers and writers on
// stderr failing it. A command line naming none of them is a usage error.
int RunHelper(std::string_view helper, std::span<const HelperCommand> commands, int argc,
              char** argv);

}  // namespace tvx
