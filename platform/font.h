#pragma once
// Logical fonts. The program names its faces ("Helv", "Tms Rmn", "Courier", "System"); they
// all map to the bundled DejaVu faces (Courier and the other fixed faces to DejaVu Sans Mono),
// except "Small Fonts", the 4 x 8 pixel face Atari Small.

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// A logical font: what the program asks for. A positive height is the cell height in pixels
// (internal leading included), a negative one the character height; 0 the default of 16. A
// non-zero width asks for that average character width. Weight 0 is normal (400), 700 bold.
struct Font {
    std::string face = "System";
    int height = 0;
    int width = 0;
    int weight = 0;
    bool italic = false;
    friend bool operator==(const Font&, const Font&) = default;
};

// A logical font of the face, cell height, weight (0 normal, 700 bold), slant and width.
Font CreateFont(std::string_view face, int height, int weight = 0, bool italic = false,
                int width = 0);
// The font a drawing context starts with.
Font SystemFont();

// What a font really measures once mapped to its face, in pixels.
struct TextMetrics {
    int height = 0;            // ascent + descent
    int ascent = 0;            // above the baseline
    int descent = 0;           // below the baseline
    int internal_leading = 0;  // height minus the character (em) height
    int external_leading = 0;  // the face's recommended gap between lines
    int ave_char_width = 0;
    int max_char_width = 0;
    int weight = 400;
};

// Needs EnsureApplication; without an application all metrics are 0.
TextMetrics GetFontMetrics(const Font& font);
// Width and height of the text (UTF-8, else Latin-1) in the font: its advance and the font's
// height.
Size TextExtent(const Font& font, std::string_view text);

// The family a face name maps to ("DejaVu Sans", "DejaVu Sans Mono" or "Atari").
std::string MappedFamily(std::string_view face);
// The family the text engine really draws the font with; empty without an application.
std::string ResolvedFamily(const Font& font);

}  // namespace platform
