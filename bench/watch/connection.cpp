/*
 * Plays pointer, button and key input into an X display, gathers the damage that follows and
 * decides when the screen has come to rest. Connect opens the display and puts a damage object on
 * each root window. A measurement then drops old reports with Forget, sends input and hands the
 * time it returns to Settle, which sleeps on the connection's socket while ReadReports adds up
 * what arrives. These methods share one Xlib event queue, so an event taken by one is gone for the
 * others. The window list, focus, placement and picture use the same connection.
 */
#include "connection.h"

#include <X11/Xatom.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>

#include "process.h"

namespace watch {
namespace {

// CpuTicks gives -1 for a process that is gone; it counts as 0 here, so it takes nothing off the
// others' ticks.
long TotalCpu(const std::vector<pid_t>& pids) {
    long total = 0;
    for (pid_t pid : pids)
        total += std::max(0L, CpuTicks(pid));
    return total;
}

// Catches a process that wants a CPU but gets none on a loaded machine: its tick count stands
// still although its work is not done.
bool AnyRunnable(const std::vector<pid_t>& pids) {
    return std::any_of(pids.begin(), pids.end(), [](pid_t pid) { return Runnable(pid); });
}

// CPU ticks in one quiet period above which a process counts as still at work: a fifth of
// the period, at least two ticks (the kernel counts whole ticks).
long BusyTicks(std::chrono::milliseconds quiet) {
    // With 100 ticks a second, a quiet period of 150 ms gives 150 * 100 / 5000 = 3 ticks; 50 ms
    // gives 1, which is raised to 2.
    return std::max(2L, static_cast<long>(quiet.count()) * TicksPerSecond() / 5000);
}

// A window that went between finding it and asking about it is no reason to stop: Xlib's
// own handler would end the watcher.
int IgnoreError(Display*, XErrorEvent*) {
    // Xlib ignores the value returned. The failed call still reports failure to its caller, which
    // is what TopWindows relies on to skip a vanished window.
    return 0;
}

}  // namespace

std::unique_ptr<Connection> Connection::Connect(const std::string& display_name) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display)
        return nullptr;
    // Programs started later must not inherit the X connection across exec.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    // Xlib keeps one error handler for the whole process, so this holds for other displays it
    // opens too.
    XSetErrorHandler(IgnoreError);
    // From here the object owns the display, so the early return below closes it through the
    // destructor.
    std::unique_ptr<Connection> screen(new Connection(display));
    int error_base = 0;
    int major = 0, minor = 0, event_base = 0;
    Bool pixmaps = False;
    // Besides testing for the extension, the first query stores the event base that ReadReports
    // needs to recognise a damage event.
    if (!XDamageQueryExtension(display, &screen->damage_event_, &error_base) ||
        !XTestQueryExtension(display, &event_base, &error_base, &major, &minor) ||
        !XShmQueryVersion(display, &major, &minor, &pixmaps)) {
        return nullptr;
    }
    // Raw rectangles bring a report for each drawing operation, even over an area already damaged,
    // so the damage never has to be subtracted to get the next report.
    for (int s = 0; s < ScreenCount(display); ++s)
        screen->damages_.push_back(
            XDamageCreate(display, RootWindow(display, s), XDamageReportRawRectangles));
    screen->Forget();
    return screen;
}

// The damage objects go first because destroying them needs the open connection.
Connection::~Connection() {
    for (Damage damage : damages_)
        XDamageDestroy(display_, damage);
    XCloseDisplay(display_);
}

// XSync returns once the server has handled all requests sent so far, so the reports they caused
// are already in the queue when the loop empties it. Without the round trip, a late report of an
// earlier change would be counted for the next input. Events of other kinds are dropped as well.
void Connection::Forget() {
    XSync(display_, False);
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
    }
}

// Never blocks: it takes what is queued or readable and returns. The results are added to
// `change`, so Settle can call it many times for one wait; `start` serves only the trace output.
bool Connection::ReadReports(Change& change, Clock::time_point start) {
    bool changed = false;
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        // Extension events are numbered from a base the server assigns, so the type is compared
        // with base plus offset. Other events are discarded and do not count as a change.
        if (event.type != damage_event_ + XDamageNotify)
            continue;
        const auto& report = reinterpret_cast<const XDamageNotifyEvent&>(event);
        const Clock::time_point now = Clock::now();
        if (!change.seen)
            change.first = now;
        change.seen = true;
        change.last = now;
        ++change.reports;
        // Widened before multiplying, so the sum over many whole-screen reports does not overflow
        // an int.
        change.pixels += static_cast<long long>(report.area.width) * report.area.height;
        change.areas.push_back(
            {report.area.x, report.area.y, report.area.width, report.area.height});
        changed = true;
        if (trace_)
            std::fprintf(stderr, "    %8.2f ms  %dx%d+%d+%d\n", Milliseconds(now - start).count(),
                         report.area.width, report.area.height, report.area.x, report.area.y);
    }
    return changed;
}

