#pragma once
// One timed sample: from an input (or a process's start) to the last screen change before
// the screen rests (or the process's end).

#include <functional>
#include <string>
#include <vector>

#include "connection.h"
#include "framepush.h"
#include "process.h"

namespace watch {

struct Sample {
    bool ok = false;
    double ms = 0;
    long long pixels = 0;     // what the screen changes covered
    std::vector<Area> areas;  // the screen changes, each report's rectangle
    std::string failure;
};

// The pixels of `area` that none of `changes` covered.
long long Uncovered(const Area& area, const std::vector<Area>& changes);

// Sends the input `send` (which returns the time of its first event) and waits for the
// screen to settle by `rule`: the time from the input to the last change.
Sample MeasureChange(Connection& screen, const SettleRule& rule,
                     const std::function<Clock::time_point()>& send);

// One whole frame put on the watcher's own window, timed the same way.
Sample MeasurePush(Connection& screen, FramePush& push, const SettleRule& rule);

// A whole process from its start to its end; it must exit with status 0.
Sample MeasureProcess(const Command& command);

// The samples of one thing timed, with its floor and peer sampled beside each figure.
struct Series {
    std::string id;     // short, one word
    std::string what;   // from which input to which screen change, on which map
    std::string floor;  // what its floor is
    std::string peer;   // what its peer is, or empty
    std::vector<double> figures;
    std::vector<double> floors;
    std::vector<double> peers;
    std::vector<double> pixels;
    int failed = 0;
    std::string failure;  // the last one

    void Add(const Sample& sample);
    void AddFloor(const Sample& sample);
    void AddPeer(const Sample& sample);
};

}  // namespace watch
