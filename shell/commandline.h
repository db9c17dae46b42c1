#pragma once
// The command line of terravex. The program takes no arguments of its own (its maps are those
// of the working directory); --help and --version are answered before the window system
// starts, and a start where no display can be named is refused in one sentence, not left to
// the toolkit's abort.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What the environment says about the display to open the windows on.
namespace shell {

struct DisplayEnvironment {
    std::string display;          // DISPLAY: an X server
    std::string wayland_display;  // WAYLAND_DISPLAY: a Wayland compositor
    std::string qpa_platform;     // QT_QPA_PLATFORM: a window system chosen outright
    // The values of this process's environment.
    static DisplayEnvironment OfProcess();
    // True when one of them is set, so the window system has something to try.
    bool NamesADisplay() const;
};

// Answers the command line `words` (without the program's name): the exit status when the
// program ends here (help or version printed on `out`, status 0; a usage error on `err`,
// status 2; no display, one sentence on `err`, status 1), nothing when it is to start.
std::optional<int> AnswerCommandLine(std::span<const std::string_view> words,
                                     std::string_view version, const DisplayEnvironment& display,
                                     std::ostream& out, std::ostream& err);

}  // namespace shell
