// The answer of CUPS, asked of the library that Qt's printing support has already loaded: the
// layer neither links it nor loads it itself.
#include "platform/printsystem.h"

#include <dlfcn.h>

namespace platform::detail {

namespace {

// IPP status codes from here up are errors; below are the kinds of success.
constexpr int kFirstErrorStatus = 0x0400;

using LastErrorFunction = int (*)();
using LastErrorStringFunction = const char* (*)();

}  // namespace

std::optional<std::string> LastPrintRequestRefusal() {
    // RTLD_NOLOAD: a handle only when the library is in the process already.
    void* cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!cups)
        return std::nullopt;
    const auto last_error = reinterpret_cast<LastErrorFunction>(dlsym(cups, "cupsLastError"));
    const auto last_error_string =
        reinterpret_cast<LastErrorStringFunction>(dlsym(cups, "cupsLastErrorString"));
    std::optional<std::string> refusal;
    if (last_error && last_error() >= kFirstErrorStatus) {
        const char* reason = last_error_string ? last_error_string() : nullptr;
        refusal = reason && *reason ? std::string(reason) : std::string("refused");
    }
    dlclose(cups);
    return refusal;
}

}  // namespace platform::detail
