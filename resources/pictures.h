#pragma once
// The program's pictures (the command ribbon's buttons), kept as pixel grids beside the code
// and turned into surfaces when a window loads them.

#include <optional>
#include <span>
#include <string_view>

#include "platform/surface.h"
#include "platform/types.h"

namespace resources {

// One character of a grid and the colour it stands for.
struct PaletteEntry {
    char key = '.';
    platform::Rgb color;
};

// A picture: `rows` of equal length, each character a pixel coloured by the palette.
struct PictureTemplate {
    std::string_view name;  // looked up without regard to case ("bm7" finds BM7)
    std::span<const std::string_view> rows;
    std::span<const PaletteEntry> palette;
};

// The picture of that name as a surface, or nothing when the program has no such picture.
std::optional<platform::Surface> LoadPicture(std::string_view name);

// Every picture of the program (for the tests that check the grids).
std::span<const PictureTemplate> PictureTable();

}  // namespace resources
