#include "notes/plaintext.h"

#include <vector>

#include "notes/pages.h"

namespace insnotes {

namespace {

// The line 24 of each page holds only the prompt for a key.
constexpr int kTextLines = kPageLines - 1;

// A form feed on a line of its own: the page break of plain text, which printers and pr
// honour.
constexpr const char* kPageBreak = "\f\n";

std::string LineText(const Page& page, int line) {
    std::string text;
    for (const Cell& cell : RenderLine(page, line)) {
        text.push_back(cell.character);
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

std::string PlainNotes() {
    std::string notes;
    for (const Page& page : Pages()) {
        std::vector<std::string> lines;
        for (int line = 1; line <= kTextLines; ++line) {
            lines.push_back(LineText(page, line));
        }
        while (!lines.empty() && lines.back().empty()) {
            lines.pop_back();
        }
        std::size_t first = 0;
        while (first < lines.size() && lines[first].empty()) {
            ++first;
        }
        if (!notes.empty()) {
            notes += kPageBreak;
        }
        for (std::size_t i = first; i < lines.size(); ++i) {
            notes += lines[i];
            notes += '\n';
        }
    }
    return notes;
}

}  // namespace insnotes
