// tvx check and tvx dump on a map made from the input (see fuzz_map.h); dump reads each record
// file as either type, and one as the setup file gives it.
#include <cstdint>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/fuzz/fieldmutator.h"
#include "tests/fuzz/fuzz_map.h"
#include "tools/commands.h"

namespace {

int Run(int (*command)(tvx::Args, std::ostream&, std::ostream&),
        std::vector<std::string_view> args) {
    std::ostringstream out;
    std::ostringstream err;
    return command(args, out, err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EnterScratchFolder();
    static fuzz::QuietReporter quiet;
    fuzz::WriteMap(data, size);
    const int checked = Run(tvx::RunCheck, {"fz"});
    if (checked < 0 || checked > 2)
        fuzz::Fail("tvx check gave another exit status");
    const auto dump = [](std::vector<std::string_view> args) {
        const int dumped = Run(tvx::RunDump, std::move(args));
        if (dumped < 0 || dumped > 2)
            fuzz::Fail("tvx dump gave another exit status");
    };
    for (const char* file : {"fz0.fil", "fz1.fil", "fz2.fil"}) {
        dump({file, "--single"});
        dump({file, "--multi"});
    }
    // Once with the type the setup file gives (which reads the setup file for every database).
    dump({"fz1.fil"});
    return 0;
}

// The map's record files are mutated as records, its setup file as lines.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned seed) {
    return fuzz::MutateMapParts(data, size, max_size, seed);
}
