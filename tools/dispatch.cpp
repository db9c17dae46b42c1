/*
 * Turns a command line into a direct call or into a replacement of this process. RunTvx answers
 * the help and version words first, then looks the command up in the table: an entry with a
 * function is called here, one without is passed to RunInHelper together with argv. Status 2 marks
 * a command line that was not understood.
 */
#include "tools/dispatch.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tools/helpers.h"

namespace tvx {

namespace {

// Every command, in the order `tvx --help` lists them.
constexpr std::array kCommands{
    CommandEntry{"dump", {}, RunDump},      CommandEntry{"check", {}, RunCheck},
    CommandEntry{"import", kGisHelper, {}}, CommandEntry{"index", kGisHelper, {}},
    CommandEntry{"export", kGisHelper, {}}, CommandEntry{"render", kRenderHelper, {}},
    CommandEntry{"shrink", {}, RunShrink},
};

// Comes back only on failure, since a successful execv replaces the process; so the lines after
// the call are the error path. `argv` must hold a first word and end in null.
int RunInHelper(std::string_view name, char** argv, std::ostream& err) {
    const std::string helper = HelperPath(name).string();
    std::vector<char*> words{const_cast<char*>(helper.c_str())};
    for (char** a = argv + 1; *a != nullptr; ++a)
        words.push_back(*a);
    words.push_back(nullptr);
    // Text still buffered in the stream would be lost with the process image.
    err.flush();
    ::execv(helper.c_str(), words.data());
    err << "tvx: cannot start " << helper << ": " << std::strerror(errno) << '\n';
    return 1;
}

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run.
const CommandEntry* FindCommand(std::string_view name) {
    for (const CommandEntry& c : kCommands) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

int RunTvx(Args args, char** argv, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        RunHelp({}, err, err);
        return 2;
    }
    const std::string_view first = args.front();
    if (first == "--help" || first == "-h")
        return RunHelp({}, out, err);
    if (first == "--version") {
        if (args.size() > 1) {
            err << "tvx --version: takes no arguments, not '" << args[1] << "' (see tvx --help)\n";
            return 2;
        }
        out << "tvx " << TVX_VERSION << '\n';
        return 0;
    }
    if (first == "help") {
        if (args.size() == 1)
            return RunHelp({}, out, err);
        if (args.size() > 2) {
            err << "tvx help: give one command (see tvx --help)\n";
            return 2;
        }
        const CommandEntry* command = FindCommand(args[1]);
        if (command == nullptr) {
            err << "tvx help: no command '" << args[1] << "' (see tvx --help)\n";
            return 2;
        }
        static char help_word[] = "--help";
        // For "tvx help render", argv[2] is "render", and the helper gets its own path, "render"
        // and "--help".
        std::array<char*, 4> words{argv[0], argv[2], help_word, nullptr};
        const std::array<std::string_view, 1> help{"--help"};
        return command->run != nullptr ? command->run(help, out, err)
                                       : RunInHelper(command->helper, words.data(), err);
    }
    const CommandEntry* command = FindCommand(first);
    if (command == nullptr) {
        err << "tvx: unknown command '" << first << "' (see tvx --help)\n";
        return 2;
    }
    if (command->run == nullptr)
        return RunInHelper(command->helper, argv, err);
    // A function in the table gets the words after its name, while a helper gets the name too.
    return command->run(args.subspan(1), out, err);
}

}  // namespace tvx
