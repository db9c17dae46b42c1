// Drawing speed of a full road network: one repaint of the main window and one thumbnail.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "mapdata/draw.h"
#include "mapdata/mappoints.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "platform/dc.h"
#include "platform/surface.h"

namespace {

// A full map-point table: roads of ten points each over a 3000 x 2000 map.
void LoadFullTable() {
    // This is the table the benchmarks below hand to DrawRoads. Both call this function first, and
    // clearing the points lets the second call refill the table instead of doubling it.
    mapdata::MapPointTable& table = mapdata::MapPoints();
    table.loaded = true;
    table.points.clear();
    std::uint32_t record = 0;
    for (int i = 0; i < mapdata::kMaxMapPoints; ++i) {
        const int road = i / 10;
        const int step = i % 10;
        // Point 25 is step 5 of road 2: x = 74 + 115 = 189 and y = 106 + 34 = 140. The largest
        // values, 3206 and 2033, fit 16 bits but reach slightly past the extent set below.
        const auto x = static_cast<std::int16_t>((road * 37) % 3000 + step * 23);
        const auto y = static_cast<std::int16_t>((road * 53) % 2000 + (step % 3) * 17);
        // The offset moves on before the road's first point is stored, so the first road carries
        // 60, the next 120, and the ten points of a road share one value.
        if (step == 0)
            record += 60;
        table.points.push_back(
            mapdata::MapPoint{step == 0 ? 'M' : 'L', mapdata::WorldPoint{x, y}, record});
    }
    mapdata::Session().extent = {3000, 2000};
}

void BM_DrawRoadsMainWindow(benchmark::State& state) {
    LoadFullTable();
    const mapdata::DrawingView view = mapdata::DrawingView::Screen(2, 0, 0);
    platform::Surface surface(1500, 1000);
    for (auto _ : state) {
        // The context is made anew for each pass, so its setup and teardown are timed with the
        // drawing. The rectangle spans the whole surface, so nothing of the window is left out.
        platform::DrawingContext dc(surface, platform::Rect{0, 0, 1500, 1000});
        benchmark::DoNotOptimize(mapdata::DrawRoads(dc, view, mapdata::Session(),
                                                    mapdata::MapPoints(), {1500, 1000},
                                                    mapdata::kRoadsOnScreen));
    }
    // Reports points per second; the count is exact because LoadFullTable stores one point per
    // loop step up to kMaxMapPoints.
    state.SetItemsProcessed(state.iterations() * mapdata::kMaxMapPoints);
}
BENCHMARK(BM_DrawRoadsMainWindow)->Unit(benchmark::kMillisecond);

void BM_DrawRoadsThumbnail(benchmark::State& state) {
    LoadFullTable();
    platform::Surface surface(250, 200);
    // Fitted reads the session's extent, so LoadFullTable has to run before this line. The view is
    // worked out once and stays outside the timing.
    const mapdata::DrawingView view =
        mapdata::DrawingView::Fitted(mapdata::Session().extent, surface.size());
    for (auto _ : state) {
        platform::DrawingContext dc(surface, platform::Rect{0, 0, 250, 200});
        benchmark::DoNotOptimize(mapdata::DrawRoads(dc, view, mapdata::Session(),
                                                    mapdata::MapPoints(), surface.size(),
                                                    mapdata::kRoadsThumbnail));
    }
    // Counts table points, not pixels or visible lines, so this rate can be set beside the main
    // window's.
    state.SetItemsProcessed(state.iterations() * mapdata::kMaxMapPoints);
}
BENCHMARK(BM_DrawRoadsThumbnail)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
