#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/toolkitleaks.h"

// Leaks inside the system's font and toolkit libraries (caches kept until the process ends)
// are theirs, as in the tests and tvx; every other leak is a finding.
extern "C" const char* __lsan_default_suppressions() {
    return platform::kToolkitLeaks;
}

namespace fuzz {

void EnterScratchFolder() {
    static const bool entered = [] {
        // /dev/shm keeps the many small writes off the disk where it is there.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = (base / "terravex-fuzz-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr || ::chdir(name.data()) != 0) {
            std::perror("scratch folder");
            std::abort();
        }
        // Removed again when the fuzzer ends normally.
        static const std::string folder = name.data();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    static_cast<void>(entered);
}

void WriteInput(std::string_view name, std::span<const std::uint8_t> bytes) {
    std::ofstream out(std::string(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string ReadBack(std::string_view name) {
    std::ifstream in(std::string(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace fuzz
