#pragma once
// The signals that end, suspend or resize the notes. While a SignalCatcher lives they are held
// back everywhere except inside Wait, so the program notices them between its steps and can put
// the terminal back before it goes.

#include <csignal>

namespace insnotes {

class SignalCatcher {
public:
    // Catches interrupt, quit, terminate, hang-up, the stop key and window changes; ignores a
    // closed pipe so that a failed write is a return value instead of a silent death.
    SignalCatcher();
    // Puts back the handlers and the signal mask found at construction.
    ~SignalCatcher();
    SignalCatcher(const SignalCatcher&) = delete;
    SignalCatcher& operator=(const SignalCatcher&) = delete;

    enum class Wake { Readable, TimedOut, Signal, Failed };
    // Waits until the descriptor has input (or an end or error to report), the timeout in
    // milliseconds passes (-1: no timeout), or a caught signal arrives.
    Wake Wait(int fd, int timeoutMs);

    // The signal that asks the program to end (0 when none came), taking it.
    int TakeEnding();
    // True once after the stop key or a stop request, taking it.
    bool TakeSuspend();
    // True once after the window changed size, taking it.
    bool TakeResize();

    // Stops the process as the stop key would and returns when it is continued.
    void SuspendSelf();

private:
    sigset_t caught_;
    sigset_t originalMask_;
    struct sigaction originalActions_[7];
};

// Ends the process by the default action of the signal (so the parent sees which one), for use
// after the terminal has been put back.
[[noreturn]] void EndBySignal(int signal);

}  // namespace insnotes
