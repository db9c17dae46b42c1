#pragma once
// Which map the program opens at start-up.

#include <string>
#include <string_view>

namespace shell {

// The map code to open, given the code that WIN.INI names (already made safe): that code when
// the working directory holds its map setup file; otherwise the code of the first map of the
// catalogue (guide.ini) whose setup file is there, in the catalogue's order (a folder that tvx
// made a map in has that map only in its catalogue); otherwise `configured` as it is, which
// opens an empty map of that code. Nothing is written: the choice becomes WIN.INI's code
// only when the user saves the setup.
std::string StartingMapCode(std::string_view configured);

}  // namespace shell
