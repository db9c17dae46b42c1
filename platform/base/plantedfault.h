#pragma once
// Planted faults, for checking that the fuzz targets find what they should. A fuzz tree built
// with TERRAVEX_PLANT_FAULTS (scripts/fuzz.sh --planted, never any other build) makes each file
// reader read one byte past the end of its buffer when it meets a rare structure named at the
// call: ASan then stops the fuzzer. TERRAVEX_PLANTED_FAULT=NAME in the environment arms only
// the fault of that name (unset: all of them), so each target is timed on its own fault.
// Without the option the macro is nothing: the readers are compiled exactly as written.

#ifdef TERRAVEX_PLANT_FAULTS

#include <cstdlib>
#include <cstring>

namespace platform::planted {

inline bool Armed(const char* name) {
    static const char* const chosen = std::getenv("TERRAVEX_PLANTED_FAULT");
    return chosen == nullptr || std::strcmp(chosen, name) == 0;
}

// Reads the byte at `end`: the first byte past the reader's buffer.
[[gnu::noinline]] inline void Overread(const void* end) {
    const volatile char byte = *static_cast<const volatile char*>(end);
    static_cast<void>(byte);
}

}  // namespace platform::planted

// When the fault `name` is armed and `condition` holds, reads the byte at `end`.
#define TERRAVEX_PLANTED_OVERREAD(name, condition, end)                   \
    do {                                                                  \
        if (::platform::planted::Armed(name) && (condition))              \
            ::platform::planted::Overread(static_cast<const void*>(end)); \
    } while (false)

#else

#define TERRAVEX_PLANTED_OVERREAD(name, condition, end)

#endif
