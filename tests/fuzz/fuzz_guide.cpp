// The catalogue guide.ini: its entries, a look-up by name, and an entry appended to it, which
// must read back as the last entry whenever there was room for it.
#include <cstdint>
#include <string>

#include "mapdata/catalogue.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/guidemutator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EnterScratchFolder();
    fuzz::WriteInput("guide.ini", data, size);
    const auto text = std::string_view(reinterpret_cast<const char*>(data), size);
    const auto parsed = mapdata::catalogue::ParseCatalogue(text);
    if (parsed.size() > mapdata::catalogue::kMaxEntries)
        fuzz::Fail("more entries than the catalogue holds");
    for (const mapdata::catalogue::Entry& e : parsed) {
        if (e.name.size() > mapdata::catalogue::kMaxNameBytes)
            fuzz::Fail("a name beyond its capacity");
    }
    const auto read = mapdata::catalogue::ReadCatalogue("guide.ini");
    if (!read)
        return 0;
    if (!read->empty())
        mapdata::catalogue::CodeForName(*read, read->front().name, 3);
    if (mapdata::catalogue::AppendEntry("guide.ini", "Fuzzland", "fzz") !=
        mapdata::catalogue::AppendResult::Appended)
        return 0;
    const auto after = mapdata::catalogue::ReadCatalogue("guide.ini");
    if (!after || after->empty())
        fuzz::Fail("the catalogue is unreadable after an append");
    // With room for it, and no zero byte that ends the text before it, the new entry is last.
    const bool room = read->size() + 1 < mapdata::catalogue::kMaxEntries &&
                      size + 20 < mapdata::catalogue::kMaxListedBytes &&
                      text.find('\0') == std::string_view::npos;
    if (room && !(after->back() == mapdata::catalogue::Entry{"Fuzzland", "fzz"}))
        fuzz::Fail("the appended entry is not the last one");
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned seed) {
    return fuzz::MutateGuide(data, size, max_size, seed);
}
