#pragma once
// The one message queue of the program and the loops that empty it. Sent messages call the
// procedure at once; posted messages and input wait in the queue in order; a WM_PAINT is made
// only when nothing waits, for a shown window with an invalid area. One thread, no timers.

#include <functional>

#include "platform/forward.h"
#include "platform/message.h"

namespace platform {

// Calls the window's procedure at once and returns its result (0 when there is no window).
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Appends a message to the queue; false when `hwnd` names no window (0 is allowed and reaches
// no procedure).
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Appends the quit request with the exit code.
void PostQuitMessage(int exit_code);

// Takes the next message, waiting for input when there is none. False when it is WM_QUIT
// (its exit code in wParam).
bool GetMessage(MSG& msg);
// Takes the next message if there is one (a WM_PAINT stays until its window is valid).
bool PeekMessage(MSG& msg);
// For a WM_KEYDOWN that types a character: places WM_CHAR next in the queue.
bool TranslateMessage(const MSG& msg);
// Hands the message to its window's procedure.
LRESULT DispatchMessage(const MSG& msg);

// Offered every message the program's loop takes before it is translated and dispatched (the
// modeless dialog's keyboard handling); returns true when it took the message.
using MessageFilter = std::function<bool(const MSG&)>;
// Installs the filter of the program's loop (RunMessageLoop and the test pump); empty removes.
void SetMessageFilter(MessageFilter filter);

// The program's loop: take, offer to the filter, translate, dispatch, until WM_QUIT; returns
// its exit code.
int RunMessageLoop();

// A nested loop for modal work over the same queue: runs until `done` is true. The quit
// request ends it too and is put back for the outer loop. When nothing is left to do and no
// input can come (the offscreen platform without a test's idle handler), it is abandoned.
enum class ModalEnd { Done, Quit, Abandoned };
ModalEnd RunModalLoop(const std::function<bool()>& done);

}  // namespace platform
