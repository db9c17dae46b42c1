// Record files: the record reader at every record's offset and past the end, with and without
// a reading pass (which must read the same), the record split and decode on the raw bytes, the
// query's file scan through a small window and the program's (which must list the same when
// no record outgrew the small one), and compaction.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "databases/queryscan.h"
#include "mapdata/record.h"
#include "mapdata/restructure.h"
#include "tests/fuzz/fieldmutator.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool SameRead(const mapdata::ReadResult& a, const mapdata::RecordBuffer& ra,
              const mapdata::ReadResult& b, const mapdata::RecordBuffer& rb) {
    return a.error == b.error && a.points == b.points && ra.name == rb.name &&
           ra.texts == rb.texts && ra.map_code == rb.map_code &&
           std::equal(ra.points.begin(), ra.points.begin() + a.points, rb.points.begin());
}

// The records at `offsets`, read from the file one by one and then within one reading pass.
void ReadBothWays(const std::vector<std::uint32_t>& offsets, mapdata::RecordType type) {
    std::vector<mapdata::ReadResult> results(offsets.size());
    std::vector<mapdata::RecordBuffer> records(offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i)
        results[i] = mapdata::ReadRecordFile("fz1.fil", offsets[i], type, records[i]);
    const mapdata::RecordReadingPass pass;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        mapdata::RecordBuffer kept;
        const mapdata::ReadResult b = mapdata::ReadRecordFile("fz1.fil", offsets[i], type, kept);
        if (!SameRead(results[i], records[i], b, kept))
            fuzz::Fail("a reading pass reads another record");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EnterScratchFolder();
    static fuzz::QuietReporter quiet;
    fuzz::WriteInput("fz1.fil", data, size);
    const auto bytes = std::as_bytes(std::span(data, size));
    for (const auto type : {mapdata::RecordType::SinglePoint, mapdata::RecordType::MultiPoint}) {
        // Record by record, as compaction and the tools walk a file.
        std::size_t at = 0;
        while (at < bytes.size()) {
            const mapdata::RecordLayout layout = mapdata::SplitRecord(bytes.subspan(at), type);
            mapdata::RecordBuffer record;
            const int points = mapdata::DecodeRecord(layout, type, record);
            if (points < 0 || points > mapdata::kMaxReadPoints)
                fuzz::Fail("decoded point count out of range");
            if (!layout.complete())
                break;
            at += layout.length;
        }
        const std::size_t window = 64 + size % 700;
        const databases::query::RecordScan scan =
            databases::query::ScanRecordFile("fz1.fil", type, window);
        // The scan's offsets are where the reader is asked to read; and at the file's ends.
        std::vector<std::uint32_t> offsets = {0, static_cast<std::uint32_t>(size)};
        for (const databases::query::ListedRecord& listed : scan.records) {
            if (listed.offset >= size)
                fuzz::Fail("scan listed an offset past the end");
            offsets.push_back(listed.offset);
        }
        ReadBothWays(offsets, type);
        const databases::query::RecordScan whole =
            databases::query::ScanRecordFile("fz1.fil", type);
        if (!scan.cut_off && !scan.index_full &&
            (whole.records != scan.records || whole.points != scan.points || whole.cut_off))
            fuzz::Fail("the scan depends on its window");
        for (const databases::query::IndexPoint& p : scan.points) {
            if (p.record >= size)
                fuzz::Fail("scan indexed a point of a record past the end");
        }
        // Compaction keeps at most what it read.
        std::vector<std::byte> copy(bytes.begin(), bytes.end());
        if (mapdata::CompactRecords(copy, type) > size)
            fuzz::Fail("compaction grew the file");
    }
    return 0;
}

namespace {

// The bytes are read as both record types; each mutation takes one of them.
const fuzz::FieldFormat& FormatFor(unsigned seed) {
    return seed % 2 == 0 ? fuzz::kSinglePointRecords : fuzz::kMultiPointRecords;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned seed) {
    return fuzz::MutateFields(data, size, max_size, seed / 2, FormatFor(seed));
}

extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data1, std::size_t size1,
                                                 const std::uint8_t* data2, std::size_t size2,
                                                 std::uint8_t* out, std::size_t max_out_size,
                                                 unsigned seed) {
    return fuzz::CrossFields(data1, size1, data2, size2, out, max_out_size, seed / 2,
                             FormatFor(seed));
}
