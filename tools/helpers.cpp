/*
 * Finds the path of a helper program and supplies the body of such a program's main. The path
 * comes from the link to the running executable; the main body matches the first argument against
 * a table, calls the entry found and turns the result into an exit status.
 */
#include "tools/helpers.h"

#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/common/reporter.h"

namespace tvx {

std::filesystem::path HelperPath(std::string_view helper) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the folder is empty and the fallback is the bare helper name.
    const std::filesystem::path folder = ec ? std::filesystem::path() : self.parent_path();
    const std::filesystem::path installed = folder / TVX_HELPER_DIR_FROM_BIN / helper;
    if (std::filesystem::is_regular_file(installed, ec))
        return installed.lexically_normal();
    return folder / helper;
}

int RunHelper(std::string_view helper, std::span<const HelperCommand> commands, int argc,
              char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    ToolReporter reporter(std::cerr);
    for (const HelperCommand& c : commands) {
        if (args.empty() || c.name != args.front())
            continue;
        const int status = c.run(Args(args).subspan(1), std::cout, std::cerr);
        // A status of 0 still becomes 1 if the reporter recorded a failure.
        return status == 0 && reporter.failed() ? 1 : status;
    }
    // "runs only import, index and export": the names in the order given.
    std::string names;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        names += i == 0 ? "" : i + 1 == commands.size() ? " and " : ", ";
        names += commands[i].name;
    }
    std::cerr << helper << ": runs only " << names << " for tvx (see tvx --help)\n";
    return 2;
}

}  // namespace tvx
