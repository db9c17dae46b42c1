#pragma once
// Small helpers shared by the notes tests.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "notes/pages.h"
#include "notes/screen.h"

namespace insnotes {

// Readable failure messages: "0x3F" or "terminal's own".
inline void PrintTo(Colours colours, std::ostream* out) {
    if (colours.IsTerminalOwn()) {
        *out << "terminal's own";
        return;
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    *out << "0x" << kHex[colours.Background()] << kHex[colours.Foreground()];
}

inline void PrintTo(const Cell& cell, std::ostream* out) {
    *out << "'" << cell.character << "' in ";
    PrintTo(cell.colours, out);
}

}  // namespace insnotes

namespace insnotes::testing {

// The screen as it stands after pages 1 to `count` were drawn in turn.
inline Screen ScreenAfterPages(int count) {
    Screen screen;
    for (int page = 0; page < count; ++page) {
        DrawPage(screen, Pages()[page]);
    }
    return screen;
}

// True when the text stands at the column of the line and nothing but a space (or the line's
// start) stands just before it, so it begins exactly there.
template <typename AnyScreen>
::testing::AssertionResult TextStartsAt(const AnyScreen& screen, int line, int column,
                                        std::string_view text) {
    const std::string lineText = screen.LineText(line);
    const std::size_t start = static_cast<std::size_t>(column - 1);
    if (lineText.compare(start, text.size(), text) != 0) {
        return ::testing::AssertionFailure()
               << "line " << line << " column " << column << " reads \""
               << lineText.substr(start, text.size()) << "\" instead of \"" << text << "\"";
    }
    if (column > 1 && lineText[start - 1] != ' ') {
        return ::testing::AssertionFailure()
               << "line " << line << ": the text starts before column " << column;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace insnotes::testing
