#pragma once
// A small terminal for the tests: it reads the escape sequences insnotes sends and keeps the
// 80 x 25 cells they leave, turning ANSI colours back into PC text attributes. Anything it does
// not understand is recorded, so a test can insist there was nothing of the kind.

#include <string>
#include <string_view>
#include <vector>

#include "notes/screen.h"

namespace insnotes::testing {

class VtDecoder {
public:
    VtDecoder();

    void Feed(std::string_view bytes);

    Cell At(int line, int column) const { return cells_[line - 1][column - 1]; }
    std::string LineText(int line) const;

    bool CursorVisible() const { return cursorVisible_; }
    bool AutoWrap() const { return autoWrap_; }
    int CursorLine() const { return line_; }
    int CursorColumn() const { return column_; }
    // The colours the next character would get.
    Colours Pen() const;
    // How often the bottom-right cell was written: once per whole screen shown.
    int BottomRightWrites() const { return bottomRightWrites_; }
    // Lines that scrolled off the top (the notes never scroll).
    int Scrolls() const { return scrolls_; }
    const std::vector<std::string>& NotUnderstood() const { return notUnderstood_; }

private:
    void Print(char character);
    void Control(std::string_view parameters, char final);
    void Rendition(std::string_view parameters);
    void NewLine();

    std::vector<std::vector<Cell>> cells_;
    int line_ = 1;
    int column_ = 1;
    bool pendingWrap_ = false;
    bool cursorVisible_ = true;
    bool autoWrap_ = true;
    int foreground_ = -1;  // ANSI colour 0-15, -1 for the terminal's own
    int background_ = -1;
    int bottomRightWrites_ = 0;
    int scrolls_ = 0;
    std::vector<std::string> notUnderstood_;
    std::string sequence_;  // an escape sequence not yet complete
};

}  // namespace insnotes::testing
