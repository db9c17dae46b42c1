#pragma once
// The four pages of installation notes, kept as data: colour bands and texts at their lines and
// columns (counted from 1). Drawing a page fills every cell of lines 1 to 24.

#include <cstdint>
#include <span>
#include <string_view>

#include "notes/screen.h"

namespace insnotes {

inline constexpr int kPageLines = 24;

// A rectangle of cells, from line to line and column to column inclusive, in one attribute.
struct Band {
    int firstLine;
    int lastLine;
    int firstColumn;
    int lastColumn;
    std::uint8_t attribute;
};

// A text whose first character stands at the given line and column.
struct Text {
    int line;
    int column;
    std::string_view text;
};

// A page: bands painted in order (a later band lies on top of an earlier one), then the texts.
struct Page {
    std::span<const Band> bands;
    std::span<const Text> texts;
};

// The pages in the order they are shown.
std::span<const Page> Pages();

// The 80 cells of one line (1 to 24) of a page; a text running past column 80 is cut there.
LineCells RenderLine(const Page& page, int line);

// Clears the screen with its current colours, then writes lines 1 to 24 of the page in turn.
void DrawPage(Screen& screen, const Page& page);

}  // namespace insnotes
