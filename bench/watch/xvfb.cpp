/*
 * Starts a private X server and learns its display number through a pipe, giving up if the server
 * exits or stays silent too long.
 */
#include "xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "process.h"

namespace watch {
namespace {

// Reads the display number Xvfb writes on `fd` once it takes connections; empty on failure.
std::string ReadDisplayNumber(int fd, pid_t pid) {
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Each poll waits at most 100 ms, so a server that dies early is noticed long before the 20
    // seconds are up.
    while (std::chrono::steady_clock::now() < until && Running(pid)) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(fd, &c, 1) != 1)
            return {};
        // Only the newline completes the number; digits cut off before it count as failure.
        if (c == '\n')
            return number;
        number += c;
    }
    return {};
}

}  // namespace

std::unique_ptr<Xvfb> Xvfb::Start(const std::vector<ScreenSize>& screens) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return nullptr;
    // Only the read end is closed on exec; the server must inherit the write end, whose number it
    // gets after -displayfd.
    fcntl(pipe_ends[0], F_SETFD, FD_CLOEXEC);
    Command command(
        {"Xvfb", "-displayfd", std::to_string(pipe_ends[1]), "-nolisten", "tcp", "-noreset"});
    for (std::size_t i = 0; i < screens.size(); ++i) {
        command.argv.push_back("-screen");
        command.argv.push_back(std::to_string(i));
        command.argv.push_back(std::to_string(screens[i].width) + "x" +
                               std::to_string(screens[i].height) + "x24");
    }
    const pid_t pid = Spawn(command);
    // With this copy closed, the read end reports end of file once the server's own is gone.
    close(pipe_ends[1]);
    if (pid < 0) {
        close(pipe_ends[0]);
        return nullptr;
    }
    const std::string number = ReadDisplayNumber(pipe_ends[0], pid);
    close(pipe_ends[0]);
    if (number.empty()) {
        End(pid);
        return nullptr;
    }
    return std::unique_ptr<Xvfb>(new Xvfb(pid, ":" + number));
}

Xvfb::~Xvfb() {
    End(pid_);
}

}  // namespace watch
