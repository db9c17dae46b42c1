// The Print Map dialog and the abort procedure that keeps messages flowing during a job.
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "printing/print.h"
#include "printing/printstate.h"

using namespace platform;

namespace printing {

namespace {

void AbortJob() {
    PrintJobState& state = JobState();
    state.aborted = true;
    if (state.owner)
        EnableWindow(state.owner, true);
    if (state.dialog)
        DestroyWindow(state.dialog);
    state.dialog = 0;
}

}  // namespace

LRESULT PRINTDLGPROC(HWND, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_COMMAND:
            AbortJob();
            return 1;
        default:
            return 0;
    }
}

bool ABORTPROC() {
    // Takes what waits before the next band, but never more than this many messages: one that
    // posts itself again, or a window that never becomes valid, cannot hold the job.
    constexpr int kMostMessagesPerBand = 4096;
    MSG msg;
    for (int taken = 0; taken < kMostMessagesPerBand && !JobState().aborted && PeekMessage(msg);
         ++taken) {
        if (msg.message == WM_QUIT) {
            // The program is ending (a fatal error, the main window closed): the job stops
            // and the request waits for the program's loop.
            AbortJob();
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        const HWND dialog = JobState().dialog;
        if (dialog && IsDialogMessage(dialog, msg))
            continue;
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return !JobState().aborted;
}

}  // namespace printing
