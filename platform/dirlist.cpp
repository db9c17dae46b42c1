/*
 * Lists the files of the current directory that a dialog may offer, passing each entry through
 * cheap status checks before its name is matched against the wildcard pattern.
 */
#include "platform/dirlist.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform::detail {

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative wildcard matching with one backtrack point for the last "*".
    std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // Lets the last "*" swallow one more character and retries from there. With "*ab" on
            // "aab", the first try fails at the second "a"; resume becomes 1 and "ab" then
            // matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars, which match nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> MatchingFiles(std::string_view pattern) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::current_path(ec), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code status_error;
        // The link itself is examined, not its target, so a symbolic link to a file is left out.
        const fs::file_status status = it->symlink_status(status_error);
        if (status_error || !fs::is_regular_file(status))
            continue;
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
            continue;
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.' || !MatchesPattern(name, pattern))
            continue;
        names.push_back(name);
    }
    // Directory order is unspecified; this sorts by byte value, so "Zeta" comes before "alpha".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform::detail
