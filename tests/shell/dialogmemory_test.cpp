// Opening and closing a dialog leaves the program's memory as it was: each dialog is opened
// and closed 200 times as the user does it, after a warm-up, and the heap in use is compared.
// The leak checker of the sanitizer build looks at the same run when the test program ends.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "mapview/handles.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/printertesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/record_bytes.h"

#if defined(__SANITIZE_ADDRESS__)
#define TERRAVEX_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERRAVEX_TEST_ASAN 1
#endif
#endif
#if defined(TERRAVEX_TEST_ASAN)
// The sanitizer's allocator interface (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace pt = platform::testing;
using platform::HWND;

namespace {

// The bytes that live allocations hold: the sanitizer's exact count, or malloc's (which also
// counts the small blocks its per-thread caches keep).
std::int64_t HeapInUse() {
#if defined(TERRAVEX_TEST_ASAN)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

// Qt's painting fills large areas on worker threads that it starts one at a time, when a fill
// finds none free, and keeps for a while: each holds some heap of its own for as long.
std::int64_t Threads() {
    std::int64_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

constexpr int kWarmUp = 10;
constexpr int kRounds = 200;
// What the heap may grow by over the openings: less than 40 bytes an opening (nothing in the
// sanitizer build, whose count is exact), and what each worker thread that came meanwhile holds.
constexpr std::int64_t kTolerance = 8 * 1024;
constexpr std::int64_t kPerThread = 16 * 1024;

// A map with 2000 places, 200 roads, a map catalogue and the PDF printer.
std::map<std::string, std::string> MapFiles() {
    std::map<std::string, std::string> files;
    files["usc.ini"] =
        "[setup]\nname=Memory\nunit=miles\nscale=100\nwidth=2000\nheight=2000\n"
        "[DataBase]\ndb0=Roads\ndb1=Places\n[dbtype]\ntype1=0\n";
    std::string roads;
    for (int i = 0; i < 200; ++i) {
        const auto x = static_cast<std::int16_t>(10 * i);
        roads += testbytes::Road("Road " + std::to_string(i), {{x, 10}, {x, 1900}});
    }
    files["usc0.fil"] = roads;
    std::string places;
    for (int i = 0; i < 2000; ++i) {
        const auto x = static_cast<std::int16_t>(i % 1900);
        const auto y = static_cast<std::int16_t>(i / 2);
        places +=
            testbytes::Site("Place " + std::to_string(i), "one", "two", "three", "", {{x, y}});
    }
    files["usc1.fil"] = places;
    files["guide.ini"] = "[Maps]\nMemory:usc\n";
    files["win.ini"] = "[windows]\ndevice=Terravex PDF,pdf,map.pdf\n";
    return files;
}

// A modal dialog of a menu command, closed with its button `close`.
void ModalDialog(MapProgram& program, int command, int close) {
    program.Command(command, {[close](HWND d) { pt::ClickControl(d, close); }});
}

// The modeless update dialog of a menu command, closed with its button `close`.
void ModelessDialog(MapProgram& program, int command, int close) {
    program.Command(command);
    const HWND dialog = mapview::Windows().update_dialog;
    ASSERT_NE(dialog, 0u);
    pt::ClickControl(dialog, close);
    program.Pump();
    ASSERT_EQ(mapview::Windows().update_dialog, 0u);
}

// Printer Setup, answered by the test side with a small paper, then Print Map's dialog, Abort
// pressed while the first band goes to the printer.
void PrintDialogs(MapProgram& program) {
    pt::SetPrinterPageSetupAnswer([](platform::PrinterPage& page) {
        page = platform::PrinterPage{.width_mm = 60, .height_mm = 60};
        return platform::kPrinterSetupOk;
    });
    program.Command(cmd::kPrintSetup);
    pt::SetPrinterPageSetupAnswer(nullptr);
    pt::SetPrinterBandHook([](int band) {
        if (band != 2)
            return;
        if (const HWND dialog = pt::FindWindowByCaption("Print Map"))
            pt::ClickControl(dialog, 1);
    });
    program.Command(cmd::kPrintMap);
    pt::SetPrinterBandHook(nullptr);
    ASSERT_EQ(pt::FindWindowByCaption("Print Map"), 0u);
}

// The help viewer on the program's guide, closed with Esc.
void HelpViewer(MapProgram& program) {
    std::filesystem::copy_file(std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data" / "guide.hlp",
                               program.dir() / "guide.hlp",
                               std::filesystem::copy_options::overwrite_existing);
    program.Command(cmd::kHelp);
    ASSERT_TRUE(pt::HelpViewerOpen());
    ASSERT_TRUE(pt::HelpViewerKey("Esc"));
    program.Pump();
    ASSERT_FALSE(pt::HelpViewerOpen());
}

struct Opening {
    const char* name;
    std::function<void(MapProgram&)> open_and_close;
};

// The test's name says which dialog failed.
void PrintTo(const Opening& opening, std::ostream* out) {
    *out << opening.name;
}

const Opening kOpenings[] = {
    {"SelectDatabase",
     [](MapProgram& p) { ModalDialog(p, cmd::kSelectDatabase, dbselect_ids::kAccept); }},
    {"ChangeDbAttributes",
     [](MapProgram& p) { ModalDialog(p, cmd::kChangeDbAttributes, platform::IDCANCEL); }},
    {"SetScale", [](MapProgram& p) { ModalDialog(p, cmd::kSetScale, scale_ids::kCancel); }},
    {"ChangeMap", [](MapProgram& p) { ModalDialog(p, cmd::kChangeMap, guide_ids::kCancel); }},
    {"InitializeNewMap",
     [](MapProgram& p) { ModalDialog(p, cmd::kInitializeNewMap, install_ids::kQuit); }},
    {"QueryDatabase",
     [](MapProgram& p) { ModalDialog(p, cmd::kQueryDatabase, query_ids::kCancel); }},
    {"QueryMap", [](MapProgram& p) { ModalDialog(p, cmd::kQueryMap, query_ids::kCancel); }},
    {"FindAddress", [](MapProgram& p) { ModalDialog(p, cmd::kFindAddress, find_ids::kCancel); }},
    {"SelectOverlay",
     [](MapProgram& p) { ModalDialog(p, cmd::kSelectOverlay, overlay_ids::kCancel); }},
    {"SaveOverlay",
     [](MapProgram& p) { ModalDialog(p, cmd::kSaveOverlay, saveover_ids::kCancel); }},
    {"UpdateDatabase",
     [](MapProgram& p) { ModelessDialog(p, cmd::kUpdateDatabase, add_ids::kQuit); }},
    {"UpdateMap", [](MapProgram& p) { ModelessDialog(p, cmd::kUpdateMap, road_ids::kExit); }},
    {"PrintSetupAndPrintMap", PrintDialogs},
    {"Help", HelpViewer},
};

// What the test side notes of the texts drawn grows with every repaint; it is not the
// program's.
void ForgetDrawnTexts() {
    const mapview::MainWindowHandles& w = mapview::Windows();
    for (const HWND hwnd :
         {w.main_window, w.ribbon, w.mini_view, w.scale_window, w.legend_window, w.road_window}) {
        if (hwnd)
            pt::ClearDrawnTexts(hwnd);
    }
}

class DialogMemory : public ::testing::TestWithParam<Opening> {};

TEST_P(DialogMemory, OpeningAndClosingItLeavesTheHeapAsItWas) {
    MapProgram program(MapFiles());
    ASSERT_NE(program.main_window(), 0u);
    const Opening& opening = GetParam();
    pt::StartPaintingWorkers();
    for (int i = 0; i < kWarmUp; ++i) {
        opening.open_and_close(program);
        ForgetDrawnTexts();
    }
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::int64_t heap = HeapInUse();
    const std::int64_t threads = Threads();
    for (int i = 0; i < kRounds && !::testing::Test::HasFatalFailure(); ++i) {
        opening.open_and_close(program);
        ForgetDrawnTexts();
    }
    const std::int64_t grown = HeapInUse() - heap;
    const std::int64_t new_threads = std::max<std::int64_t>(0, Threads() - threads);
    EXPECT_LE(grown, kTolerance + kPerThread * new_threads)
        << grown << " bytes more after " << kRounds << " openings (" << new_threads
        << " new threads)";
    EXPECT_TRUE(pt::MessageBoxesShown().empty()) << pt::MessageBoxesShown().front().text;
    EXPECT_FALSE(program.ended());
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogMemory, ::testing::ValuesIn(kOpenings),
                         [](const ::testing::TestParamInfo<Opening>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
