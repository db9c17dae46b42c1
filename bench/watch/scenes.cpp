#include "scenes.h"

#include <X11/keysym.h>

#include <cstdio>
#include <functional>

#include "qtpeer.h"
#include "terravex.h"

namespace watch {
namespace {

constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
// The command ribbon along the client area's top, and below it on the left the mini view, a
// quarter of the client area wide, whose caption strip is 20 pixels high.
constexpr int kRibbonHeight = 30;
constexpr int kMiniWidth = kClientWidth / 4;
constexpr int kMiniCaptionHeight = 20;

// The dialogs' templates (resources/dialogs.cpp) and the points the watcher clicks in them.
constexpr int kQueryWidth = 104;
constexpr int kQueryHeight = 114;
constexpr DialogSpot kAllEntry{kQueryWidth, kQueryHeight, 24, 22};  // the list's first row
constexpr DialogSpot kQueryButton{kQueryWidth, kQueryHeight, 28, 103};

// The settings the interactions start from: no names shown and no coordinates in the ribbon
// (the pointer crosses the map on its way to a dialog); the mini view and the ribbon are opened
// by the watcher once the window has its size, so that they are made for that client area.
const char* const kInteractionSettings =
    "MiniWnd=0\nCommDlg=0\nShowCoords=0\nShowNames=0\nDisplay=0\nAlt=0\n";

// One program on the stage, and the steps of the interactions.
class Scene {
public:
    Scene(Stage& stage, Table& table, int factor)
        : stage_(stage), table_(table), screen_(stage.screen), factor_(factor) {}

    // Starts the program on `code` and brings it to an 800 x 600 client area: the window
    // sized as a user's drag would, the map opened again (File > Change Map, OK with no other
    // map chosen) so that the mini view's thumbnail is made for that client area, then the
    // mini view and the ribbon opened (Options menu), as the program makes them at start-up.
    bool Start(const std::string& code) {
        ProgramSetup setup{stage_.options.program, stage_.workdir, stage_.server.display(),
                           "code=" + code + "\n" + kInteractionSettings, factor_};
        screen_.MovePointer(0, 0);
        program_ = Terravex::Launch(screen_, stage_.server.pid(), setup);
        if (!program_)
            return Fail("cannot start " + stage_.options.program);
        SettleRule startup = program_->StartupRule(stage_.options.quiet);
        startup.limit = std::chrono::seconds(120);
        screen_.Settle(Clock::now(), startup);
        if (!program_->FindMainWindow())
            return Fail("the main window did not show");
        program_->SizeClient(kClientWidth, kClientHeight);
        Rest();
        const std::optional<TopWindow> main = program_->FindMainWindow();
        const Point arrow = program_->VerticalArrow(true);
        if (!main || arrow.y >= main->y + main->height)
            return Fail("the main window did not take its size");
        program_->FocusMain();
        Rest();
        Menu(XK_f);
        Step(XK_c);
        const std::optional<TopWindow> change_map = program_->FindOtherWindow();
        if (!change_map)
            return Fail("File > Change Map did not open its dialog");
        screen_.Focus(change_map->id);
        Step(XK_Return);
        if (program_->FindOtherWindow())
            return Fail("the Change Map dialog stayed");
        program_->FocusMain();
        Menu(XK_o);
        Step(XK_m);
        Menu(XK_o);
        Step(XK_Down);
        Step(XK_Return);
        return program_->running() || Fail("the program ended");
    }

    bool Fail(const std::string& why) {
        std::fprintf(stderr, "tvwatch: %s; the windows shown:\n", why.c_str());
        for (const TopWindow& w : screen_.TopWindows())
            std::fprintf(stderr, "  pid %d \"%s\" %dx%d+%d+%d\n", static_cast<int>(w.pid),
                         w.title.c_str(), w.width, w.height, w.x, w.y);
        return false;
    }

    bool running() const { return program_ && program_->running(); }

    // Waits for the screen and the program to rest.
    void Rest() {
        screen_.Settle(Clock::now(), Rule());
        screen_.Forget();
    }
    void Step(unsigned long keysym, const std::vector<unsigned long>& modifiers = {}) {
        screen_.Key(keysym, modifiers);
        Rest();
    }
    void Menu(unsigned long letter) { Step(letter, {XK_Alt_L}); }

    SettleRule Rule() const { return program_->Rule(stage_.options.quiet); }

    // Starts the Qt peer of the scroll step for this scene's scale factor, if there is one.
    void StartQtPeer() {
        if (stage_.options.qt_peer.empty())
            return;
        const int x = factor_ == 2 ? 0 : 1600;
        const int y = factor_ == 2 ? 1200 : 600;
        peer_ = QtPeer::Start(screen_, stage_.server.pid(), stage_.options.qt_peer,
                              stage_.server.display(), factor_, x, y, stage_.options.quiet);
        if (!peer_)
            Fail("the Qt peer did not show");
    }

