#pragma once
// An X server of the watcher's own: Xvfb on a display number it picks itself, ended with the
// object. Nothing else draws on it, so every screen change it reports is the program's.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace watch {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

class Xvfb {
public:
    // Starts Xvfb with the given screens (24-bit colour); nullptr when it does not come up.
    static std::unique_ptr<Xvfb> Start(const std::vector<ScreenSize>& screens);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& display() const { return display_; }  // ":N"
    pid_t pid() const { return pid_; }

private:
    Xvfb(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}

    pid_t pid_;
    std::string display_;
};

}  // namespace watch
