// Road loading: the road file in blocks of the program's size and of a small odd size, which
// must give the same table (a record may straddle any block boundary).
#include <cstdint>
#include <vector>

#include "mapdata/mappoints.h"
#include "tests/fuzz/fieldmutator.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EnterScratchFolder();
    static fuzz::QuietReporter quiet;
    fuzz::WriteInput("fz0.fil", data, size);
    std::vector<mapdata::MapPoint> whole;
    std::vector<mapdata::MapPoint> pieces;
    const mapdata::RoadLoad a = mapdata::LoadRoadFile("fz0.fil", whole);
    const mapdata::RoadLoad b = mapdata::LoadRoadFile("fz0.fil", pieces, 1 + size % 13);
    if (a != b || whole != pieces)
        fuzz::Fail("the table depends on the block size");
    if (whole.size() > std::size_t{mapdata::kMaxMapPoints})
        fuzz::Fail("more points than the table holds");
    for (const mapdata::MapPoint& p : whole) {
        if (p.record >= size)
            fuzz::Fail("a point of a record past the end");
    }
    return 0;
}

// The road file is a file of multi-point records.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned seed) {
    return fuzz::MutateFields(data, size, max_size, seed, fuzz::kMultiPointRecords);
}

extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data1, std::size_t size1,
                                                 const std::uint8_t* data2, std::size_t size2,
                                                 std::uint8_t* out, std::size_t max_out_size,
                                                 unsigned seed) {
    return fuzz::CrossFields(data1, size1, data2, size2, out, max_out_size, seed,
                             fuzz::kMultiPointRecords);
}
