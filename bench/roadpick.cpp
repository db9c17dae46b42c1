// The road window's hit test over a full map-point table of 18299 points: a click that hits
// no point walks the table twice, for the points and then for the segments.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "mapdata/types.h"
#include "mapview/roadpick.h"

namespace {

// Roads of 2 to 18 points in rows 40 units apart, points 30 units apart along them: a click
// between rows hits nothing, a click between two points of a row hits a segment only.
std::vector<mapdata::MapPoint> FullTable() {
    std::vector<mapdata::MapPoint> table;
    std::uint32_t record = 0;
    int x = 0;
    int y = 0;
    for (int road = 0; table.size() < mapdata::kMaxMapPoints - 1; ++road) {
        const int count = 2 + road % 17;
        for (int i = 0; i < count && table.size() < mapdata::kMaxMapPoints - 1; ++i) {
            table.push_back({i == 0 ? 'M' : 'L',
                             {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)},
                             record});
            x += 30;
        }
        record += 100;
        if (x > 30000) {
            x = 0;
            y += 40;
        }
        x += 45;
    }
    return table;
}

void Pick(benchmark::State& state, mapdata::WorldPoint click) {
    const std::vector<mapdata::MapPoint> table = FullTable();
    for (auto _ : state) {
        const mapview::RoadHits hits = mapview::RoadsUnderClick(table, click, 2);
        benchmark::DoNotOptimize(hits.count);
    }
    state.counters["points"] = static_cast<double>(table.size());
}

void BM_PickNothing(benchmark::State& state) {
    Pick(state, {100, 20});
}
BENCHMARK(BM_PickNothing)->Unit(benchmark::kMicrosecond);

void BM_PickOnARoad(benchmark::State& state) {
    Pick(state, {15000, 400});
}
BENCHMARK(BM_PickOnARoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
