/*
 * Runs the notes as one loop of drawing, showing and waiting; a failed show, the end of input or a
 * stop returns at once and leaves that page in the screen.
 */
#include "notes/pager.h"

#include "notes/pages.h"

namespace insnotes {

PagerResult RunPager(Console& console, Screen& screen) {
    for (const Page& page : Pages()) {
        DrawPage(screen, page);
        if (!console.Show(screen)) {
            return PagerResult::OutputFailed;
        }
        switch (console.WaitForKey(screen)) {
            case KeyWait::Key:
                break;
            case KeyWait::InputEnded:
                return PagerResult::InputEnded;
            case KeyWait::Stopped:
                return PagerResult::Stopped;
        }
    }
    return PagerResult::AllPagesShown;
}

}  // namespace insnotes
