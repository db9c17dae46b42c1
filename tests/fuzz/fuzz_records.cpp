// Record files: the record reader at every record's offset and past the end, the record split
// and decode on the raw bytes, the query's file scan through a small window, and compaction.
#include <cstdint>
#include <vector>

#include "databases/queryscan.h"
#include "mapdata/record.h"
#include "mapdata/restructure.h"
#include "tests/fuzz/fuzz_support.h"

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
            RecordBuffer record;
            const int points = mapdata::DecodeRecord(layout, type, record);
            if (points < 0 || points > kMaxReadPoints)
                fuzz::Fail("decoded point count out of range");
            if (!layout.complete())
                break;
            at += layout.length;
        }
        // The scan's offsets are where the reader is asked to read.
        const std::size_t window = 64 + size % 700;
        const databases::query::RecordScan scan =
            databases::query::ScanRecordFile("fz1.fil", type, window);
        for (const databases::query::ListedRecord& listed : scan.records) {
            if (listed.offset >= size)
                fuzz::Fail("scan listed an offset past the end");
            RecordBuffer record;
            mapdata::ReadRecordFile("fz1.fil", listed.offset, type, record);
        }
        for (const databases::query::IndexPoint& p : scan.points) {
            if (p.record >= size)
                fuzz::Fail("scan indexed a point of a record past the end");
        }
        RecordBuffer record;
        mapdata::ReadRecordFile("fz1.fil", 0, type, record);
        mapdata::ReadRecordFile("fz1.fil", static_cast<std::uint32_t>(size), type, record);
        // Compaction keeps at most what it read.
        std::vector<std::byte> copy(bytes.begin(), bytes.end());
        if (mapdata::CompactRecords(copy, type) > size)
            fuzz::Fail("compaction grew the file");
    }
    return 0;
}
