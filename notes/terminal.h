#pragma once
// The notes on a real terminal: the keyboard read one key at a time without echo, the screen
// shown with ANSI colours, and the terminal always put back as it was found (echo, line mode,
// cursor, colours), also when the user interrupts the notes or the terminal goes away.

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "notes/keys.h"
#include "notes/pager.h"
#include "notes/signals.h"

namespace insnotes {

// Why the terminal on the descriptor cannot show the notes (smaller than 80 x 25), or nothing
// when it can, when its size is unknown, or when the descriptor is no terminal at all.
std::optional<std::string> TerminalSizeProblem(int fd);

class TerminalConsole final : public Console {
public:
    TerminalConsole(int inputFd, int outputFd);
    // Puts the terminal back.
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    // Catches the signals, turns off echo and line input on a keyboard terminal and prepares the
    // screen; false when the keyboard terminal cannot be set up.
    bool Start();
    bool Show(const Screen& screen) override;
    KeyWait WaitForKey(const Screen& screen) override;
    // The signal that stopped the notes, after WaitForKey answered Stopped.
    int StopSignal() const { return stopSignal_; }

private:
    bool TakeKeyboard();
    // Leaves the screen as it stands and restores the keyboard; safe to call more than once.
    void Restore();
    void Suspend(const Screen& screen);
    // Shows the screen again from a cleared terminal, or why it cannot while it is too small.
    void ShowAgain(const Screen& screen);
    bool WriteAll(std::string_view bytes);
    // Reads what is waiting; false when the input ended or failed.
    bool ReadInput();

    int input_;
    int output_;
    bool inputIsTerminal_;
    bool started_ = false;
    bool tooSmall_ = false;
    std::optional<termios> savedKeyboard_;
    std::optional<SignalCatcher> signals_;
    KeyQueue keys_;
    int stopSignal_ = 0;
};

}  // namespace insnotes
