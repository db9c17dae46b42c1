#include "tests/support/harness.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/application.h"
#include "platform/dialogtesting.h"
#include "platform/queue.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "resources/resources_internal.h"
#include "shell/startup.h"
#include "shell/state.h"

using namespace platform;

namespace {

void ResetProgramState() {
    App() = AppState{};
    Record() = RecordBuffer{};
    MapPoints() = MapPointTable{};
    Session() = MapSession{};
    View() = MapView{};
    Main() = MainWindow{};
    Labels() = LabelTable{};
    Distances() = DistanceState{};
    Opts() = Options{};
    Pointer() = PointerState{};
    Selection() = QuerySelection{};
    Print() = PrintFactors{};
}

}  // namespace

std::map<std::string, std::string> SampleMapFiles() {
    const std::string road("default||M\x01\x00\x01\x00||", 16);
    return {
        {"usc.ini", "[setup]\nname=Sample\nunit=miles\nscale=100\nwidth=300\nheight=200\n"},
        {"usc0.fil", road},
    };
}

ProgramHarness::ProgramHarness(const std::map<std::string, std::string>& files) {
    for (const auto& [name, contents] : files)
        WriteFile(name, contents);
    if (const char* old = std::getenv("TERRAVEX_WININI"))
        old_wininit_ = old;
    ::setenv("TERRAVEX_WININI", dir_.File("win.ini").c_str(), 1);
    cwd_ = std::make_unique<ScopedWorkingDir>(dir_.path());
    EnsureApplication();
    testing::ResetPlatform();
    ResetProgramState();
    // The platform reset forgot the menu and cursor resources: register them again.
    RegisterProgramResources();
    RegisterMainMenu();
    RegisterCursors();
    RegisterDialogs();
    main_window_ = StartTerravex(SW_SHOWNORMAL);
    Pump();
}

ProgramHarness::~ProgramHarness() {
    testing::SetModalIdleHandler(nullptr);
    testing::ResetPlatform();
    ResetProgramState();
    cwd_.reset();
    if (old_wininit_)
        ::setenv("TERRAVEX_WININI", old_wininit_->c_str(), 1);
    else
        ::unsetenv("TERRAVEX_WININI");
}

std::optional<std::string> ProgramHarness::ReadFile(const std::string& name) const {
    std::ifstream in(dir_.File(name), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void ProgramHarness::WriteFile(const std::string& name, const std::string& contents) const {
    std::ofstream(dir_.File(name), std::ios::binary) << contents;
}

void ProgramHarness::Pump() {
    testing::PumpUntilIdle();
}

void ProgramHarness::Command(int id, std::deque<Step> steps) {
    testing::SetModalIdleHandler([&steps] {
        if (steps.empty())
            return false;
        Step step = std::move(steps.front());
        steps.pop_front();
        step(testing::ActiveDialog());
        return true;
    });
    SendMessage(main_window_, WM_COMMAND, static_cast<WPARAM>(id), 0);
    testing::SetModalIdleHandler(nullptr);
    Pump();
}

std::string CompareWithGolden(const Surface& picture, const std::string& name) {
    const std::string path = std::string(TERRAVEX_FIXTURES) + "/golden/" + name + ".txt";
    // The picture as text: its size, a palette of one code per colour (one printable character,
    // or two when the picture has more colours than characters), then the rows.
    std::map<std::uint32_t, std::size_t> palette;  // colour -> index in order of appearance
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t pixel = picture.Pixel(x, y) & 0xFFFFFFu;
            if (palette.emplace(pixel, colours.size()).second)
                colours.push_back(pixel);
        }
    }
    constexpr int kFirst = 33, kCount = 94;  // '!' to '~'
    const bool wide = colours.size() > kCount;
    const auto code = [wide](std::size_t i) {
        std::string c;
        if (wide)
            c += static_cast<char>(kFirst + static_cast<int>(i / kCount));
        c += static_cast<char>(kFirst + static_cast<int>(i % kCount));
        return c;
    };
    std::ostringstream text;
    text << picture.width() << ' ' << picture.height() << '\n';
    for (std::size_t i = 0; i < colours.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", colours[i]);
        text << code(i) << ' ' << hex << '\n';
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            text << code(palette[picture.Pixel(x, y) & 0xFFFFFFu]);
        text << '\n';
    }
    if (std::getenv("TERRAVEX_UPDATE_GOLDEN")) {
        std::ofstream(path) << text.str();
        return {};
    }
    std::ifstream in(path);
    if (!in)
        return "no golden picture " + path;
    std::ostringstream expected;
    expected << in.rdbuf();
    if (expected.str() == text.str())
        return {};
    return "picture differs from " + path + ":\n" + text.str();
}
