/*
 * Runs the Qt peer as a child process, finds its window by process id and title, and times single
 * clicks on it. Start returns an object only after that window was found, since Repaint aims at
 * the geometry stored then; the destructor ends the process.
 */
#include "qtpeer.h"

#include "process.h"

namespace watch {
namespace {

constexpr int kPeerScreen = 1;
const char* const kPeerTitle = "tvwatch Qt peer";

}  // namespace

std::unique_ptr<QtPeer> QtPeer::Start(Connection& screen, pid_t server, const std::string& program,
                                      const std::string& display, int factor, int x, int y,
                                      std::chrono::milliseconds quiet) {
    // Qt's pixels are device pixels divided by the factor, rounded down: at factor 2, y 1200 is
    // passed as 600.
    Command command(
        {program, "800", "600", std::to_string(x / factor), std::to_string(y / factor)});
    command.env = {"DISPLAY=" + display + "." + std::to_string(kPeerScreen), "QT_QPA_PLATFORM=xcb",
                   "WAYLAND_DISPLAY", "QT_SCALE_FACTOR=" + std::to_string(factor)};
    const pid_t pid = Spawn(command);
    if (pid < 0)
        return nullptr;
    // The object owns the process from here, so the nullptr return after a timeout ends it too.
    std::unique_ptr<QtPeer> peer(new QtPeer(screen, server, pid, quiet));
    SettleRule rule = peer->Rule();
    rule.limit = std::chrono::seconds(60);
    rule.ready = [&peer, &screen] {
        for (const TopWindow& w : screen.TopWindows(kPeerScreen)) {
            if (w.pid == peer->pid_ && w.title == kPeerTitle) {
                peer->window_ = w;
                return true;
            }
        }
        return false;
    };
    if (screen.Settle(Clock::now(), rule).timed_out)
        return nullptr;
    return peer;
}

QtPeer::~QtPeer() {
    End(pid_);
}

SettleRule QtPeer::Rule() const {
    SettleRule rule;
    rule.quiet = quiet_;
    rule.busy = {pid_, server_};
    return rule;
}

Sample QtPeer::Repaint() {
    // The pointer's move settles first, so that its effects stay out of the timed click.
    screen_.MovePointer(window_.x + window_.width / 2, window_.y + window_.height / 2, kPeerScreen);
    screen_.Settle(Clock::now(), Rule());
    return MeasureChange(screen_, Rule(), [this] { return screen_.Click(); });
}

}  // namespace watch
