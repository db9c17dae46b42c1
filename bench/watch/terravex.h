#pragma once
// The program watched: Terravex started on one map in a working directory of the watcher's,
// and where its windows and controls lie on the screen. The frame is the window layer's: a
// menu bar 20 pixels high above the client area, scroll bars 17 pixels wide right of and
// below it; at a scale factor every length is that many device pixels.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "connection.h"

namespace watch {

struct ProgramSetup {
    std::string program;  // the terravex executable
    std::string workdir;  // the maps and title.bmp; win.ini is written here
    std::string display;
    std::string win_ini;  // the [Terravex] section's lines
    int factor = 1;       // QT_SCALE_FACTOR
};

struct Point {
    int x = 0;
    int y = 0;
};

// A dialog template's size and a point in it, in dialog units.
struct DialogSpot {
    int template_width = 0;
    int template_height = 0;
    int x = 0;
    int y = 0;
};

class Terravex {
public:
    // Starts the program: `started` is the time just before the process is made.
    static std::unique_ptr<Terravex> Launch(Connection& screen, pid_t server,
                                            const ProgramSetup& setup,
                                            Clock::time_point* started = nullptr);
    ~Terravex();
    Terravex(const Terravex&) = delete;
    Terravex& operator=(const Terravex&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const;

    // The rule for waiting on this program: busy while it or the server computes.
    SettleRule Rule(std::chrono::milliseconds quiet) const;
    // The rule that also waits for the main window to show with its map's caption.
    SettleRule StartupRule(std::chrono::milliseconds quiet);

    // The main window once it shows with its map's caption ("Terravex ...", wider than the
    // title picture's window); remembered for the points below.
    std::optional<TopWindow> FindMainWindow();
    // The program's window captioned `title` (a dialog).
    std::optional<TopWindow> FindWindow(std::string_view title);
    // A window of the program's other than the main window (a dialog without a caption).
    std::optional<TopWindow> FindOtherWindow();

    // Resizes the main window, as a user's drag would, so that its client area is `width` x
    // `height` of the program's pixels.
    void SizeClient(int width, int height);
    // The client area on the screen, in device pixels.
    Area ClientArea() const;
    // The middle of the vertical scroll bar's down or up arrow, on the screen.
    Point VerticalArrow(bool down) const;
    // A point of a dialog given in its template's dialog units, on the screen: the dialog's
    // pixels per unit follow from its size and its template's.
    static Point InDialog(const TopWindow& dialog, const DialogSpot& spot);
    // Gives the main window the keyboard.
    void FocusMain();

private:
    Terravex(Connection& screen, pid_t server, pid_t pid, int factor)
        : screen_(screen), server_(server), pid_(pid), factor_(factor) {}

    Connection& screen_;
    pid_t server_;
    pid_t pid_;
    int factor_;
    TopWindow main_{};
};

}  // namespace watch
