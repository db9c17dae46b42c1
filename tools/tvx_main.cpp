// tvx: the command-line tool for people who prepare maps. Dispatches to one command.
#include <array>
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/commands.h"
#include "tools/reporter.h"

namespace {

struct Command {
    std::string_view name;
    int (*run)(Args, std::ostream&, std::ostream&);
};

// One row per command; keep them in the order `tvx help` lists them.
constexpr std::array kCommands{
    Command{"help", RunHelp},     Command{"dump", RunDump},   Command{"check", RunCheck},
    Command{"import", RunImport}, Command{"index", RunIndex}, Command{"export", RunExport},
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        RunHelp({}, std::cerr, std::cerr);
        return 2;
    }
    // A fatal error of the shared readers and writers goes to stderr and fails the command.
    ToolReporter reporter(std::cerr);
    for (const Command& c : kCommands) {
        if (c.name != args.front())
            continue;
        const int status = c.run(Args(args).subspan(1), std::cout, std::cerr);
        return status == 0 && reporter.failed() ? 1 : status;
    }
    std::cerr << "tvx: unknown command '" << args.front() << "' (see tvx help)\n";
    return 2;
}
