#pragma once
// The notes' main sequence: each page in turn, a key after each, over any console that can show
// the screen and wait for a key.

#include "notes/screen.h"

namespace insnotes {

enum class KeyWait {
    Key,         // a key was pressed
    InputEnded,  // no key will ever come: the input reached its end or the terminal went away
    Stopped,     // the user stopped the program (a signal); the console knows which
};

class Console {
public:
    virtual ~Console() = default;
    // Shows the whole screen; false when the output is gone.
    virtual bool Show(const Screen& screen) = 0;
    // Waits for one key press. The screen is passed so that the console can show it again
    // (after the terminal was resized or the program resumed from a suspension).
    virtual KeyWait WaitForKey(const Screen& screen) = 0;
};

enum class PagerResult {
    AllPagesShown,
    InputEnded,    // the keyboard went away before the last key
    OutputFailed,  // a page could not be shown
    Stopped,
};

// Draws each page into the screen, shows it and waits for a key. The screen starts in the
// terminal's own colours; afterwards it holds the last page shown.
PagerResult RunPager(Console& console, Screen& screen);

}  // namespace insnotes
