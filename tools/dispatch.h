#pragma once
// The words that start a tvx command line: the command's name, help and the version, and which
// commands run in a helper (tools/helpers.h).

#include <ostream>
#include <string_view>

#include "tools/commands.h"

namespace tvx {

struct CommandEntry {
    std::string_view name;
    // The helper that runs the command; empty for a command of tvx itself.
    std::string_view helper;
    // Null for a command of a helper.
    int (*run)(Args, std::ostream&, std::ostream&);
};

// The command of that name, or null.
const CommandEntry* FindCommand(std::string_view name);

// Runs the command line `args` (without the program name). A command of a helper replaces
// this process with the helper (installed, or beside the running program), given `argv`
// unchanged.
int RunTvx(Args args, char** argv, std::ostream& out, std::ostream& err);

}  // namespace tvx
