/*
 * Stores the grid of cells and tracks in current_ the colours left by the last clear or line
 * write, which DrawPage uses for its next clear. Positions outside the grid are checked here, so a
 * bad line or column never reaches the arrays.
 */
#include "notes/screen.h"

#include <algorithm>

namespace insnotes {

namespace {

bool IsLine(int line) {
    return line >= 1 && line <= kLines;
}

}  // namespace

Screen::Screen() {
    Clear(Colours::TerminalOwn());
}

void Screen::Clear(Colours colours) {
    for (auto& line : lines_) {
        line.fill(Cell{' ', colours});
    }
    current_ = colours;
}

void Screen::WriteLine(int line, std::span<const Cell, kColumns> cells) {
    if (!IsLine(line)) {
        return;
    }
    std::copy(cells.begin(), cells.end(), lines_[line - 1].begin());
    // The span's fixed extent of 80 guarantees a last cell.
    current_ = cells.back().colours;
}

Cell Screen::At(int line, int column) const {
    if (!IsLine(line) || column < 1 || column > kColumns) {
        return Cell{};
    }
    return lines_[line - 1][column - 1];
}

std::string Screen::LineText(int line) const {
    std::string text;
    if (!IsLine(line)) {
        return text;
    }
    text.reserve(kColumns);
    for (const Cell& cell : lines_[line - 1]) {
        text.push_back(cell.character);
    }
    return text;
}

}  // namespace insnotes
