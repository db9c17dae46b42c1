#pragma once
// The test side of files: a disk that fills up.

#include <cstdint>

namespace platform::testing {

// After `bytes` more bytes, every write is cut short. A negative value (the start) lifts the
// limit.
void SetWriteBudget(std::int64_t bytes);

}  // namespace platform::testing
