/*
 * Starts and ends child processes and reads their state and CPU time from Linux's /proc. A pid
 * from Spawn is to be reaped once, by WaitExit or by End; until then a finished child stays a
 * zombie, which CpuTicks and Running treat as gone. StatFields does the reading for both CpuTicks
 * and Runnable.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace watch {
namespace {

std::string NameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// A change "NAME=value" replaces the variable, a bare "NAME" removes it: NameOf returns the whole
// text when there is no '='. Changes apply in order, so the last one for a name wins.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const std::string& change : changes) {
        const std::string name = NameOf(change);
        std::erase_if(env, [&name](const std::string& e) { return NameOf(e) == name; });
        if (change.find('=') != std::string::npos)
            env.push_back(change);
    }
    return env;
}

// The pointers lead into `strings`, which must stay alive and unchanged while they are used. The
// closing null is the end mark exec expects.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

pid_t Spawn(const Command& command) {
    if (command.argv.empty())
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!command.show_output) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // The directory changes in the child before exec, so a relative program path containing a
    // slash is resolved from there.
    if (!command.cwd.empty())
        posix_spawn_file_actions_addchdir_np(&actions, command.cwd.c_str());
    std::vector<std::string> argv_text = command.argv;
    std::vector<std::string> env_text = EnvironmentWith(command.env);
    std::vector<char*> argv = Pointers(argv_text);
    std::vector<char*> envp = Pointers(env_text);
    pid_t pid = -1;
    // posix_spawnp returns an error number instead of setting errno.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return -1;
    return pid;
}

int WaitExit(pid_t pid) {
    int status = 0;
    // A signal handled by the watcher can interrupt the wait; only other errors end it.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Running(pid_t pid) {
    // Signal 0 only tests that the pid exists, which a zombie still does; CpuTicks sorts that out
    // by returning -1.
    return pid > 0 && kill(pid, 0) == 0 && CpuTicks(pid) >= 0;
}

// The pid has to be a child of the watcher, as waitpid reaps it. It gets grace_ms to act on
// SIGTERM, checked every 10 ms; with 0 it is killed at once.
void End(pid_t pid, int grace_ms) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(grace_ms);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    // Blocks until the killed child is reaped, so no zombie is left behind.
    waitpid(pid, &status, 0);
}

namespace {

// The fields of /proc/PID/stat after the name, from the state on; empty when it is gone.
std::string StatFields(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(in, text))
        return {};
    // The name in parentheses may hold spaces; the fields count from after it.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size())
        return {};
    // Skips the parenthesis and the space: "42 (a b) S 1 7" becomes "S 1 7". The last ')' is
    // searched for because the name may hold one itself.
    return text.substr(close + 2);
}

}  // namespace

bool Runnable(pid_t pid) {
    const std::string fields = StatFields(pid);
    return !fields.empty() && fields[0] == 'R';
}

long CpuTicks(pid_t pid) {
    std::istringstream fields(StatFields(pid));
    std::string state;
    fields >> state;
    if (state.empty() || state == "Z" || state == "X")
        return -1;
    std::string skip;
    // The state is field 3 of the line. Ten fields are skipped, 4 to 13, which leaves user time
    // (14) and system time (15) next.
    for (int field = 4; field <= 13; ++field)
        fields >> skip;
    long user = 0;
    long system = 0;
    fields >> user >> system;
    // A line that ends early or does not parse gives -1, the same as a process that is gone.
    return fields ? user + system : -1;
}

long TicksPerSecond() {
    return sysconf(_SC_CLK_TCK);
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Normalising works on the text alone: "/a/b/../c" becomes "/a/c" without following links, and
    // the path need not exist.
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace watch
