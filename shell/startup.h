#pragma once
// The program's spine: classes, the map code, the title window, the main window and the loop.

#include <string>
#include <string_view>

#include "platform/types.h"

namespace shell {

// Runs the program in the show state given; returns its exit code.
int TerravexMain(int show_state);
// Everything before the message loop: classes, map code, title and main window. Returns the
// main window, or 0 when the program cannot start.
platform::HWND StartProgram(int show_state);

// The map code from a WIN.INI value: a code that would leave the working directory (a path
// separator, "..", a control character) or is empty gives "usc"; a longer one keeps its first
// three characters.
std::string MapCodeFromSetting(std::string_view value);

// Puts every record of the program's state back as it was before the program started (the
// tests boot the program many times in one process).
void ResetProgramState();

}  // namespace shell
