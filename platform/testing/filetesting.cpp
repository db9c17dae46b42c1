/*
 * Sets the budget that WriteAllowance in the hooks counts down.
 */
#include "platform/testing/filetesting.h"

#include "platform/testing/teststate.h"

namespace platform::testing {

void SetWriteBudget(std::int64_t bytes) {
    // With 10 set, a write of 8 is allowed whole and a second one only 2.
    State().write_budget = bytes;
}

}  // namespace platform::testing
