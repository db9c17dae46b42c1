/*
 * Decides, before any window exists, whether the program ends with an exit status or goes on to
 * start. The words are checked first, then a request for help or the version is answered, and only
 * then is the display looked at, so help works without a desktop. The streams and the display
 * settings come in as parameters, so AnswerCommandLine does not read the environment itself.
 */
#include "shell/commandline.h"

#include <cstdlib>
#include <ostream>

namespace shell {
namespace {

constexpr std::string_view kUsage = "usage: terravex [--help | --version]\n";

constexpr std::string_view kHelp =
    "\n"
    "Terravex views, queries, edits and prints the maps of the working directory, the\n"
    "maps that its catalogue guide.ini lists. Started outside a folder of maps, an\n"
    "installed Terravex opens its sample maps in a copy of your own in\n"
    "$XDG_DATA_HOME/terravex (~/.local/share/terravex).\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "The settings are kept in $TERRAVEX_WININI when it is set, otherwise in\n"
    "$XDG_CONFIG_HOME/terravex/win.ini. The Help menu opens the guide; see also\n"
    "terravex(1).\n";

enum class Request { Run, Help, Version };

// An unset variable and one set to nothing both become the empty string, so NamesADisplay treats
// them alike.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

int UsageError(std::ostream& err, std::string_view problem) {
    err << "terravex: " << problem << '\n' << kUsage;
    return 2;
}

}  // namespace

DisplayEnvironment DisplayEnvironment::OfProcess() {
    return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("QT_QPA_PLATFORM")};
}

bool DisplayEnvironment::NamesADisplay() const {
    return !display.empty() || !wayland_display.empty() || !qpa_platform.empty();
}

std::optional<int> AnswerCommandLine(std::span<const std::string_view> words,
                                     std::string_view version, const DisplayEnvironment& display,
                                     std::ostream& out, std::ostream& err) {
    Request request = Request::Run;
    // The whole line is checked before help or version is printed: "--help map" gives a usage
    // error with status 2 and no help. Help outranks Version in either order, so "--version -h"
    // and "-h --version" both print the help.
    for (const std::string_view word : words) {
        if (word == "--help" || word == "-h") {
            request = Request::Help;
        } else if (word == "--version") {
            if (request != Request::Help)
                request = Request::Version;
        } else if (word.starts_with('-')) {
            return UsageError(err, "unknown option '" + std::string(word) + "'");
        } else {
            return UsageError(err, "takes no file or other argument ('" + std::string(word) +
                                       "'): the maps are those of the working directory");
        }
    }
    if (request != Request::Run) {
        if (request == Request::Help)
            out << kUsage << kHelp;
        else
            out << "terravex " << version << '\n';
        // Output may still sit in a buffer here, so a failed write, on a full disk for example,
        // can show only at the flush; without this test it would return 0.
        if (!out.flush()) {
            err << "terravex: cannot write to standard output\n";
            return 1;
        }
        return 0;
    }
    if (!display.NamesADisplay()) {
        err << "terravex: there is no display to open its window on (neither DISPLAY nor "
               "WAYLAND_DISPLAY is set); start it in a desktop session.\n";
        return 1;
    }
    return std::nullopt;
}

}  // namespace shell
