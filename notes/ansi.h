#pragma once
// The escape sequences that show the notes screen on an ANSI terminal with 16 colours.

#include <string>
#include <string_view>

#include "notes/screen.h"

namespace insnotes {

// The ANSI colour (0 to 7, plus 8 for the bright half) that shows a PC text-screen colour 0-15.
int AnsiColour(int pcColour);

// The select-graphic-rendition sequence for a cell's colours. A background from the bright half
// (the blink bit of the PC screen) shows as a bright background; nothing blinks.
std::string ColourSequence(Colours colours);

// Every cell of the screen, line by line from the top-left corner, each line placed by an
// absolute cursor move so that nothing depends on the terminal wrapping or scrolling.
std::string EncodeScreen(const Screen& screen);

// Sent once before the first page: own colours, hidden cursor, no automatic wrap, cleared.
inline constexpr std::string_view kEnterSequence = "\x1b[0m\x1b[?25l\x1b[?7l\x1b[2J";
// Sent when the notes end: own colours, wrap and cursor back, the cursor on the bottom line so
// that the shell's prompt follows the last page instead of covering it.
inline constexpr std::string_view kLeaveSequence = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[25;1H";

}  // namespace insnotes
