/*
 * Starts the program under test, finds its windows by process id and works out where to click.
 * Launch writes the settings and spawns the process, which the object ends when destroyed.
 * FindMainWindow must succeed before sizing, focusing or asking for points, since those work from
 * the window it stored in main_.
 */
#include "terravex.h"

#include <fstream>

#include "process.h"

namespace watch {
namespace {

constexpr int kMenuHeight = 20;
constexpr int kScrollBarWidth = 17;
// The title picture's window is narrower than this; the main window at its smallest wider.
constexpr int kNarrowestMainWindow = 500;

}  // namespace

std::unique_ptr<Terravex> Terravex::Launch(Connection& screen, pid_t server,
                                           const ProgramSetup& setup, Clock::time_point* started) {
    const std::string ini = setup.workdir + "/win.ini";
    // The temporary stream is closed at the end of this statement, so the settings are on file
    // before the process starts.
    std::ofstream(ini, std::ios::trunc) << "[Terravex]\n" << setup.win_ini;
    Command command({setup.program}, setup.workdir);
    command.env = {"DISPLAY=" + setup.display,
                   "TERRAVEX_WININI=" + ini,
                   "QT_QPA_PLATFORM=xcb",
                   "WAYLAND_DISPLAY",
                   "QT_SCALE_FACTOR=" + std::to_string(setup.factor),
                   "TERRAVEX_QUIT_AFTER_FIRST_PAINT"};
    // Taken after the settings are written and the command is built, so neither counts towards the
    // startup time.
    if (started)
        *started = Clock::now();
    const pid_t pid = Spawn(command);
    if (pid < 0)
        return nullptr;
    return std::unique_ptr<Terravex>(new Terravex(screen, server, pid, setup.factor));
}

Terravex::~Terravex() {
    End(pid_);
}

bool Terravex::running() const {
    return Running(pid_);
}

SettleRule Terravex::Rule(std::chrono::milliseconds quiet) const {
    SettleRule rule;
    rule.quiet = quiet;
    rule.busy = {pid_, server_};
    return rule;
}

SettleRule Terravex::StartupRule(std::chrono::milliseconds quiet) {
    SettleRule rule = Rule(quiet);
    // The lambda holds this object's address, so the rule must not outlive it. A successful check
    // also fills main_.
    rule.ready = [this] { return FindMainWindow().has_value(); };
    return rule;
}

std::optional<TopWindow> Terravex::FindMainWindow() {
    for (const TopWindow& w : screen_.TopWindows()) {
        // The size limit grows with the scale factor: at factor 2 a window must be wider than 1000
        // device pixels.
        if (w.pid == pid_ && w.title.starts_with("Terravex ") &&
            w.width > kNarrowestMainWindow * factor_) {
            main_ = w;
            return w;
        }
    }
    return std::nullopt;
}

std::optional<TopWindow> Terravex::FindWindow(std::string_view title) {
    for (const TopWindow& w : screen_.TopWindows()) {
        if (w.pid == pid_ && w.title == title)
            return w;
    }
    return std::nullopt;
}

std::optional<TopWindow> Terravex::FindOtherWindow() {
    for (const TopWindow& w : screen_.TopWindows()) {
        // Until FindMainWindow has succeeded, main_ holds no real id and the main window itself
        // could be returned here.
        if (w.pid == pid_ && w.id != main_.id)
            return w;
    }
    return std::nullopt;
}

void Terravex::SizeClient(int width, int height) {
    // For a client area of 800 x 600 the window becomes 817 x 637, or 1634 x 1274 at factor 2.
    screen_.MoveResize(main_.id, main_.x, main_.y, (width + kScrollBarWidth) * factor_,
                       (height + kMenuHeight + kScrollBarWidth) * factor_);
    // The stored size is updated by hand so that ClientArea and VerticalArrow fit the new size
    // without another window search.
    main_.width = (width + kScrollBarWidth) * factor_;
    main_.height = (height + kMenuHeight + kScrollBarWidth) * factor_;
}

Area Terravex::ClientArea() const {
    return {main_.x, main_.y + kMenuHeight * factor_, main_.width - kScrollBarWidth * factor_,
            main_.height - (kMenuHeight + kScrollBarWidth) * factor_};
}

Point Terravex::VerticalArrow(bool down) const {
    const int x = main_.x + main_.width - kScrollBarWidth * factor_ / 2;
    const int bar_top = main_.y + kMenuHeight * factor_;
    const int bar_bottom = main_.y + main_.height - kScrollBarWidth * factor_;
    // The arrows are taken to be as high as the bar is wide. With an 817 x 637 window at (0, 0)
    // and factor 1, half is 8, so the down arrow is at (809, 612) and the up arrow at (809, 28).
    const int half = kScrollBarWidth * factor_ / 2;
    return {x, down ? bar_bottom - half : bar_top + half};
}

Point Terravex::InDialog(const TopWindow& dialog, const DialogSpot& spot) {
    // Multiplying before dividing keeps the integer result from collapsing to 0: 30 of 200 units
    // in a dialog 400 pixels wide gives 60. Both template sizes must be nonzero.
    return {dialog.x + spot.x * dialog.width / spot.template_width,
            dialog.y + spot.y * dialog.height / spot.template_height};
}

void Terravex::FocusMain() {
    screen_.Focus(main_.id);
}

}  // namespace watch
