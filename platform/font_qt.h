#pragma once
// Inside the window layer only: the Qt font a logical font maps to.

#include <QFont>

#include "platform/font.h"

namespace platform {

// The face, pixel size, weight, slant and stretch that realise the logical font.
QFont ToQFont(const Font& font);

}  // namespace platform
