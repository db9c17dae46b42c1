// What the user waits for, on maps at the formats' limits: the real program, booted on the
// benchmark map "ub" (bench/make-bench-map.sh: 18273 points of U.S. county lines, 18300 places)
// and on the sample painted map usp, in an 800 x 600 client area. Each figure runs from the
// command or scroll-bar click to the frame handed to the display.
//
// Under Xvfb (`xvfb-run -a -s "-screen 0 1280x1024x24" bench_interaction`) the frames go to
// an X server; without a display, to Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "bench/bench_program.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapview/view.h"
#include "platform/scrollbar.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr platform::Size kClient{800, 600};

// One scratch directory with both maps, made once; one program at a time.
struct Maps {
    BenchDir dir;
    bool made = bench::MakeBenchMap();
    Maps() { bench::CopySampleMap("usp"); }
};

Maps& TheMaps() {
    static Maps maps;
    return maps;
}

std::unique_ptr<bench::Program>& Current() {
    static std::unique_ptr<bench::Program> program;
    return program;
}

bench::Program* ProgramOn(benchmark::State& state, const std::string& code) {
    if (!TheMaps().made) {
        state.SkipWithError("bench/make-bench-map.sh failed");
        return nullptr;
    }
    if (!Current() || mapdata::Session().code != code) {
        Current().reset();
        Current() = std::make_unique<bench::Program>(code, kClient);
    }
    if (!Current()->ok()) {
        state.SkipWithError("the program did not start on the map");
        return nullptr;
    }
    return Current().get();
}

// No query selection and no labels: the map alone.
void ClearSelection(bench::Program& program) {
    if (mapview::Options().show_names)
        program.Command(cmd::kShowAllLabels);
    if (mapdata::Selection().exists)
        program.Command(cmd::kWipeClear);
}

// The Query dialog on database `db` (0: Query Map on the road file), its "<All>" entry chosen
// so that the first 5000 names are queried, and every name shown beside its point.
void QueryAllLabelled(bench::Program& program) {
    if (mapdata::Selection().entries.size() < 5000) {
        using namespace query_ids;
        program.Command(
            cmd::kQueryDatabase,
            {[](platform::HWND d) { platform::testing::ClickListEntry(d, kNameList, 0); },
             [](platform::HWND d) { platform::testing::ClickControl(d, kQuery); }});
    }
    if (!mapview::Options().show_names)
        program.Command(cmd::kShowAllLabels);
}

// From the command to its dialog shown with its list filled; the dialog is then cancelled
// (not timed).
void TimeDialogOpen(benchmark::State& state, int command, int list_id, int cancel_id) {
    bench::Program* program = ProgramOn(state, "ub");
    if (!program)
        return;
    ClearSelection(*program);
    std::size_t entries = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::optional<Clock::time_point> shown;
        program->Command(command, {[&](platform::HWND dialog) {
                             shown = Clock::now();
                             entries = platform::testing::ListEntries(dialog, list_id).size();
                             platform::testing::ClickControl(dialog, cancel_id);
                         }});
        if (!shown) {
            state.SkipWithError("the dialog did not open");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*shown - start).count());
    }
    state.counters["entries"] = static_cast<double>(entries);
}

void BM_QueryMapOpen(benchmark::State& state) {
    TimeDialogOpen(state, cmd::kQueryMap, query_ids::kNameList, query_ids::kCancel);
}
BENCHMARK(BM_QueryMapOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_QueryDatabaseOpen(benchmark::State& state) {
    TimeDialogOpen(state, cmd::kQueryDatabase, query_ids::kNameList, query_ids::kCancel);
}
BENCHMARK(BM_QueryDatabaseOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_FindAddressOpen(benchmark::State& state) {
    TimeDialogOpen(state, cmd::kFindAddress, find_ids::kStreetList, find_ids::kCancel);
}
BENCHMARK(BM_FindAddressOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// One click on the vertical scroll bar's arrow, down and up in turn, from the middle of the
// map: the click, the scroll message, the repaint and the frame.
void TimeScrollSteps(benchmark::State& state, bench::Program& program) {
    platform::PostMessage(program.main(), platform::WM_VSCROLL, platform::SB_THUMBPOSITION,
                          platform::MakeScrollParam(300));
    program.Pump();
    bool down = true;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        platform::testing::ClickScrollBar(program.main(), platform::SB_VERT,
                                          down ? platform::SB_LINEDOWN : platform::SB_LINEUP);
        program.Pump();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        down = !down;
    }
}

void BM_ScrollStep(benchmark::State& state) {
    bench::Program* program = ProgramOn(state, "ub");
    if (!program)
        return;
    ClearSelection(*program);
    program->Command(cmd::kZoomBase + 1);
    TimeScrollSteps(state, *program);
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ScrollStepLabelled(benchmark::State& state) {
    bench::Program* program = ProgramOn(state, "ub");
    if (!program)
        return;
    program->Command(cmd::kZoomBase + 1);
    QueryAllLabelled(*program);
    if (mapdata::Selection().entries.size() < 5000) {
        state.SkipWithError("the query did not select 5000 points");
        return;
    }
    TimeScrollSteps(state, *program);
    state.counters["points"] = static_cast<double>(mapdata::Selection().entries.size());
}
BENCHMARK(BM_ScrollStepLabelled)->Unit(benchmark::kMillisecond)->UseManualTime();

// The Zoom menu's factors 1 and 2 in turn: the command, the new scroll range, the repaint of
// the map, mini view and ribbon, and the frame.
void TimeZoomChanges(benchmark::State& state, bench::Program& program) {
    int zoom = 2;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        program.Command(cmd::kZoomBase + zoom);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        zoom = zoom == 2 ? 1 : 2;
    }
}

void BM_ZoomChange(benchmark::State& state) {
    bench::Program* program = ProgramOn(state, "ub");
    if (!program)
        return;
    ClearSelection(*program);
    TimeZoomChanges(state, *program);
}
BENCHMARK(BM_ZoomChange)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PaintedZoomChange(benchmark::State& state) {
    bench::Program* program = ProgramOn(state, "usp");
    if (!program)
        return;
    TimeZoomChanges(state, *program);
}
BENCHMARK(BM_PaintedZoomChange)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Current().reset();
    benchmark::Shutdown();
    return 0;
}
