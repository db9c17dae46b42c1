// Record files: reading one record at a random offset; restructuring 1 MiB with every third
// record deleted, beside a plain copy of the same file.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/bench_dir.h"
#include "mapdata/record.h"
#include "mapdata/recordops.h"
#include "mapdata/session.h"
#include "platform/base/file.h"

namespace {

constexpr int kSites = 3;  // a single-point database

void BM_ReadRecordAtRandomOffsets(benchmark::State& state) {
    BenchDir dir;
    mapdata::Session().code = "bch";
    mapdata::Session().databases[kSites].type = 0;
    std::string file;
    std::vector<std::uint32_t> offsets;
    for (int i = 0; file.size() < (4u << 20); ++i) {
        offsets.push_back(static_cast<std::uint32_t>(file.size()));
        file += "Site " + std::to_string(i) + "||Text one||Text two||Text three||usc||";
        const std::string road = RoadRecord("", 1 + i % 3, i);
        file += road.substr(2);
    }
    WriteBenchFile("bch3.fil", file);
    std::mt19937 random(1);
    std::uniform_int_distribution<std::size_t> pick(0, offsets.size() - 1);
    mapdata::RecordBuffer record;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mapdata::ReadRecord(kSites, offsets[pick(random)], record));
    }
    state.counters["records"] = static_cast<double>(offsets.size());
}
BENCHMARK(BM_ReadRecordAtRandomOffsets)->Unit(benchmark::kMicrosecond);

// A road file of 1 MiB in which every third record is marked deleted.
std::string MegabyteWithDeletions() {
    std::string file;
    for (int i = 0; file.size() < (1u << 20); ++i) {
        std::string record = RoadRecord("Street " + std::to_string(i), 1 + i % 40, i);
        if (i % 3 == 2)
            record[0] = '!';
        file += record;
    }
    return file;
}

void BM_Restructure1MiB(benchmark::State& state) {
    BenchDir dir;
    mapdata::Session().code = "bch";
    const std::string file = MegabyteWithDeletions();
    for (auto _ : state) {
        state.PauseTiming();
        WriteBenchFile("bch0.fil", file);
        state.ResumeTiming();
        mapdata::Restructure(0);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_Restructure1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file read whole and written to a new file beside it, flushed and renamed over it:
// the work a restructure cannot avoid.
void BM_CopySafely1MiB(benchmark::State& state) {
    BenchDir dir;
    const std::string file = MegabyteWithDeletions();
    for (auto _ : state) {
        state.PauseTiming();
        WriteBenchFile("bch0.fil", file);
        state.ResumeTiming();
        const mapdata::FileBytes bytes = mapdata::ReadWholeFile("bch0.fil");
        benchmark::DoNotOptimize(platform::ReplaceFileContents("bch0.fil", bytes.bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_CopySafely1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain copy to another file, without flushing to the disk.
void BM_CopyPlain1MiB(benchmark::State& state) {
    BenchDir dir;
    const std::string file = MegabyteWithDeletions();
    WriteBenchFile("bch0.fil", file);
    for (auto _ : state) {
        const mapdata::FileBytes bytes = mapdata::ReadWholeFile("bch0.fil");
        auto out = platform::File::Create("copy.fil");
        benchmark::DoNotOptimize(out->Write(bytes.bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_CopyPlain1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
