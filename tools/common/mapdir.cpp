/*
 * Builds file paths and judges the code and help words among a command's arguments. TakeMapCode
 * takes an empty answer from MapCodeMistake as success.
 */
#include "tools/common/mapdir.h"

#include <algorithm>

#include "mapdata/mapfiles.h"

namespace tvx {

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir == ".")
        return name;
    // "maps/" and "maps" both give "maps/A.fil".
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string MapCodeMistake(std::string_view code) {
    if (code.size() >= 2 && mapdata::IsValidMapCode(code, 3))
        return "";
    return "a map code has 2 or 3 characters and no path: " + std::string(code);
}

bool TakeMapCode(Args args, std::string& code, std::string& error) {
    if (args.empty()) {
        error = "no map code given";
        return false;
    }
    // Set before the check, so the caller's `code` changes even when false is returned.
    code = std::string(args[0]);
    error = MapCodeMistake(code);
    return error.empty();
}

bool AsksForHelp(Args args) {
    return std::any_of(args.begin(), args.end(),
                       [](std::string_view a) { return a == "--help" || a == "-h"; });
}

}  // namespace tvx
