/*
 * Turns a wait for the screen, or the run of a process, into a Sample, and collects samples in a
 * Series. The two screen measurements keep the same order: forget old reports, send, then settle
 * from the time the sending returned.
 */
#include "measure.h"

#include <algorithm>

namespace watch {
namespace {

// The time runs to the last change, not to the end of the wait: a last change at 42 ms gives 42,
// though the wait went on through the quiet period. A timeout is tested first, so it fails the
// sample even when changes were seen.
Sample FromChange(Clock::time_point start, const Change& change) {
    Sample s;
    if (change.timed_out) {
        s.failure = "the screen did not settle";
        return s;
    }
    if (!change.seen) {
        s.failure = "the screen did not change";
        return s;
    }
    s.ok = true;
    s.ms = Milliseconds(change.last - start).count();
    s.pixels = change.pixels;
    s.areas = change.areas;
    return s;
}

}  // namespace

// Marks covered pixels in a map, so overlapping changes count once. For an area of 10x4 at (0, 0)
// and a change of 10x2 at (5, 1), columns 5 to 9 of rows 1 and 2 are marked, and 40 - 10 = 30
// remain.
long long Uncovered(const Area& area, const std::vector<Area>& changes) {
    if (area.width <= 0 || area.height <= 0)
        return 0;
    std::vector<char> covered(std::size_t(area.width) * std::size_t(area.height), 0);
    for (const Area& c : changes) {
        const int left = std::max(area.x, c.x);
        const int right = std::min(area.x + area.width, c.x + c.width);
        const int top = std::max(area.y, c.y);
        const int bottom = std::min(area.y + area.height, c.y + c.height);
        for (int y = top; y < bottom; ++y) {
            char* row = covered.data() + std::size_t(y - area.y) * std::size_t(area.width);
            // When the change lies beside the area, right is less than left; the max makes the
            // range empty instead of reversed.
            std::fill(row + (left - area.x), row + std::max(left, right) - area.x, 1);
        }
    }
    return static_cast<long long>(std::count(covered.begin(), covered.end(), 0));
}

Sample MeasureChange(Connection& screen, const SettleRule& rule,
                     const std::function<Clock::time_point()>& send) {
    screen.Forget();
    const Clock::time_point start = send();
    return FromChange(start, screen.Settle(start, rule));
}

Sample MeasurePush(Connection& screen, FramePush& push, const SettleRule& rule) {
    screen.Forget();
    const Clock::time_point start = push.Push();
    return FromChange(start, screen.Settle(start, rule));
}

Sample MeasureProcess(const Command& command) {
    Sample s;
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(command);
    if (pid < 0) {
        s.failure = "cannot start " + command.argv.front();
        return s;
    }
    const int status = WaitExit(pid);
    const Clock::time_point end = Clock::now();
    // WaitExit gives -1 for a process ended by a signal, so that fails the sample too.
    if (status != 0) {
        s.failure = command.argv.front() + " failed";
        return s;
    }
    s.ok = true;
    s.ms = Milliseconds(end - start).count();
    return s;
}

// A figure and its pixel count are added together, so both lists keep the same length and order.
void Series::Add(const Sample& sample) {
    if (!sample.ok) {
        ++failed;
        failure = sample.failure;
        return;
    }
    figures.push_back(sample.ms);
    pixels.push_back(static_cast<double>(sample.pixels));
}

// A failed floor is dropped without being counted, so floors may be fewer than figures and an
// index need not match.
void Series::AddFloor(const Sample& sample) {
    if (sample.ok)
        floors.push_back(sample.ms);
}

void Series::AddPeer(const Sample& sample) {
    if (sample.ok)
        peers.push_back(sample.ms);
}

}  // namespace watch
