#pragma once
// The words that start a tvx command line: the command's name, help and the version, and which
// commands run in the GIS helper tvx-gis.

#include <ostream>
#include <string_view>

#include "tools/commands.h"

namespace tvx {

// The helper that runs the commands on GIS sources: installed in libexec/terravex, built
// beside tvx.
inline constexpr std::string_view kGisHelper = "tvx-gis";

struct CommandEntry {
    std::string_view name;
    // Empty for a command of the GIS helper.
    int (*run)(Args, std::ostream&, std::ostream&);
};

// The command of that name, or null.
const CommandEntry* FindCommand(std::string_view name);

// Runs the command line `args` (without the program name). A command of the GIS helper replaces
// this process with tvx-gis (installed, or beside the running program), given `argv` unchanged.
int RunTvx(Args args, char** argv, std::ostream& out, std::ostream& err);

}  // namespace tvx
