// Runs the real insnotes on a pseudo-terminal (and on plain pipes) and reads back what it shows.
// Every wait is bounded, so a program that hangs fails the test instead of stalling it.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "notes/pages.h"
#include "test_util.h"
#include "vt_decoder.h"

namespace insnotes {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::VtDecoder;

constexpr auto kPatience = 20s;

// The program under test with its output fed to a decoder. Started on a pseudo-terminal of
// the given size, or, given the bytes of its input, with a plain pipe for its input and an
// 80 x 25 pseudo-terminal for its output (an output that is no terminal gets the plain notes,
// tests/notes/plaintext_test.cpp).
class ProgramRun {
public:
    ProgramRun(unsigned short columns, unsigned short lines) {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = lines;
        int slave = -1;
        if (openpty(&input_, &slave, nullptr, nullptr, &size) != 0) {
            return;
        }
        slave_ = slave;
        tcgetattr(slave_, &startSettings_);
        output_ = input_;
        pid_ = fork();
        if (pid_ == 0) {
            close(input_);
            login_tty(slave);
            execl(INSNOTES_PROGRAM, "insnotes", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    explicit ProgramRun(std::string_view input) {
        int in[2];
        winsize size{};
        size.ws_col = kColumns;
        size.ws_row = kLines;
        if (pipe(in) != 0 || openpty(&output_, &slave_, nullptr, nullptr, &size) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(slave_, STDOUT_FILENO);
            close(in[0]);
            close(in[1]);
            close(output_);
            close(slave_);
            execl(INSNOTES_PROGRAM, "insnotes", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        input_ = in[1];
        Send(input);
        close(input_);
        input_ = -1;
    }

    ~ProgramRun() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {input_, output_ == input_ ? -1 : output_, slave_}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    bool Started() const { return pid_ > 0 && output_ >= 0; }

    void Send(std::string_view bytes) {
        ASSERT_EQ(write(input_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads the output until the decoded screen satisfies the condition; false on timeout.
    bool ShowsUntil(const std::function<bool(const VtDecoder&)>& condition) {
        const auto deadline = Clock::now() + kPatience;
        while (!condition(screen_)) {
            if (Clock::now() > deadline || !ReadSome(100)) {
                if (Clock::now() > deadline) {
                    return false;
                }
            }
        }
        return true;
    }

    // Reads the output until it holds the text `count` times; false on timeout.
    bool WritesUntil(std::string_view text, int count) {
        return ShowsUntil([&](const VtDecoder&) {
            int found = 0;
            for (auto at = output_text_.find(text); at != std::string::npos;
                 at = output_text_.find(text, at + 1)) {
                ++found;
            }
            return found >= count;
        });
    }

    // Waits for the program to end and reads all it wrote; its wait status, or none on timeout.
    std::optional<int> Finish() {
        const auto deadline = Clock::now() + kPatience;
        while (!status_ && Clock::now() < deadline) {
            ReadSome(20);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
            }
        }
        while (status_ && ReadSome(50)) {
        }
        return status_;
    }

    void Signal(int signal) const { kill(pid_, signal); }

    // Gives the terminal a new size, as when its window is resized.
    void Resize(unsigned short columns, unsigned short lines) const {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = lines;
        ioctl(input_, TIOCSWINSZ, &size);
    }

    // Closes the terminal's other end, as when the terminal window is closed.
    void HangUp() {
        close(input_);
        input_ = -1;
        output_ = -1;
    }

    const VtDecoder& Screen() const { return screen_; }
    const std::string& Output() const { return output_text_; }
    termios StartSettings() const { return startSettings_; }
    termios Settings() const {
        termios settings{};
        tcgetattr(slave_, &settings);
        return settings;
    }

private:
    // Reads what is there within the time; false when nothing came.
    bool ReadSome(int timeoutMs) {
        if (output_ < 0) {
            return false;
        }
        pollfd request{output_, POLLIN, 0};
        if (poll(&request, 1, timeoutMs) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t count = read(output_, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        const std::string_view bytes(buffer, static_cast<std::size_t>(count));
        output_text_ += bytes;
        screen_.Feed(bytes);
        return true;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int slave_ = -1;
    termios startSettings_{};
    std::optional<int> status_;
    VtDecoder screen_;
    std::string output_text_;
};

// A condition: the nth whole screen has been shown.
std::function<bool(const VtDecoder&)> ScreensShown(int count) {
    return [count](const VtDecoder& screen) { return screen.BottomRightWrites() >= count; };
}

void ExpectShowsPages(const VtDecoder& terminal, int pages) {
    const Screen expected = testing::ScreenAfterPages(pages);
    EXPECT_TRUE(terminal.NotUnderstood().empty());
    EXPECT_EQ(terminal.Scrolls(), 0);
    for (int line = 1; line <= kLines; ++line) {
        for (int column = 1; column <= kColumns; ++column) {
            ASSERT_EQ(terminal.At(line, column), expected.At(line, column))
                << "after page " << pages << " line " << line << " column " << column;
        }
    }
}

void ExpectSaneTerminal(const ProgramRun& run) {
    const termios before = run.StartSettings();
    const termios after = run.Settings();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_TRUE((after.c_lflag & ECHO) != 0 && (after.c_lflag & ICANON) != 0);
    EXPECT_TRUE(run.Screen().CursorVisible());
    EXPECT_TRUE(run.Screen().AutoWrap());
    EXPECT_EQ(run.Screen().Pen(), Colours::TerminalOwn());
}

TEST(ProgramTest, PagesThroughOnATerminalWithAnyKeyAndLeavesTheLastPage) {
    ProgramRun run(80, 25);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ShowsUntil(ScreensShown(1)));
    ExpectShowsPages(run.Screen(), 1);
    EXPECT_FALSE(run.Screen().CursorVisible());

    const std::string_view keys[] = {"\n", "q", " "};
    for (int page = 2; page <= 4; ++page) {
        run.Send(keys[page - 2]);
        ASSERT_TRUE(run.ShowsUntil(ScreensShown(page))) << "page " << page;
    }
    ExpectShowsPages(run.Screen(), 4);

    run.Send("x");
    const auto status = run.Finish();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    // Nothing was cleared or drawn again: page 4 stands, the cursor waits on line 25.
    EXPECT_EQ(run.Screen().BottomRightWrites(), 4);
    ExpectShowsPages(run.Screen(), 4);
    EXPECT_EQ(run.Screen().CursorLine(), kLines);
    EXPECT_EQ(run.Screen().CursorColumn(), 1);
    ExpectSaneTerminal(run);
}

TEST(ProgramTest, AnArrowKeyIsOneKeyOnATerminal) {
    ProgramRun run(100, 40);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ShowsUntil(ScreensShown(1)));
    run.Send("\x1b[A");
    ASSERT_TRUE(run.ShowsUntil(ScreensShown(2)));
    run.Send("\x1b[B");
    ASSERT_TRUE(run.ShowsUntil(ScreensShown(3)));
    ExpectShowsPages(run.Screen(), 3);
    run.Send("ab");
    const auto status = run.Finish();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_EQ(run.Screen().BottomRightWrites(), 4);
}

TEST(ProgramTest, InterruptingPutsTheTerminalBack) {
    struct Case {
        const char* how;
        int signal;
    };
    for (const Case& c : {Case{"\x03", SIGINT}, Case{nullptr, SIGTERM}}) {
        ProgramRun run(80, 25);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.ShowsUntil(ScreensShown(1)));
        run.Send(" ");
        ASSERT_TRUE(run.ShowsUntil(ScreensShown(2)));
        if (c.how != nullptr) {
            run.Send(c.how);
        } else {
            run.Signal(c.signal);
        }
        const auto status = run.Finish();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFSIGNALED(*status));
        EXPECT_EQ(WTERMSIG(*status), c.signal);
        EXPECT_EQ(run.Screen().BottomRightWrites(), 2);
        ExpectSaneTerminal(run);
    }
}

TEST(ProgramTest, ShowsThePageAgainWhenTheTerminalIsResized) {
    ProgramRun run(80, 25);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ShowsUntil(ScreensShown(1)));
    run.Resize(100, 30);
    ASSERT_TRUE(run.ShowsUntil(ScreensShown(2)));
    ExpectShowsPages(run.Screen(), 1);
    // The resize was no key: one key still leads to page 2, not further.
    run.Send(" ");
    ASSERT_TRUE(run.ShowsUntil(ScreensShown(3)));
    ExpectShowsPages(run.Screen(), 2);
}

TEST(ProgramTest, SaysWhyWhileTheTerminalIsTooSmallAndIgnoresKeysMeanwhile) {
    ProgramRun run(80, 25);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ShowsUntil(ScreensShown(1)));
    run.Resize(60, 20);
    ASSERT_TRUE(run.ShowsUntil([](const VtDecoder& screen) {
        return screen.LineText(1).starts_with("insnotes needs a terminal of at least 80 columns");
    }));
    run.Send("a");
    ASSERT_TRUE(run.WritesUntil("this one has 60 columns and 20 lines", 2));
    EXPECT_EQ(run.Screen().BottomRightWrites(), 1);
    run.Resize(80, 25);
    ASSERT_TRUE(run.ShowsUntil(ScreensShown(2)));
    ExpectShowsPages(run.Screen(), 1);
    run.Send("b");
    ASSERT_TRUE(run.ShowsUntil(ScreensShown(3)));
    ExpectShowsPages(run.Screen(), 2);
}

TEST(ProgramTest, EndsWhenTheTerminalCloses) {
    ProgramRun run(80, 25);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ShowsUntil(ScreensShown(1)));
    run.HangUp();
    // The terminal is gone, so there is nothing left to put back: the program must just end
    // instead of waiting for a key that cannot come. Whichever it notices first ends it: the
    // hang-up signal, or the end of its input.
    const auto status = run.Finish();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE((WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) ||
                (WIFEXITED(*status) && WEXITSTATUS(*status) == 0))
        << "wait status " << *status;
}

TEST(ProgramTest, RefusesATerminalSmallerThanTheNotes) {
    struct Size {
        unsigned short columns, lines;
    };
    for (const Size size : {Size{79, 25}, Size{80, 24}, Size{40, 12}}) {
        ProgramRun run(size.columns, size.lines);
        ASSERT_TRUE(run.Started());
        const auto status = run.Finish();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
        EXPECT_NE(run.Output().find("at least 80 columns and 25 lines"), std::string::npos)
            << run.Output();
        EXPECT_EQ(run.Output().find('\x1b'), std::string::npos);
        ExpectSaneTerminal(run);
    }
}

TEST(ProgramTest, InputThatIsNoTerminalCountsEachByteAsAKey) {
    struct Case {
        std::string_view input;
        int screens;
    };
    const Case cases[] = {{"\x1b[A", 4}, {"abcdefg", 4}, {"\n", 2}, {"", 1}};
    for (const Case& c : cases) {
        ProgramRun run(c.input);
        ASSERT_TRUE(run.Started());
        const auto status = run.Finish();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        EXPECT_EQ(run.Screen().BottomRightWrites(), c.screens) << c.input.size() << " bytes";
        ExpectShowsPages(run.Screen(), c.screens);
        EXPECT_TRUE(run.Screen().CursorVisible());
    }
}

}  // namespace
}  // namespace insnotes