// Works with a deadline that moves. With a quiet period of 150 ms, a report at 400 ms puts it at
// 550 ms; if nothing more comes and the processes are idle, the wait ends there with `last` still
// at 400. If they are busy at 550, a new quiet period starts but `last` stays, so waiting for
// idleness does not lengthen the measured time. On a timeout the reports gathered so far are
// returned too.
Change Connection::Settle(Clock::time_point start, const SettleRule& rule) {
    Change change;
    const long busy_ticks = BusyTicks(rule.quiet);
    Clock::time_point deadline = start + rule.quiet;
    long cpu_mark = TotalCpu(rule.busy);
    XFlush(display_);
    while (true) {
        Clock::time_point now = Clock::now();
        if (now - start > rule.limit) {
            change.timed_out = true;
            return change;
        }
        // Only a full quiet period leads here. The CPU used is counted from cpu_mark, taken when
        // that period began, and `ready` is called only once the processes are idle.
        if (now >= deadline) {
            const long cpu = TotalCpu(rule.busy);
            const bool busy = cpu - cpu_mark >= busy_ticks || AnyRunnable(rule.busy);
            if (!busy && (!rule.ready || rule.ready()))
                return change;
            // The next period is judged by its own ticks alone; with the old mark, work already
            // done would keep the wait going.
            cpu_mark = cpu;
            deadline = Clock::now() + rule.quiet;
            continue;
        }
        // poll() sees only the socket. Events Xlib has already read into its queue would not wake
        // it, so it is skipped while some are pending.
        if (!XPending(display_)) {
            // Rounded up, and at least 1 ms, so that poll() does not wake just short of the
            // deadline and spin through the loop.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            poll(&p, 1, static_cast<int>(std::max<long>(1, wait)));
        }
        if (ReadReports(change, start)) {
            deadline = change.last + rule.quiet;
            // A screen change starts a new quiet period, so the CPU mark has to move with the
            // deadline.
            cpu_mark = TotalCpu(rule.busy);
        }
    }
}

void Connection::MovePointer(int x, int y, int screen_number) {
    // XTest moves the pointer within its screen only; to another one it is warped.
    int root_x = 0, root_y = 0, window_x = 0, window_y = 0;
    unsigned int mask = 0;
    Window root_return = 0, child = 0;
    // XQueryPointer returns False when the pointer is on another screen than the window asked
    // about, which is the case that needs the warp.
    if (!XQueryPointer(display_, root(screen_number), &root_return, &child, &root_x, &root_y,
                       &window_x, &window_y, &mask)) {
        XWarpPointer(display_, None, root(screen_number), 0, 0, 0, 0, x, y);
    }
    // Sent after a warp too, so the move arrives as device input in both cases.
    XTestFakeMotionEvent(display_, screen_number, x, y, CurrentTime);
    XFlush(display_);
}

// The clock is read before the requests are queued, so the cost of sending them is part of the
// measured time.
Clock::time_point Connection::Click() {
    const Clock::time_point start = Clock::now();
    // The last argument of the XTest calls is a delay in milliseconds; CurrentTime is 0, so press
    // and release follow at once.
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
    return start;
}

// Keycodes are looked up before the clock is read, because the first lookup may have to fetch the
// keyboard mapping from the server.
Clock::time_point Connection::Key(unsigned long keysym,
                                  const std::vector<unsigned long>& modifiers) {
    std::vector<KeyCode> held;
    for (unsigned long m : modifiers)
        held.push_back(XKeysymToKeycode(display_, m));
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    const Clock::time_point start = Clock::now();
    for (KeyCode m : held)
        XTestFakeKeyEvent(display_, m, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    // Released in the reverse order of pressing, as nested keys are: for modifiers A, B the
    // sequence is A down, B down, key, B up, A up.
    for (auto m = held.rbegin(); m != held.rend(); ++m)
        XTestFakeKeyEvent(display_, *m, False, CurrentTime);
    XFlush(display_);
    return start;
}

namespace {

// Empty when the property is unset, has another type or the window is gone. The length 1024 counts
// 32-bit units, so at most 4096 bytes are read.
std::string TextProperty(Display* display, Window window, Atom property, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (actual == type && format == 8)
            out.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return out;
}

pid_t PidOf(Display* display, Window window) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &actual, &format,
                           &count, &after, &data) == Success &&
        data) {
        // Xlib hands out format 32 items as C longs, which are 8 bytes on 64-bit Linux, hence the
        // read through unsigned long.
        if (actual == XA_CARDINAL && format == 32 && count == 1)
            pid = static_cast<pid_t>(*reinterpret_cast<const unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

}  // namespace

std::vector<TopWindow> Connection::TopWindows(int screen_number) {
    std::vector<TopWindow> out;
    Window root_return = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, root(screen_number), &root_return, &parent, &children, &count))
        return out;
    const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        // A window may vanish after XQueryTree listed it; the call then fails and the window is
        // left out, as are unmapped ones.
        if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable)
            continue;
        TopWindow w{children[i],
                    PidOf(display_, children[i]),
                    TextProperty(display_, children[i], name, utf8),
                    a.x,
                    a.y,
                    a.width,
                    a.height};
        out.push_back(std::move(w));
    }
    // The list is Xlib's allocation, and null when the root has no children.
    if (children)
        XFree(children);
    return out;
}

void Connection::Focus(Window window) {
    // Should the window stop being viewable, the focus falls back to the window under the pointer.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XFlush(display_);
}

void Connection::MoveResize(Window window, int x, int y, int width, int height) {
    XMoveResizeWindow(display_, window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XFlush(display_);
}

}  // namespace watch

namespace watch {

bool Connection::SavePicture(const std::string& path) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, root(0), &a))
        return false;
    XImage* image = XGetImage(display_, root(0), 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out) {
        std::fprintf(out, "P6\n%d %d\n255\n", a.width, a.height);
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                // Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: pixel
                // 0xF0F0E0 is written as the bytes F0 F0 E0. PPM rows have no padding, so the
                // pixels simply follow one another.
                const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                              static_cast<unsigned char>(pixel >> 8),
                                              static_cast<unsigned char>(pixel)};
                std::fwrite(rgb, 1, 3, out);
            }
        }
        std::fclose(out);
    }
    XDestroyImage(image);
    return out != nullptr;
}

}  // namespace watch