    // Records `sample` in `id` and times the floor beside it, and the Qt peer when asked.
    void Record(const std::string& id, const Sample& sample, bool qt_peer = false) {
        Series* series = table_.Find(id);
        if (!series)
            return;
        series->Add(sample);
        if (!stage_.options.pictures.empty())
            screen_.SavePicture(stage_.options.pictures + "/" + id + "-" +
                                std::to_string(series->figures.size() + series->failed) + ".ppm");
        if (stage_.options.verbose)
            std::fprintf(stderr, "  %-20s %s %8.2f ms %10lld px\n", id.c_str(),
                         sample.ok ? "  " : "!!", sample.ms, sample.pixels);
        SettleRule server;
        server.quiet = stage_.options.quiet;
        server.busy = {stage_.server.pid()};
        FramePush& frame = factor_ == 2 ? stage_.double_frame : stage_.frame;
        series->AddFloor(MeasurePush(screen_, frame, server));
        if (qt_peer && peer_) {
            const Sample peer = peer_->Repaint();
            series->AddPeer(peer);
            if (stage_.options.verbose)
                std::fprintf(stderr, "  %-20s %s %8.2f ms %10lld px %s\n", "(Qt peer)",
                             peer.ok ? "  " : "!!", peer.ms, peer.pixels, peer.failure.c_str());
        }
    }

    std::string Id(const std::string& id) const { return factor_ == 2 ? id + "-2x" : id; }

    // A click on the vertical bar's arrow, the map paged down once from the top and moved up
    // one line, so that it can move either way even where a page reaches its end.
    Sample ScrollStep(bool down) {
        program_->FocusMain();
        Step(XK_Home);
        Step(XK_Next);
        Step(XK_Up);
        const Point arrow = program_->VerticalArrow(down);
        screen_.MovePointer(arrow.x, arrow.y);
        Rest();
        Sample s = MeasureChange(screen_, Rule(), [this] { return screen_.Click(); });
        // A map that moves changes every pixel of the client area on the screen but the
        // ribbon's and the mini view's caption (the mini view's rectangle moves too); less is a
        // click that found the map at the end of its range.
        const Area client = program_->ClientArea();
        const int f = factor_;
        const Area beside_caption{client.x + kMiniWidth * f, client.y + kRibbonHeight * f,
                                  client.width - kMiniWidth * f, kMiniCaptionHeight * f};
        const int below = (kRibbonHeight + kMiniCaptionHeight) * f;
        const Area under_caption{client.x, client.y + below, client.width, client.height - below};
        const long long missed =
            Uncovered(beside_caption, s.areas) + Uncovered(under_caption, s.areas);
        if (s.ok && missed > 0) {
            s.ok = false;
            s.failure = "the map did not move (" + std::to_string(missed) + " pixels unchanged)";
        }
        return s;
    }

    // A menu's item chosen by `key` in the open menu `letter`.
    Sample Choose(unsigned long letter, unsigned long key) {
        program_->FocusMain();
        Menu(letter);
        return MeasureChange(screen_, Rule(), [this, key] { return screen_.Key(key); });
    }

    // Zoom factor 1 to 2 and back.
    void Zooms(const std::string& prefix) {
        Record(Id(prefix + "zoom-1-2"), Choose(XK_v, XK_2));
        Record(Id(prefix + "zoom-2-1"), Choose(XK_v, XK_z));
    }

    // The dialog `title` opened by `open`; a sample that leaves no such dialog failed.
    Sample OpenDialog(const std::string& title, const std::function<Sample()>& open) {
        Sample s = open();
        if (s.ok && !program_->FindWindow(title)) {
            s.ok = false;
            s.failure = "the dialog " + title + " did not show";
        }
        return s;
    }

    void CloseDialog(const std::string& title) {
        if (const std::optional<TopWindow> dialog = program_->FindWindow(title)) {
            screen_.Focus(dialog->id);
            Step(XK_Escape);
        }
    }

    // Query DataBase's "<All>": the first entry clicked, then Query timed.
    Sample QueryAll(const std::string& title) {
        const std::optional<TopWindow> dialog = program_->FindWindow(title);
        if (!dialog) {
            Sample none;
            none.failure = "no Query dialog";
            return none;
        }
        const Point all = Terravex::InDialog(*dialog, kAllEntry);
        screen_.MovePointer(all.x, all.y);
        Rest();
        screen_.Click();
        Rest();
        const Point query = Terravex::InDialog(*dialog, kQueryButton);
        screen_.MovePointer(query.x, query.y);
        Rest();
        Sample s = MeasureChange(screen_, Rule(), [this] { return screen_.Click(); });
        if (s.ok && program_->FindWindow(title)) {
            s.ok = false;
            s.failure = "the Query dialog stayed";
        }
        return s;
    }

