#pragma once
// The notes screen: 80 columns by 25 lines of cells, each a character and its colours. Pages are
// drawn into it and the terminal shows it; lines and columns are counted from 1.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace insnotes {

inline constexpr int kColumns = 80;
inline constexpr int kLines = 25;

// The colours of a cell: a PC text attribute (background colour in the high half, foreground in
// the low half, the colour numbers of the PC text screen) or the terminal's own colours, which
// the notes start with.
class Colours {
public:
    static constexpr Colours TerminalOwn() { return Colours(); }
    constexpr explicit Colours(std::uint8_t attribute) : value_(attribute) {}

    constexpr bool IsTerminalOwn() const { return value_ > 0xFF; }
    // The attribute byte; only meaningful when not the terminal's own colours.
    constexpr std::uint8_t Attribute() const { return static_cast<std::uint8_t>(value_ & 0xFF); }
    constexpr int Background() const { return (value_ >> 4) & 0x0F; }
    constexpr int Foreground() const { return value_ & 0x0F; }

    friend constexpr bool operator==(Colours, Colours) = default;

private:
    constexpr Colours() : value_(0x100) {}
    std::uint16_t value_;
};

struct Cell {
    char character = ' ';
    Colours colours = Colours::TerminalOwn();
    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

using LineCells = std::array<Cell, kColumns>;

class Screen {
public:
    // A blank screen in the terminal's own colours.
    Screen();

    // Fills every cell with a space in the given colours, which become the current colours.
    void Clear(Colours colours);
    // Replaces a whole line (1 to 25); the colours of its last cell become the current colours,
    // as they would after writing the line from left to right. Out-of-range lines are ignored.
    void WriteLine(int line, std::span<const Cell, kColumns> cells);

    // The cell at a line and column counted from 1; a blank cell outside the screen.
    Cell At(int line, int column) const;
    // The characters of one line, 80 of them (empty outside the screen).
    std::string LineText(int line) const;
    // The colours that the next clearing would use.
    Colours Current() const { return current_; }

private:
    std::array<LineCells, kLines> lines_{};
    Colours current_ = Colours::TerminalOwn();
};

}  // namespace insnotes
