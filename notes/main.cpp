// insnotes: pages through the installation notes of Terravex on the terminal, four pages, a key
// after each. It takes no arguments, reads no files and leaves the last page on the screen.

#include <unistd.h>

#include <cstdio>

#include "notes/pager.h"
#include "notes/screen.h"
#include "notes/signals.h"
#include "notes/terminal.h"

int main() {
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
