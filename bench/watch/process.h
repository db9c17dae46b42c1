#pragma once
// The watcher's child processes: the X server, the program watched and the floor tools. Each
// is started in a working directory of its own choosing with a few variables changed, and
// ended by its id.

#include <sys/types.h>

#include <string>
#include <vector>

namespace watch {

struct Command {
    explicit Command(std::vector<std::string> arguments, std::string directory = {})
        : argv(std::move(arguments)), cwd(std::move(directory)) {}

    std::vector<std::string> argv;
    // "NAME=VALUE" sets a variable of the watcher's own environment, "NAME" removes it.
    std::string cwd;  // empty: the watcher's
    std::vector<std::string> env;
    bool show_output = false;  // otherwise stdout and stderr go to /dev/null
};

// Starts `command`; -1 when it cannot start. The child keeps the descriptors that are not
// marked close-on-exec: the watcher marks its own.
pid_t Spawn(const Command& command);

// Waits for `pid` to end: its exit status, or -1 when it was ended by a signal.
int WaitExit(pid_t pid);

// Asks `pid` to end, ends it after `grace_ms` if it has not, and reaps it.
void End(pid_t pid, int grace_ms = 2000);

// Whether `pid` still runs (it is not reaped here).
bool Running(pid_t pid);

// CPU time of `pid` and all its threads, user and system, in clock ticks; -1 when it is gone.
long CpuTicks(pid_t pid);

// Whether `pid`'s main thread is running or waiting for a CPU (state R): on a loaded machine a
// program at work may use no CPU for a while, and still be at work.
bool Runnable(pid_t pid);

// Clock ticks per second, for CpuTicks.
long TicksPerSecond();

// The load averages over 1, 5 and 15 minutes as the kernel gives them ("0.52 0.61 0.70").
std::string LoadAverage();

// The absolute form of `path` (relative to the working directory).
std::string AbsolutePath(const std::string& path);

}  // namespace watch
