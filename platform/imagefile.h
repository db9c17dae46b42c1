#pragma once
// Picture files in the PNG format: a surface written out for other tools to show, and read
// back. The bitmap files of the maps themselves are read and written by mapdata/dib.h and
// mapdata/bmpwrite.h.

#include <optional>
#include <string_view>

#include "platform/surface.h"

namespace platform {

// Pictures with more pixels than this are neither written nor read.
inline constexpr long long kLargestPngPixels = 64LL << 20;

// Writes the surface as a PNG file safely (a new file renamed over the old one); false when
// the surface is empty or too large, or the file cannot be written.
bool SavePng(const Surface& surface, std::string_view path);

// Reads a PNG file into a surface, every pixel opaque; none for a missing, unreadable or
// oversized file.
std::optional<Surface> LoadPng(std::string_view path);

}  // namespace platform
