// tvx check and tvx dump on a map made from the input (see fuzz_map.h).
#include <cstdint>
#include <sstream>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_map.h"
#include "tools/commands.h"

namespace {

int Run(int (*command)(Args, std::ostream&, std::ostream&), std::vector<std::string_view> args) {
    std::ostringstream out;
    std::ostringstream err;
    return command(args, out, err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EnterScratchFolder();
    static fuzz::QuietReporter quiet;
    fuzz::WriteMap(data, size);
    const int checked = Run(RunCheck, {"fz"});
    if (checked < 0 || checked > 2)
        fuzz::Fail("tvx check gave another exit status");
    for (const char* file : {"fz0.fil", "fz1.fil", "fz2.fil"}) {
        for (const char* type : {"--single", "--multi"}) {
            const int dumped = Run(RunDump, {file, type});
            if (dumped < 0 || dumped > 2)
                fuzz::Fail("tvx dump gave another exit status");
        }
    }
    return 0;
}
