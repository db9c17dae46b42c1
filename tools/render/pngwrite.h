#pragma once
// PNG pictures for tvx render, written for speed: a map has few colours, so a picture of at
// most 256 colours is written with a palette (a byte a pixel), any other as 8-bit RGB; every
// row is filtered "Up" (a map's rows mostly repeat the row above) and deflated by zlib at its
// fastest level with run-length matching. Any PNG reader takes them.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/surface.h"

namespace tvx::render {

// The whole file for the surface; empty when the surface is empty or its rows do not fit the
// format's 32-bit sizes.
std::vector<std::byte> EncodePng(const platform::Surface& surface);

// Writes the file safely (a new file renamed over the old one); false on any failure.
bool WritePngFile(std::string_view path, const platform::Surface& surface);

}  // namespace tvx::render
