// The command line of terravex: help and version without a display, usage errors, and the one
// sentence when no display is named.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/commandline.h"

namespace {

using shell::AnswerCommandLine;
using shell::DisplayEnvironment;

// Runs AnswerCommandLine on string streams and checks its status and what it wrote to each stream;
// Ask gathers the three in one Answer. Status 0 is an answer given, 1 a missing display or a
// failed write, and 2 a usage error. An empty status means there was nothing to answer, so the
// start may go on.
struct Answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

Answer Ask(std::vector<std::string_view> words, const DisplayEnvironment& display) {
    std::ostringstream out;
    std::ostringstream err;
    // The version is an argument, so a fixed one lets the tests compare whole texts.
    const std::optional<int> status = AnswerCommandLine(words, "9.8", display, out, err);
    return {status, out.str(), err.str()};
}

// The strings are the X display, the Wayland display and the chosen platform, in that order; an
// empty one counts as not set.
const DisplayEnvironment kNoDisplay{};
const DisplayEnvironment kX{":0", "", ""};

TEST(CommandLine, HelpAndVersionAnswerWithOrWithoutADisplay) {
    struct Case {
        std::vector<std::string_view> words;
        std::string_view starts;
    };
    const Case cases[] = {
        {{"--help"}, "usage: terravex [--help | --version]\n\n"},
        {{"-h"}, "usage: terravex [--help | --version]\n\n"},
        {{"--version"}, "terravex 9.8\n"},
        // Help wins over the version, whichever comes first.
        {{"--version", "--help"}, "usage: terravex"},
        {{"--help", "--version"}, "usage: terravex"},
    };
    for (const Case& c : cases) {
        for (const DisplayEnvironment& display : {kNoDisplay, kX}) {
            const Answer answer = Ask(c.words, display);
            // An empty optional is unequal to 0, so a command line left unanswered fails here too.
            EXPECT_EQ(answer.status, 0) << c.words.front();
            EXPECT_TRUE(answer.out.starts_with(c.starts)) << answer.out;
            EXPECT_EQ(answer.err, "");
        }
    }
    EXPECT_NE(Ask({"--help"}, kX).out.find("  -h, --help     print this help and exit\n"),
              std::string::npos);
    EXPECT_EQ(Ask({"--version"}, kX).out, "terravex 9.8\n");
}

TEST(CommandLine, AnUnknownOptionOrAnArgumentIsAUsageError) {
    struct Case {
        std::vector<std::string_view> words;
        std::string_view says;
    };
    const Case cases[] = {
        {{"--bogus"}, "terravex: unknown option '--bogus'\n"},
        {{"-x"}, "terravex: unknown option '-x'\n"},
        // An unknown option is refused even beside --help.
        {{"--help", "--versio"}, "terravex: unknown option '--versio'\n"},
        {{"usc.ini"}, "terravex: takes no file or other argument ('usc.ini')"},
        {{"-"}, "terravex: unknown option '-'\n"},
    };
    for (const Case& c : cases) {
        const Answer answer = Ask(c.words, kX);
        // The last word names the case: beside --help it is the second word that is refused.
        EXPECT_EQ(answer.status, 2) << c.words.back();
        // The message's start and its closing usage line are checked apart, so the text between
        // them, as for 'usc.ini', stays free.
        EXPECT_TRUE(answer.err.starts_with(c.says)) << answer.err;
        EXPECT_TRUE(answer.err.ends_with("\nusage: terravex [--help | --version]\n")) << answer.err;
        EXPECT_EQ(answer.out, "");
    }
}

TEST(CommandLine, AStartNeedsADisplayNamed) {
    const Answer none = Ask({}, kNoDisplay);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err,
              "terravex: there is no display to open its window on (neither DISPLAY nor "
              "WAYLAND_DISPLAY is set); start it in a desktop session.\n");

    // Any one of them lets the window system try: an X server, a Wayland compositor, or a
    // platform chosen outright (the tests' offscreen one).
    for (const DisplayEnvironment& display :
         {DisplayEnvironment{":1", "", ""}, DisplayEnvironment{"", "wayland-0", ""},
          DisplayEnvironment{"", "", "offscreen"}}) {
        const Answer answer = Ask({}, display);
        EXPECT_EQ(answer.status, std::nullopt);
        EXPECT_EQ(answer.out + answer.err, "");
    }
}

TEST(CommandLine, HelpThatCannotBeWrittenFails) {
    std::ostringstream out;
    // With badbit set beforehand each write to the stream fails without an exception, so the
    // failure can be noticed only from the stream's state.
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    const std::vector<std::string_view> words{"--help"};
    // Called directly because Ask makes its own working streams.
    EXPECT_EQ(AnswerCommandLine(words, "1", kX, out, err), 1);
    EXPECT_EQ(err.str(), "terravex: cannot write to standard output\n");
}

}  // namespace
