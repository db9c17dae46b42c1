#pragma once
// Writes pictures as 24-bit bitmap files: the file header, a 40-byte information header and
// bottom-up rows of blue, green, red padded to 4 bytes. The loader reads them back unchanged.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/surface.h"

namespace mapdata {

// The whole file for the surface; empty when the surface is empty or too large for the format.
std::vector<std::byte> EncodeBitmapFile(const platform::Surface& surface);

// Writes the file safely (a new file renamed over the old one); false on any failure.
bool WriteBitmapFile(std::string_view path, const platform::Surface& surface);

}  // namespace mapdata
