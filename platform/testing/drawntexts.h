#pragma once
// The texts drawn into surfaces, as the test hooks note them: what a window or a picture shows
// in words.

#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/types.h"

namespace platform::testing {

struct DrawnText {
    std::string text;  // UTF-8
    Point at;          // the reference point it was drawn at
};

// Every text drawn into the surface since it was made or its texts were last cleared, in
// drawing order. A copy of a surface has the texts of the original; a window's picture that
// scrolls takes its texts along.
std::vector<DrawnText> DrawnTexts(const Surface& surface);
void ClearDrawnTexts(const Surface& surface);

}  // namespace platform::testing
