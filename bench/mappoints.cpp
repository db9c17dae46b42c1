// Loading the road network: a road file of 18299 points, the most the table takes.
#include <benchmark/benchmark.h>

#include "bench/bench_dir.h"
#include "mapdata/mappoints.h"
#include "mapdata/session.h"
#include "mapdata/types.h"

namespace {

std::string FullRoadFile() {
    std::string file;
    // One point short of kMaxMapPoints.
    int left = mapdata::kMaxMapPoints - 1;
    for (int road = 0; left > 0; ++road) {
        // Road lengths cycle from 2 to 18 points, and road 17 starts again at 2. The minimum cuts
        // the last road short so that the total comes out exact.
        const int count = std::min(left, 2 + road % 17);
        file += RoadRecord("Road " + std::to_string(road), count, road);
        left -= count;
    }
    return file;
}

void BM_LoadMapPoints(benchmark::State& state) {
    BenchDir dir;
    mapdata::Session().code = "bch";
    const std::string file = FullRoadFile();
    // The bare name lands in the scratch directory because dir was constructed first. The name
    // starts with the session code set above.
    WriteBenchFile("bch0.fil", file);
    for (auto _ : state) {
        mapdata::LoadMapPoints();
        benchmark::DoNotOptimize(mapdata::MapPoints().points.data());
    }
    // Checked after the loop, so it also catches points piling up from one load to the next.
    if (mapdata::MapPoints().points.size() != mapdata::kMaxMapPoints - 1)
        state.SkipWithError("wrong point count");
    state.counters["points"] = static_cast<double>(mapdata::MapPoints().points.size());
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_LoadMapPoints)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
