/*
 * Turns a named pixel grid into a surface. LoadPicture searches PictureTable without regard to
 * case, then colours each character through the picture's palette. Nothing is cached, so every
 * call builds a new surface.
 */
#include "resources/pictures.h"

#include <algorithm>
#include <cctype>

using namespace platform;

namespace resources {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

Rgb ColorOf(const PictureTemplate& picture, char key) {
    for (const PaletteEntry& entry : picture.palette) {
        if (entry.key == key)
            return entry.color;
    }
    return Rgb{};  // a character the palette lacks shows black
}

}  // namespace

std::optional<Surface> LoadPicture(std::string_view name) {
    const auto table = PictureTable();
    const auto it = std::find_if(table.begin(), table.end(), [name](const PictureTemplate& p) {
        return SameName(p.name, name);
    });
    // An empty grid counts as missing; the test must precede front(), which needs a row.
    if (it == table.end() || it->rows.empty())
        return std::nullopt;
    const int height = static_cast<int>(it->rows.size());
    const int width = static_cast<int>(it->rows.front().size());
    Surface surface(width, height);
    for (int y = 0; y < height; ++y) {
        const std::string_view row = it->rows[std::size_t(y)];
        // The first row sets the width: longer rows are cut, shorter ones leave their remaining
        // pixels as the surface was created.
        for (int x = 0; x < width && x < static_cast<int>(row.size()); ++x) {
            surface.SetPixel(x, y, PackPixel(ColorOf(*it, row[std::size_t(x)])));
        }
    }
    return surface;
}

}  // namespace resources
