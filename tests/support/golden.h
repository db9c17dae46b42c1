#pragma once
// Golden pictures: a surface compared pixel for pixel with a PNG kept under tests/golden/, so
// that any change to drawing shows. With TERRAVEX_UPDATE_GOLDENS=1 in the environment the
// pictures are written anew instead (look at them before committing); under CI (the variable
// CI set) that is refused and the test fails.

#include <string_view>

#include "platform/surface.h"

// Compares `surface` with tests/golden/<name>.png; on a difference, writes the picture drawn
// next to the test program as <name>.actual.png and fails the test.
void ExpectMatchesGolden(const platform::Surface& surface, std::string_view name);
