#pragma once
// What every fuzz target shares: a scratch folder of its own to be the working directory, the
// input written there as a file (the readers read files by name), and a reporter that keeps
// fatal errors quiet. A broken property calls Fail, which aborts so the fuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "mapdata/report.h"
#include "platform/base/file.h"

namespace fuzz {

// Makes a fresh scratch folder the working directory, once per process.
void EnterScratchFolder();

// Writes the bytes as the file `name` of the scratch folder, replacing it.
void WriteInput(std::string_view name, std::span<const std::uint8_t> bytes);
inline void WriteInput(std::string_view name, const std::uint8_t* data, std::size_t size) {
    WriteInput(name, std::span<const std::uint8_t>(data, size));
}

// Reads a file of the scratch folder whole; empty when it is missing.
std::string ReadBack(std::string_view name);

// Fatal errors and status lines go nowhere: a reader may report them for any input.
class QuietReporter final : public mapdata::Reporter {
public:
    QuietReporter() { mapdata::SetReporter(this); }
    void Fatal(platform::HWND, std::string_view) override {}
    void Status(int, std::string_view) override {}
};

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "broken property: %s\n", what);
    std::abort();
}

}  // namespace fuzz
