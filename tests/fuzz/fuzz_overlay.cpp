// Overlay files: the entries read with either rule for a short tail, then checked against
// the record files of a map (none here, and one record file of a few bytes), and matched
// against its records.
#include <array>
#include <cstdint>
#include <string>

#include "mapdata/overlayfile.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/overlaymutator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EnterScratchFolder();
    static fuzz::QuietReporter quiet;
    static const bool records = [] {
        const std::uint8_t site[] = "Ab|| || || || ||M\x0a\x00\x10\x00||";
        fuzz::WriteInput("fzz1.fil", site, sizeof site - 1);
        return true;
    }();
    static_cast<void>(records);
    fuzz::WriteInput("fz.fzz", data, size);
    for (const auto tail : {mapdata::overlay::Tail::Ignore, mapdata::overlay::Tail::Refuse}) {
        std::string error;
        const auto entries = mapdata::overlay::ReadOverlayFile("fz.fzz", tail, error);
        if (!entries)
            continue;
        if (entries->size() > std::size_t{mapdata::kMaxSelectionEntries})
            fuzz::Fail("more entries than the selection holds");
        mapdata::overlay::EntriesFitMap(*entries, "fzz", error);
        std::array<mapdata::RecordType, mapdata::kDatabaseCount> types{};
        const auto matched = mapdata::overlay::MatchEntriesToRecords(*entries, "fzz", types);
        if (matched.entries.size() + matched.left_out != entries->size())
            fuzz::Fail("matching lost or made entries");
        if (mapdata::overlay::EncodeOverlay(*entries).size() > size)
            fuzz::Fail("the entries take more bytes than the file has");
    }
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned seed) {
    return fuzz::MutateOverlay(data, size, max_size, seed);
}
