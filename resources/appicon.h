#pragma once
// The application's icon, embedded in the program: the PNG pictures of 16 to 256 pixels that
// packaging/icongen draws at build time, the same as the installed icons (the source that
// holds them is made by cmake/EmbedFiles.cmake and linked into terravex only).

#include <cstdint>
#include <span>

namespace resources {

std::span<const std::span<const std::uint8_t>> ApplicationIconImages();

}  // namespace resources
