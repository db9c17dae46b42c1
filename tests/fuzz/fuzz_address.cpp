// The address index: a look-up of a street the input names (its first bytes up to a zero)
// and of a fixed one, through a small window and the program's own.
#include <cstdint>
#include <string>

#include "databases/addressindex.h"
#include "tests/fuzz/fieldmutator.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EnterScratchFolder();
    static fuzz::QuietReporter quiet;
    fuzz::WriteInput("fz.idx", data, size);
    const auto text = std::string_view(reinterpret_cast<const char*>(data), size);
    // Without a zero byte find gives npos, min makes that 40, and substr stops at the end of a
    // shorter input.
    const std::string street(text.substr(0, std::min<std::size_t>(text.find('\0'), 40)));
    // The last two bytes, high one first, give a number from 0 to 65535: 0x01 0x2C is 300. They
    // are also part of the index, so a mutation at the end changes both. Inputs of up to two bytes
    // use 1.
    const int number = size > 2 ? data[size - 1] | (data[size - 2] << 8) : 1;
    // The small window follows the input's size, 64 to 263 bytes: 250 bytes give 64 + 50 = 114.
    // Entries thus meet the window's edge at different places.
    for (const std::size_t window :
         {std::size_t{64} + size % 200, databases::address::kIndexWindowBytes}) {
        for (const std::string_view name :
             {std::string_view(street), std::string_view("Main St")}) {
            const databases::address::Match m =
                databases::address::LookUpAddress("fz.idx", name, number, window);
            // Only a match is checked; other results are accepted as they are.
            if (m.result == databases::address::Lookup::Found &&
                !databases::address::HoldsNumber(m.range, number))
                fuzz::Fail("a match that does not hold the number");
        }
    }
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned seed) {
    // This format has no tag byte and no deletion mark, so neither of those mutations is drawn.
    return fuzz::MutateFields(data, size, max_size, seed, fuzz::kAddressIndex);
}

extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data1, std::size_t size1,
                                                 const std::uint8_t* data2, std::size_t size2,
                                                 std::uint8_t* out, std::size_t max_out_size,
                                                 unsigned seed) {
    return fuzz::CrossFields(data1, size1, data2, size2, out, max_out_size, seed,
                             fuzz::kAddressIndex);
}
