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
    MSG msg;
    while (!JobState().aborted && PeekMessage(msg)) {
        const HWND dialog = JobState().dialog;
        if (dialog && IsDialogMessage(dialog, msg))
            continue;
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return !JobState().aborted;
}

}  // namespace printing
