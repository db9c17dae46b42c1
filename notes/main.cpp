// insnotes: pages through the installation notes of Terravex on the terminal, four pages, a key
// after each. It takes no arguments, reads no files and leaves the last page on the screen.
// When its output is no terminal (a file, a pipe), it writes the notes there as plain text
// instead, with no escape codes and without waiting for keys.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "notes/pager.h"
#include "notes/plaintext.h"
#include "notes/screen.h"
#include "notes/signals.h"
#include "notes/terminal.h"

namespace {

int WritePlainNotes() {
    const std::string notes = insnotes::PlainNotes();
    if (std::fwrite(notes.data(), 1, notes.size(), stdout) != notes.size() ||
        std::fflush(stdout) != 0) {
        const std::string message =
            std::string("insnotes cannot write the notes: ") + std::strerror(errno) + "\n";
        std::fputs(message.c_str(), stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int main() {
    if (!isatty(STDOUT_FILENO)) {
        return WritePlainNotes();
    }
    if (const auto problem = insnotes::TerminalSizeProblem(STDOUT_FILENO)) {
        std::fputs(problem->c_str(), stderr);
        return 1;
    }
    insnotes::PagerResult result = insnotes::PagerResult::AllPagesShown;
    int stopSignal = 0;
    {
        insnotes::TerminalConsole console(STDIN_FILENO, STDOUT_FILENO);
        if (!console.Start()) {
            std::fputs("insnotes cannot set up the terminal's keyboard.\n", stderr);
            return 1;
        }
        insnotes::Screen screen;
        result = insnotes::RunPager(console, screen);
        stopSignal = console.StopSignal();
    }
    if (result == insnotes::PagerResult::Stopped && stopSignal != 0) {
        insnotes::EndBySignal(stopSignal);
    }
    return result == insnotes::PagerResult::OutputFailed ? 1 : 0;
}
