#pragma once
// The saved settings: the options in WIN.INI section "Terravex" and the zoom factor of the map.

#include <string_view>

namespace shell {

// Writes `key` in the section "Terravex" as "1" when `flag` is set, "0" otherwise.
void SaveOption(bool flag, std::string_view key);
// The Save Setup command: the map code and the six switches to WIN.INI, the zoom factor to the
// map setup file. A failure to write is not reported.
void SaveSetup();

}  // namespace shell
