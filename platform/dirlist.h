#pragma once
// Inside the layer only: the directory listing for dialogs.

#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

// True when the name matches the pattern: "*" any run of characters, "?" one, case ignored.
bool MatchesPattern(std::string_view name, std::string_view pattern);
// The names of the ordinary files of the current directory that match the pattern: no
// directories, no hidden files (a leading "."), no files the owner may not write.
std::vector<std::string> MatchingFiles(std::string_view pattern);

}  // namespace platform::detail
