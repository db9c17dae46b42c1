/*
 * Turns asynchronous signals into flags that the program collects when it is ready. The
 * constructor blocks the signals and installs the handlers, Wait lets them in for the length of
 * one ppoll, and the Take methods then read and clear what was recorded. The flags are shared by
 * the whole process and reset by the constructor, so only one SignalCatcher should live at a time.
 */
#include "notes/signals.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace insnotes {

namespace {

// The handler only records what came; the program acts on it between its steps.
volatile std::sig_atomic_t endingSignal = 0;
volatile std::sig_atomic_t suspendRequested = 0;
volatile std::sig_atomic_t resizeRequested = 0;

// The position of a signal here is also its index in originalActions_, which has room for exactly
// these seven; a longer list needs a larger array.
constexpr int kHandled[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH, SIGPIPE};

void RecordSignal(int signal) {
    switch (signal) {
        case SIGTSTP:
            suspendRequested = 1;
            break;
        case SIGWINCH:
            resizeRequested = 1;
            break;
        default:
            endingSignal = signal;
            break;
    }
}

struct sigaction ActionFor(int signal) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a wait in progress returns at once
    action.sa_handler = signal == SIGPIPE ? SIG_IGN : RecordSignal;
    return action;
}

void InstallHandler(int signal) {
    const struct sigaction action = ActionFor(signal);
    sigaction(signal, &action, nullptr);
}

}  // namespace

SignalCatcher::SignalCatcher() {
    endingSignal = 0;
    suspendRequested = 0;
    resizeRequested = 0;
    sigemptyset(&caught_);
    for (int signal : kHandled) {
        if (signal != SIGPIPE) {
            sigaddset(&caught_, signal);
        }
    }
    // Blocking comes before the handlers go in, so a signal arriving meanwhile stays pending until
    // the first Wait.
    sigprocmask(SIG_BLOCK, &caught_, &originalMask_);
    int index = 0;
    for (int signal : kHandled) {
        const struct sigaction action = ActionFor(signal);
        sigaction(signal, &action, &originalActions_[index++]);
    }
}

SignalCatcher::~SignalCatcher() {
    int index = 0;
    for (int signal : kHandled) {
        sigaction(signal, &originalActions_[index++], nullptr);
    }
    // The mask comes last, so a signal still pending is delivered to the restored action and not
    // to RecordSignal.
    sigprocmask(SIG_SETMASK, &originalMask_, nullptr);
}

SignalCatcher::Wake SignalCatcher::Wait(int fd, int timeoutMs) {
    struct pollfd request {};
    request.fd = fd;
    request.events = POLLIN;
    struct timespec timeout {};
    timeout.tv_sec = timeoutMs / 1000;
    // A timeout of 1500 ms becomes 1 s and 500000000 ns.
    timeout.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000000L;
    sigset_t duringWait = originalMask_;
    for (int signal : kHandled) {
        sigdelset(&duringWait, signal);
    }
    // ppoll swaps the mask and starts waiting in one step, so a signal that came just before still
    // interrupts the wait.
    const int ready = ppoll(&request, 1, timeoutMs < 0 ? nullptr : &timeout, &duringWait);
    if (ready < 0) {
        return errno == EINTR ? Wake::Signal : Wake::Failed;
    }
    if (ready == 0) {
        return Wake::TimedOut;
    }
    if ((request.revents & POLLNVAL) != 0) {
        return Wake::Failed;
    }
    // A hang-up or error also lands here, leaving it to the caller's read to find out.
    return Wake::Readable;
}

// Outside Wait the signals are blocked, so none can slip in between the read and the reset.
int SignalCatcher::TakeEnding() {
    const int signal = endingSignal;
    endingSignal = 0;
    return signal;
}

bool SignalCatcher::TakeSuspend() {
    const bool requested = suspendRequested != 0;
    suspendRequested = 0;
    return requested;
}

bool SignalCatcher::TakeResize() {
    const bool requested = resizeRequested != 0;
    resizeRequested = 0;
    return requested;
}

void SignalCatcher::SuspendSelf() {
    struct sigaction standard {};
    sigemptyset(&standard.sa_mask);
    standard.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &standard, nullptr);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    // While blocked, the raised signal would only stay pending and the process would run on.
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Continued: hold the stop key back again and catch it as before.
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    InstallHandler(SIGTSTP);
}

void EndBySignal(int signal) {
    struct sigaction standard {};
    sigemptyset(&standard.sa_mask);
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // Reached only if the default action did not end the process; SIGINT, number 2, gives status
    // 130.
    _exit(128 + signal);
}

}  // namespace insnotes
