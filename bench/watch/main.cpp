// tvwatch: times what the user of Terravex waits for, from outside the program. It starts an
// X server of its own (Xvfb), starts the release build of the program on it, sends real input
// with XTest and watches the screen with XDamage on the root windows: each figure runs from the
// input event to the last screen change before a quiet period. Floors of the same kind (one
// whole frame put by the watcher itself, gdal_rasterize of the same roads) are timed beside
// every figure, so that ratios hold on a loaded machine.
//
// Usage: tvwatch --program PATH/terravex --maps DIR [--repetitions N] [--quiet MS]
//                [--scenes ub,usp,ub2,startup] [--verbose] [--trace] [--pictures DIR]
//                [--markdown]
// --verbose prints each sample as it is taken, --trace each screen change reported,
// --markdown the table for the README after the report.
// DIR is what bench/watch-maps.sh makes. scripts/bench.sh runs it on the release build.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "process.h"
#include "report.h"
#include "scenes.h"

namespace {

using namespace watch;

int Usage() {
    std::fprintf(
        stderr,
        "usage: tvwatch --program PATH --maps DIR [--repetitions N] [--quiet MS] "
        "[--scenes ub,usp,ub2,startup] [--verbose] [--trace] [--pictures DIR] [--markdown]\n");
    return 2;
}

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        if (!part.empty())
            out.push_back(part);
    }
    return out;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--markdown") {
            options.markdown = true;
        } else if (arg == "--program" && has_value) {
            options.program = AbsolutePath(argv[++i]);
        } else if (arg == "--maps" && has_value) {
            options.maps = AbsolutePath(argv[++i]);
        } else if (arg == "--repetitions" && has_value) {
            options.repetitions = std::atoi(argv[++i]);
        } else if (arg == "--quiet" && has_value) {
            options.quiet = std::chrono::milliseconds(std::atoi(argv[++i]));
        } else if (arg == "--pictures" && has_value) {
            options.pictures = AbsolutePath(argv[++i]);
        } else if (arg == "--scenes" && has_value) {
            options.scenes = SplitCommas(argv[++i]);
        } else {
            return false;
        }
    }
    return !options.program.empty() && !options.maps.empty() && options.repetitions > 0 &&
           options.quiet.count() > 0;
}

// A copy of the maps for the program to work in (it writes its settings and scratch files),
// removed at the end.
class WorkDir {
public:
    explicit WorkDir(const std::string& maps) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvwatch-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        std::error_code error;
        std::filesystem::copy(maps, path_, std::filesystem::copy_options::recursive, error);
        ok_ = !path_.empty() && !error;
    }
    ~WorkDir() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool ok_ = false;
};

bool Wanted(const Options& options, std::string_view scene) {
    for (const std::string& s : options.scenes) {
        if (s == scene)
            return true;
    }
    return false;
}

// The scenes that run on the interactions' server.
bool RunStage(const Options& options, const std::string& workdir, Table& table) {
    if (!Wanted(options, "ub") && !Wanted(options, "usp") && !Wanted(options, "ub2"))
        return true;
    const std::unique_ptr<Xvfb> server = Xvfb::Start(kStageScreens);
    if (!server) {
        std::fprintf(stderr, "tvwatch: Xvfb did not start\n");
        return false;
    }
    const std::unique_ptr<Connection> screen = Connection::Connect(server->display());
    if (!screen) {
        std::fprintf(stderr, "tvwatch: the X server lacks XDamage, XTest or MIT-SHM\n");
        return false;
    }
    const std::unique_ptr<FramePush> frame = FramePush::Create(*screen, 1, 1600, 0, 800, 600);
    const std::unique_ptr<FramePush> double_frame = FramePush::Create(*screen, 1, 0, 0, 1600, 1200);
    if (!frame || !double_frame) {
        std::fprintf(stderr, "tvwatch: no shared memory for the floor's frames\n");
        return false;
    }
    screen->Trace(options.trace);
    Stage stage{options, workdir, *server, *screen, *frame, *double_frame};
    bool ok = true;
    if (Wanted(options, "ub"))
        ok = VectorMapScene(stage, table, 1) && ok;
    if (Wanted(options, "usp"))
        ok = PaintedMapScene(stage, table) && ok;
    if (Wanted(options, "ub2"))
        ok = VectorMapScene(stage, table, 2) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options))
        return Usage();
    // The Qt peer is built beside the watcher.
    std::error_code error;
    const std::filesystem::path peer =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "tvwatch-qtpeer";
    if (!error && std::filesystem::exists(peer))
        options.qt_peer = peer.string();
    const WorkDir workdir(options.maps);
    if (!workdir.ok()) {
        std::fprintf(stderr, "tvwatch: cannot copy %s\n", options.maps.c_str());
        return 1;
    }
    RunFacts facts{options.repetitions,
                   static_cast<int>(options.quiet.count()),
                   LoadAverage(),
                   {},
                   options.program};
    Table table;
    bool ok = RunStage(options, workdir.path(), table);
    if (Wanted(options, "startup"))
        ok = StartupScene(options, workdir.path(), table) && ok;
    facts.load_end = LoadAverage();
    PrintReport(stdout, table, facts);
    if (options.markdown) {
        std::printf("\n");
        PrintMarkdown(stdout, table, facts);
    }
    return ok ? 0 : 1;
}
