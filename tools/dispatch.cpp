#include "tools/dispatch.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tvx {

namespace {

// Every command, in the order `tvx --help` lists them.
constexpr std::array kCommands{
    CommandEntry{"dump", RunDump},     CommandEntry{"check", RunCheck},
    CommandEntry{"import", nullptr},   CommandEntry{"index", nullptr},
    CommandEntry{"export", nullptr},   CommandEntry{"render", RunRender},
    CommandEntry{"shrink", RunShrink},
};

// The helper of the running program (/proc/self/exe names it whatever the caller typed): in
// the installed helper folder (bin/../libexec/terravex), else beside it, as in the build tree.
// The installed place comes first, so a helper left in bin by an older installation is not
// started in place of the current one.
std::filesystem::path GisHelperPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path folder = ec ? std::filesystem::path() : self.parent_path();
    const std::filesystem::path installed = folder / TVX_HELPER_DIR_FROM_BIN / kGisHelper;
    if (std::filesystem::is_regular_file(installed, ec))
        return installed.lexically_normal();
    return folder / kGisHelper;
}

int RunInHelper(char** argv, std::ostream& err) {
    const std::string helper = GisHelperPath().string();
    std::vector<char*> words{const_cast<char*>(helper.c_str())};
    for (char** a = argv + 1; *a != nullptr; ++a)
        words.push_back(*a);
    words.push_back(nullptr);
    err.flush();
    ::execv(helper.c_str(), words.data());
    err << "tvx: cannot start " << helper << ": " << std::strerror(errno) << '\n';
    return 1;
}

}  // namespace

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
        std::array<char*, 4> words{argv[0], argv[2], help_word, nullptr};
        const std::array<std::string_view, 1> help{"--help"};
        return command->run != nullptr ? command->run(help, out, err)
                                       : RunInHelper(words.data(), err);
    }
    const CommandEntry* command = FindCommand(first);
    if (command == nullptr) {
        err << "tvx: unknown command '" << first << "' (see tvx --help)\n";
        return 2;
    }
    if (command->run == nullptr)
        return RunInHelper(argv, err);
    return command->run(args.subspan(1), out, err);
}

}  // namespace tvx
