#pragma once
// Runs the built tvx as a separate process, as a user's shell does: its exit status, what it
// wrote on stdout and stderr, and whether it had to be stopped for taking too long.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/toolsupport.h"

extern char** environ;

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    bool stopped = false;
    std::string out;
    std::string err;
};

// `words` after the program name, run in the folder `scratch`, where stdout and stderr go
// through files.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& words,
                             const std::string& scratch,
                             std::chrono::seconds limit = std::chrono::seconds(60)) {
    const std::string out_file = scratch + "/.stdout";
    const std::string err_file = scratch + "/.stderr";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, scratch.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = -1;
    ProgramRun run;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            run.stopped = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!run.stopped && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = ReadText(out_file);
    run.err = ReadText(err_file);
    return run;
}
