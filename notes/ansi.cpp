/*
 * Turns a finished Screen into the bytes that repaint it. EncodeScreen walks the cells from the
 * top left and calls ColourSequence only where the colours change; ColourSequence maps both PC
 * colour numbers through AnsiColour. No state is kept between calls, so each string repaints the
 * whole screen by itself.
 */
#include "notes/ansi.h"

namespace insnotes {

namespace {

// Characters outside printable ASCII would be taken by the terminal as controls.
char Printable(char character) {
    return character >= 0x20 && character < 0x7F ? character : '?';
}

}  // namespace

int AnsiColour(int pcColour) {
    // The PC screen numbers blue as bit 0 and red as bit 2; ANSI numbers them the other way.
    const int blue = pcColour & 1;
    const int green = (pcColour >> 1) & 1;
    const int red = (pcColour >> 2) & 1;
    const int bright = (pcColour >> 3) & 1;
    return red | (green << 1) | (blue << 2) | (bright << 3);
}

std::string ColourSequence(Colours colours) {
    if (colours.IsTerminalOwn()) {
        return "\x1b[0m";
    }
    const int foreground = AnsiColour(colours.Foreground());
    const int background = AnsiColour(colours.Background());
    // Bit 3 picks the bright range. Attribute 0x1F has foreground 15, giving 90 + 7 = 97, and
    // background 1, which becomes ANSI 4 and gives 40 + 4 = 44.
    const int foregroundCode = (foreground & 8 ? 90 : 30) + (foreground & 7);
    const int backgroundCode = (background & 8 ? 100 : 40) + (background & 7);
    return "\x1b[0;" + std::to_string(foregroundCode) + ";" + std::to_string(backgroundCode) + "m";
}

std::string EncodeScreen(const Screen& screen) {
    std::string out;
    out.reserve(kLines * (kColumns + 16) + 256);
    bool haveColours = false;
    Colours shown = Colours::TerminalOwn();
    for (int line = 1; line <= kLines; ++line) {
        out += "\x1b[" + std::to_string(line) + ";1H";
        for (int column = 1; column <= kColumns; ++column) {
            const Cell cell = screen.At(line, column);
            if (!haveColours || cell.colours != shown) {
                out += ColourSequence(cell.colours);
                shown = cell.colours;
                haveColours = true;
            }
            out.push_back(Printable(cell.character));
        }
    }
    return out;
}

}  // namespace insnotes