    // Show All Labels on or off, and the selection wiped.
    void ShowNames() {
        program_->FocusMain();
        Menu(XK_o);
        Step(XK_h);
    }
    void WipeClear() {
        program_->FocusMain();
        Menu(XK_c);
        Step(XK_w);
    }

    // The Query dialog opened from the Commands menu; its caption names the database.
    Sample OpenQueryDatabase(const std::string& title) {
        return OpenDialog(title, [this] { return Choose(XK_c, XK_q); });
    }

    Connection& screen() { return screen_; }
    const Options& options() const { return stage_.options; }

private:
    Stage& stage_;
    Table& table_;
    Connection& screen_;
    int factor_;
    std::unique_ptr<Terravex> program_;
    std::unique_ptr<QtPeer> peer_;
};

const char* const kQueryPlaces = "Query Places";

void SortedNamesPeer(const Options& options, const std::string& workdir, Series& series) {
    series.AddPeer(MeasureProcess(
        Command({"sqlite3", "places.sqlite", "SELECT name FROM places ORDER BY name;"}, workdir)));
    (void)options;
}

}  // namespace

bool VectorMapScene(Stage& stage, Table& table, int factor) {
    Scene scene(stage, table, factor);
    scene.StartQtPeer();
    if (!scene.Start("ub"))
        return false;
    for (int round = 0; round < stage.options.repetitions && scene.running(); ++round) {
        const bool down = round % 2 == 0;
        scene.Record(scene.Id("scroll"), scene.ScrollStep(down), true);
        scene.Zooms("");
        if (factor == 1) {
            scene.Record("query-map", scene.OpenDialog("Query Map", [&scene] {
                scene.Menu(XK_c);
                scene.Step(XK_Down);
                return MeasureChange(scene.screen(), scene.Rule(),
                                     [&scene] { return scene.screen().Key(XK_Return); });
            }));
            scene.CloseDialog("Query Map");
        }
        const Sample opened = scene.OpenQueryDatabase(kQueryPlaces);
        if (factor == 1) {
            scene.Record("query-db", opened);
            SortedNamesPeer(scene.options(), stage.workdir, *table.Find("query-db"));
        }
        scene.Record(scene.Id("query-all"), scene.QueryAll(kQueryPlaces));
        scene.CloseDialog(kQueryPlaces);
        scene.ShowNames();
        scene.Record(scene.Id("scroll-labelled"), scene.ScrollStep(down));
        scene.ShowNames();
        scene.WipeClear();
        if (factor == 1) {
            scene.Record("find-address", scene.OpenDialog("Find Address", [&scene] {
                return scene.Choose(XK_c, XK_f);
            }));
            scene.CloseDialog("Find Address");
        }
    }
    return scene.running();
}

bool PaintedMapScene(Stage& stage, Table& table) {
    Scene scene(stage, table, 1);
    if (!scene.Start("usp"))
        return false;
    // The sample opens at its saved zoom factor.
    scene.Menu(XK_v);
    scene.Step(XK_z);
    for (int round = 0; round < stage.options.repetitions && scene.running(); ++round) {
        scene.Record("usp-scroll", scene.ScrollStep(round % 2 == 0));
        scene.Zooms("usp-");
    }
    return scene.running();
}

bool StartupScene(const Options& options, const std::string& workdir, Table& table) {
    const std::unique_ptr<Xvfb> server = Xvfb::Start({{1100, 887}});
    if (!server)
        return false;
    const std::unique_ptr<Connection> screen = Connection::Connect(server->display());
    if (!screen)
        return false;
    Series& series = *table.Find("startup");
    screen->Trace(options.trace);
    // The pointer away from where the window opens.
    screen->MovePointer(1099, 886);
    SettleRule rest;
    rest.quiet = options.quiet;
    rest.busy = {server->pid()};
    const ProgramSetup setup{options.program, workdir, server->display(), "code=usc\n", 1};
    for (int round = 0; round < options.repetitions; ++round) {
        screen->Settle(Clock::now(), rest);
        screen->Forget();
        Clock::time_point started;
        std::unique_ptr<Terravex> program =
            Terravex::Launch(*screen, server->pid(), setup, &started);
        if (!program)
            return false;
        Sample s;
        const Change change = screen->Settle(started, program->StartupRule(options.quiet));
        if (change.timed_out || !program->FindMainWindow()) {
            s.failure = "the main window did not show";
        } else {
            s.ok = true;
            s.ms = Milliseconds(change.last - started).count();
            s.pixels = change.pixels;
        }
        series.Add(s);
        if (options.verbose)
            std::fprintf(stderr, "  %-20s %s %8.2f ms\n", "startup", s.ok ? "  " : "!!", s.ms);
        program.reset();
        series.AddFloor(MeasureProcess(
            Command({"gdal_rasterize", "-q", "-burn", "0", "-init", "255", "-ts", "800", "600",
                     "-ot", "Byte", "usc-roads.geojson", "usc-roads.tif"},
                    workdir)));
    }
    return true;
}

}  // namespace watch
