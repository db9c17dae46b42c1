/*
 * Reads and drops the texts noted in the shared test state, where a surface's address is the key.
 */
#include "platform/testing/drawntexts.h"

#include "platform/testing/teststate.h"

namespace platform::testing {

std::vector<DrawnText> DrawnTexts(const Surface& surface) {
    const auto& texts = State().texts;
    const auto found = texts.find(&surface);
    // The list is copied, so later drawing leaves it unchanged.
    return found == texts.end() ? std::vector<DrawnText>() : found->second;
}

void ClearDrawnTexts(const Surface& surface) {
    State().texts.erase(&surface);
}

}  // namespace platform::testing
