#include "notes/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "notes/ansi.h"

namespace insnotes {

namespace {

// How long the rest of a key sent as several bytes may take to follow its first byte.
constexpr int kKeyPauseMs = 50;

}  // namespace

std::optional<std::string> TerminalSizeProblem(int fd) {
    struct winsize size {};
    if (!isatty(fd) || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return std::nullopt;
    }
    if (size.ws_col >= kColumns && size.ws_row >= kLines) {
        return std::nullopt;
    }
    return "insnotes needs a terminal of at least " + std::to_string(kColumns) + " columns and " +
           std::to_string(kLines) + " lines;\nthis one has " + std::to_string(size.ws_col) +
           " columns and " + std::to_string(size.ws_row) + " lines.\n";
}

TerminalConsole::TerminalConsole(int inputFd, int outputFd)
    : input_(inputFd),
      output_(outputFd),
      inputIsTerminal_(isatty(inputFd) != 0),
      keys_(/*bytesAreKeys=*/!inputIsTerminal_) {}

TerminalConsole::~TerminalConsole() {
    Restore();
    signals_.reset();
}

bool TerminalConsole::Start() {
    if (!signals_) {
        signals_.emplace();
    }
    if (!TakeKeyboard()) {
        return false;
    }
    started_ = true;
    // A failed write shows up when the first page cannot be shown.
    WriteAll(kEnterSequence);
    return true;
}

bool TerminalConsole::TakeKeyboard() {
    if (!inputIsTerminal_) {
        return true;
    }
    termios settings{};
    if (tcgetattr(input_, &settings) != 0) {
        return false;
    }
    savedKeyboard_ = settings;
    // Keys one at a time, unechoed, as typed; the interrupt and stop keys still raise signals.
    settings.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | IEXTEN));
    settings.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return tcsetattr(input_, TCSANOW, &settings) == 0;
}

void TerminalConsole::Restore() {
    if (started_) {
        WriteAll(kLeaveSequence);
        started_ = false;
    }
    if (savedKeyboard_) {
        tcsetattr(input_, TCSANOW, &*savedKeyboard_);
        savedKeyboard_.reset();
    }
}

bool TerminalConsole::Show(const Screen& screen) {
    return WriteAll(EncodeScreen(screen));
}

bool TerminalConsole::WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(output_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool TerminalConsole::ReadInput() {
    std::array<unsigned char, 256> buffer{};
    for (;;) {
        const ssize_t count = read(input_, buffer.data(), buffer.size());
        if (count > 0) {
            keys_.Append(std::span(buffer).first(static_cast<std::size_t>(count)));
            return true;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && errno == EAGAIN) {
            return true;
        }
        // The end of the input, or a terminal that hung up.
        return false;
    }
}

void TerminalConsole::Suspend(const Screen& screen) {
    Restore();
    signals_->SuspendSelf();
    if (TakeKeyboard()) {
        started_ = true;
        ShowAgain(screen);
    }
}

void TerminalConsole::ShowAgain(const Screen& screen) {
    WriteAll(kEnterSequence);
    if (const auto problem = TerminalSizeProblem(output_)) {
        // Drawn now the page would be torn; say why instead, until the terminal grows again.
        tooSmall_ = true;
        WriteAll("\x1b[H");
        WriteAll(*problem);
        return;
    }
    tooSmall_ = false;
    Show(screen);
}

KeyWait TerminalConsole::WaitForKey(const Screen& screen) {
    if (!signals_) {
        return KeyWait::InputEnded;
    }
    for (;;) {
        // A key pressed while the page cannot be seen does not turn it; it repeats the reason.
        if (keys_.TakeKey(/*inputPaused=*/false)) {
            if (!tooSmall_) {
                return KeyWait::Key;
            }
            ShowAgain(screen);
            continue;
        }
        if (const int signal = signals_->TakeEnding(); signal != 0) {
            stopSignal_ = signal;
            return KeyWait::Stopped;
        }
        if (signals_->TakeSuspend()) {
            Suspend(screen);
            continue;
        }
        if (signals_->TakeResize()) {
            ShowAgain(screen);
            continue;
        }
        switch (signals_->Wait(input_, keys_.Empty() ? -1 : kKeyPauseMs)) {
            case SignalCatcher::Wake::Readable:
                if (!ReadInput()) {
                    return keys_.TakeKey(/*inputPaused=*/true) && !tooSmall_ ? KeyWait::Key
                                                                             : KeyWait::InputEnded;
                }
                break;
            case SignalCatcher::Wake::TimedOut:
                if (keys_.TakeKey(/*inputPaused=*/true) && !tooSmall_) {
                    return KeyWait::Key;
                }
                break;
            case SignalCatcher::Wake::Signal:
                break;
            case SignalCatcher::Wake::Failed:
                return KeyWait::InputEnded;
        }
    }
}

}  // namespace insnotes
