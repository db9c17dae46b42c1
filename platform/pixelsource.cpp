/*
 * Copies a surface's row out, stopping at the shorter of row and buffer.
 */
#include "platform/pixelsource.h"

#include <algorithm>

namespace platform {

void SurfacePixels::ReadRow(int y, std::span<std::uint32_t> out) const {
    const auto row = surface_.Row(y);
    std::copy_n(row.begin(), std::min(row.size(), out.size()), out.begin());
}

}  // namespace platform
