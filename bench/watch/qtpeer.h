#pragma once
// The peer of a scroll step on the stage's screen 1: tvwatch-qtpeer, a plain Qt widget that
// repaints its whole client area from a cached picture on each click.

#include <sys/types.h>

#include <memory>
#include <string>

#include "connection.h"
#include "measure.h"

namespace watch {

class QtPeer {
public:
    // Starts `program` at scale factor `factor` with an 800 x 600 client area (of Qt's pixels)
    // at device pixel (x, y) of screen 1 and waits for it to show; nullptr when it does not.
    static std::unique_ptr<QtPeer> Start(Connection& screen, pid_t server,
                                         const std::string& program, const std::string& display,
                                         int factor, int x, int y, std::chrono::milliseconds quiet);
    ~QtPeer();
    QtPeer(const QtPeer&) = delete;
    QtPeer& operator=(const QtPeer&) = delete;

    // A click in the middle of it, timed as the program's clicks are.
    Sample Repaint();

private:
    QtPeer(Connection& screen, pid_t server, pid_t pid, std::chrono::milliseconds quiet)
        : screen_(screen), server_(server), pid_(pid), quiet_(quiet) {}
    SettleRule Rule() const;

    Connection& screen_;
    pid_t server_;
    pid_t pid_;
    std::chrono::milliseconds quiet_;
    TopWindow window_{};
};

}  // namespace watch
