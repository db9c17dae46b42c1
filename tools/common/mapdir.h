#pragma once
// The maps that tvx makes and reads: named by a code of 2 or 3 characters, their files in a
// folder given on the command line.

#include <string>
#include <string_view>

#include "tools/commands.h"

namespace tvx {

// The file `name` in the folder `dir`; the bare name for the working directory ("" or ".").
std::string JoinPath(const std::string& dir, const std::string& name);

// Empty when `code` can name a map that tvx makes; otherwise what is wrong with it.
std::string MapCodeMistake(std::string_view code);

// The map code that starts a command's arguments; false with `error` set when there is none or
// it cannot name a map.
bool TakeMapCode(Args args, std::string& code, std::string& error);

// True when the arguments ask for a command's help (--help or -h).
bool AsksForHelp(Args args);

}  // namespace tvx
