#pragma once
// The watcher's connection to its X server: screen changes as XDamage reports them on the root
// windows, input as XTest delivers it (the way a user's input arrives), and the top-level
// windows the watched program shows.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace watch {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// A rectangle of a screen, in device pixels.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What one wait for the screen to settle saw. A report's time is the moment the watcher read
// it from the connection; the watcher sleeps in poll() on the connection, so that is within
// microseconds of the server's sending it.
struct Change {
    bool seen = false;
    Clock::time_point first{};
    Clock::time_point last{};
    int reports = 0;
    long long pixels = 0;     // summed over the reports; an area drawn twice counts twice
    std::vector<Area> areas;  // each report's, in order
    bool timed_out = false;
};

// When the screen counts as settled.
struct SettleRule {
    // No screen change for this long after the last one.
    std::chrono::milliseconds quiet{150};
    // Gives up this long after the start.
    std::chrono::milliseconds limit{30000};
    // Processes (the program, the X server) whose CPU use during a quiet period, or whose
    // waiting for a CPU at its end, keeps the wait going: a program still computing has not
    // finished, however long its screen rests.
    std::vector<pid_t> busy;
    // When set, the wait goes on until it holds as well (a window has appeared).
    std::function<bool()> ready;
};

// A top-level window as the server has it; coordinates in device pixels on its screen.
struct TopWindow {
    Window id = 0;
    pid_t pid = 0;  // _NET_WM_PID, 0 when unset
    std::string title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Connection {
public:
    // Connects to `display` and watches every screen's root window; nullptr when the server
    // lacks XDamage, XTest or MIT-SHM.
    static std::unique_ptr<Connection> Connect(const std::string& display);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display() const { return display_; }
    // Prints every report with its time from the start of the wait (on stderr).
    void Trace(bool on) { trace_ = on; }
    Window root(int screen) const { return RootWindow(display_, screen); }

    // Drops the reports of changes so far (after a round trip to the server).
    void Forget();
    // Waits from `start` until the screen has settled by `rule`.
    Change Settle(Clock::time_point start, const SettleRule& rule);

    // The pointer moved to (x, y) of a screen; no time is taken.
    void MovePointer(int x, int y, int screen_number = 0);
    // A click of the left button where the pointer is: the time just before the press.
    Clock::time_point Click();
    // The key `keysym` pressed and released with the modifier keys held (XK_Alt_L, ...):
    // the time just before the first press.
    Clock::time_point Key(unsigned long keysym, const std::vector<unsigned long>& modifiers = {});

    // The mapped top-level windows of a screen, bottom first.
    std::vector<TopWindow> TopWindows(int screen_number = 0);
    // Gives `window` the keyboard focus (there is no window manager to do it).
    void Focus(Window window);
    void MoveResize(Window window, int x, int y, int width, int height);
    // Writes what screen 0 shows as a binary PPM picture; false when it cannot.
    bool SavePicture(const std::string& path);

private:
    explicit Connection(Display* display) : display_(display) {}
    // Reads every report that has arrived; true when one was a screen change.
    bool ReadReports(Change& change, Clock::time_point start);

    Display* display_;
    int damage_event_ = 0;
    std::vector<Damage> damages_;
    bool trace_ = false;
};

}  // namespace watch
