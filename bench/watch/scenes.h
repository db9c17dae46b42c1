#pragma once
// The interactions timed, one scene per program run: the vector map "ub" at scale factor 1
// and 2, the painted sample "usp", and start-up on the sample "usc". Each figure is followed
// by its floor (and peer), so that both see the same load.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "connection.h"
#include "framepush.h"
#include "measure.h"
#include "table.h"
#include "xvfb.h"

namespace watch {

struct Options {
    std::string program;  // terravex
    std::string qt_peer;  // tvwatch-qtpeer; empty: no Qt peer
    std::string maps;     // bench/watch-maps.sh made it
    int repetitions = 15;
    std::chrono::milliseconds quiet{150};
    std::vector<std::string> scenes{"ub", "usp", "ub2", "startup"};
    bool verbose = false;
    bool trace = false;
    bool markdown = false;
    // When set, the screen after each figure is saved here as ID-ROUND.ppm.
    std::string pictures;
};

// The server the interactions run on: screen 0 for the program, screen 1 for the floor's
// windows of one frame at scale factor 1 and at 2 and for the Qt peer's windows.
struct Stage {
    const Options& options;
    std::string workdir;
    Xvfb& server;
    Connection& screen;
    FramePush& frame;
    FramePush& double_frame;
};

// The screen sizes of the interactions' server: room for the main window at factor 2 (the
// program opens at three quarters of the screen, then the watcher sizes it) and for the
// floor's and the peer's windows side by side.
inline const std::vector<ScreenSize> kStageScreens{{1920, 1440}, {2400, 2400}};

// Each scene returns false when its program could not be brought to the state it times.
bool VectorMapScene(Stage& stage, Table& table, int factor);
bool PaintedMapScene(Stage& stage, Table& table);
// On a server of its own whose screen (1100 x 887) gives the program's default window an
// 800 x 600 client area.
bool StartupScene(const Options& options, const std::string& workdir, Table& table);

}  // namespace watch
