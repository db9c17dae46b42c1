/*
 * Keeps one deque of messages and one filter in a function-local static that the functions here
 * share. A take first lets platform events in, then pops the front of the deque, and makes up a
 * paint message from the window table when the deque is empty. The program's loop and the modal
 * loop both take, translate and dispatch, but the modal loop does not consult the filter. A quit
 * request is an ordinary entry at the back, so messages posted before it come out first.
 */
#include "platform/queue.h"

#include <QCoreApplication>
#include <deque>
#include <optional>

#include "platform/application.h"
#include "platform/base/testhooks.h"
#include "platform/windowtable.h"

namespace platform {
namespace {

struct QueueState {
    std::deque<MSG> messages;
    MessageFilter filter;
};

QueueState& TheQueue() {
    static QueueState state;
    return state;
}

bool IsMouseMessage(UINT message) {
    return message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK;
}

// The first shown window (in creation order, so parents before their children) that has an
// invalid area.
HWND WindowNeedingPaint() {
    for (HWND hwnd : detail::AllWindows()) {
        const detail::WindowEntry* e = detail::FindWindow(hwnd);
        if (e && !e->destroying && !e->invalid.IsEmpty() && IsWindowVisible(hwnd))
            return hwnd;
    }
    return 0;
}

}  // namespace

namespace detail {

void DropMessagesFor(HWND hwnd) {
    // Messages posted with window 0, the quit request among them, survive the removal of a real
    // window's messages.
    std::erase_if(TheQueue().messages, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

void ClearQueue() {
    TheQueue().messages.clear();
    TheQueue().filter = nullptr;
}

const MessageFilter& CurrentMessageFilter() {
    return TheQueue().filter;
}

bool WaitInModalLoop() {
    if (TestHooks* hooks = Hooks()) {
        // An empty optional means the hook leaves the decision to the normal path below; a value
        // ends the wait at once with that answer.
        if (const std::optional<bool> go_on = hooks->IdleInModalLoop())
            return *go_on;
    }
    // Without an application no input can ever come; offscreen no user can give any.
    if (!QCoreApplication::instance() || IsOffscreen())
        return false;
    ProcessPlatformEvents(true);
    return true;
}

}  // namespace detail

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const detail::WindowEntry* e = detail::FindWindow(hwnd);
    if (!e)
        return 0;
    // The procedure is copied out first, so the table entry is not needed once the call runs, even
    // if the call destroys the window.
    const WNDPROC procedure = e->window_class.procedure;
    return procedure(hwnd, message, wParam, lParam);
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != 0 && !detail::FindWindow(hwnd))
        return false;
    TheQueue().messages.push_back(MSG{hwnd, message, wParam, lParam});
    return true;
}

void PostQuitMessage(int exit_code) {
    TheQueue().messages.push_back(MSG{0, WM_QUIT, static_cast<WPARAM>(exit_code), 0});
}

bool PeekMessage(MSG& msg) {
    detail::ProcessPlatformEvents(false);
    auto& messages = TheQueue().messages;
    if (!messages.empty()) {
        // The message leaves the queue before the cursor message is sent, so a procedure that
        // takes messages itself cannot receive it twice.
        msg = messages.front();
        messages.pop_front();
        // The window under the pointer chooses the cursor before it sees the mouse message.
        if (IsMouseMessage(msg.message)) {
            SendMessage(msg.hwnd, WM_SETCURSOR, msg.hwnd, MakeLong(HTCLIENT, int(msg.message)));
        }
        return true;
    }
    if (const HWND hwnd = WindowNeedingPaint()) {
        // This message is never queued: the same window is found again on each call until its
        // invalid area is gone.
        msg = MSG{hwnd, WM_PAINT, 0, 0};
        return true;
    }
    return false;
}

bool GetMessage(MSG& msg) {
    EnsureApplication();  // something to wait on for input
    while (!PeekMessage(msg))
        detail::ProcessPlatformEvents(true);
    return msg.message != WM_QUIT;
}

bool TranslateMessage(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || KeyCharOf(msg.lParam) == 0 ||
        (msg.lParam & (KF_CONTROL | KF_ALT)))
        return false;
    // Goes to the front so that the character precedes input already waiting: a queue holding
    // WM_KEYUP becomes WM_CHAR, WM_KEYUP.
    TheQueue().messages.push_front(MSG{msg.hwnd, WM_CHAR, KeyCharOf(msg.lParam), 0});
    return true;
}

LRESULT DispatchMessage(const MSG& msg) {
    if (detail::HandleLayerMessage(msg))
        return 0;
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void SetMessageFilter(MessageFilter filter) {
    TheQueue().filter = std::move(filter);
}

int RunMessageLoop() {
    MSG msg;
    while (GetMessage(msg)) {
        if (const auto& filter = TheQueue().filter; filter && filter(msg))
            continue;
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return static_cast<int>(msg.wParam);
}

ModalEnd RunModalLoop(const std::function<bool()>& done) {
    // The condition is tested before each take, so messages still queued when it turns true are
    // left to the outer loop.
    while (!done()) {
        MSG msg;
        if (PeekMessage(msg)) {
            if (msg.message == WM_QUIT) {
                // Back at the front, the request ends each enclosing modal loop in turn until
                // GetMessage hands it to the program's loop.
                TheQueue().messages.push_front(msg);
                return ModalEnd::Quit;
            }
            TranslateMessage(msg);
            DispatchMessage(msg);
        } else if (!detail::WaitInModalLoop()) {
            return ModalEnd::Abandoned;
        }
    }
    return ModalEnd::Done;
}

}  // namespace platform
