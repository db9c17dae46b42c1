/*
 * Replays a program's output onto a grid of cells, as a terminal would. Feed takes one byte at a
 * time: it prints it, moves the cursor, or gathers it into sequence_, which keeps an unfinished
 * escape sequence between calls. A finished sequence goes to Control, which hands colour codes to
 * Rendition; Print then stamps each character with the pen those codes left. Input outside this
 * small set is recorded in notUnderstood_ and otherwise has no effect.
 */
#include "vt_decoder.h"

#include <algorithm>
#include <charconv>

namespace insnotes::testing {

namespace {

// ANSI numbers red as bit 0 and blue as bit 2; the PC screen numbers them the other way.
int PcColour(int ansi) {
    // Bit 3, the bright bit, is carried over: ANSI 12 has low bits 4, which become 1, and adding 8
    // gives 9.
    constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kPc[ansi & 7] | (ansi & 8);
}

// An empty part counts as 0, since from_chars leaves the value alone when it finds no digits. The
// result therefore has at least one number, which lets Control read numbers[0] unchecked.
std::vector<int> Numbers(std::string_view parameters) {
    std::vector<int> numbers;
    while (true) {
        const auto separator = parameters.find(';');
        const std::string_view part = parameters.substr(0, separator);
        int value = 0;
        std::from_chars(part.data(), part.data() + part.size(), value);
        numbers.push_back(value);
        if (separator == std::string_view::npos) {
            break;
        }
        parameters.remove_prefix(separator + 1);
    }
    return numbers;
}

}  // namespace

VtDecoder::VtDecoder() : cells_(kLines, std::vector<Cell>(kColumns)) {}

// When just one colour is set, the other falls back to 7 on 0: ESC[44m alone gives attribute 0x17.
Colours VtDecoder::Pen() const {
    if (foreground_ < 0 && background_ < 0) {
        return Colours::TerminalOwn();
    }
    const int foreground = foreground_ < 0 ? 7 : PcColour(foreground_);
    const int background = background_ < 0 ? 0 : PcColour(background_);
    return Colours(static_cast<std::uint8_t>(background << 4 | foreground));
}

std::string VtDecoder::LineText(int line) const {
    std::string text;
    for (const Cell& cell : cells_[line - 1]) {
        text.push_back(cell.character);
    }
    return text;
}

void VtDecoder::Feed(std::string_view bytes) {
    for (char byte : bytes) {
        if (!sequence_.empty()) {
            sequence_.push_back(byte);
            if (sequence_.size() == 2) {
                if (byte != '[') {
                    notUnderstood_.push_back(sequence_);
                    sequence_.clear();
                }
                continue;
            }
            if (byte >= 0x40 && byte <= 0x7E) {
                // Drops ESC, the bracket and the final byte: "ESC[1;5H" is six bytes, so three
                // remain, "1;5".
                const std::string parameters = sequence_.substr(2, sequence_.size() - 3);
                sequence_.clear();
                Control(parameters, byte);
            }
            continue;
        }
        if (byte == '\x1b') {
            sequence_ = "\x1b";
        } else if (byte == '\r') {
            column_ = 1;
            pendingWrap_ = false;
        } else if (byte == '\n') {
            // A line feed keeps the column; only a carriage return goes back to column 1.
            NewLine();
        } else if (byte >= 0x20 && byte < 0x7F) {
            Print(byte);
        } else {
            notUnderstood_.push_back(std::string(1, byte));
        }
    }
}

void VtDecoder::NewLine() {
    pendingWrap_ = false;
    if (line_ < kLines) {
        ++line_;
        return;
    }
    cells_.erase(cells_.begin());
    cells_.emplace_back(kColumns);
    ++scrolls_;
}

void VtDecoder::Print(char character) {
    if (pendingWrap_) {
        column_ = 1;
        NewLine();
    }
    cells_[line_ - 1][column_ - 1] = Cell{character, Pen()};
    if (line_ == kLines && column_ == kColumns) {
        ++bottomRightWrites_;
    }
    if (column_ < kColumns) {
        ++column_;
    } else if (autoWrap_) {
        pendingWrap_ = true;
    }
}

void VtDecoder::Control(std::string_view parameters, char final) {
    const std::string text = "ESC[" + std::string(parameters) + final;
    if (final == 'm') {
        Rendition(parameters);
        return;
    }
    if (final == 'H') {
        const std::vector<int> numbers = Numbers(parameters);
        // Missing or zero numbers become 1 and large ones stop at the edge: ESC[H goes to 1,1 and
        // ESC[30;100H to 25,80.
        line_ = std::max(1, std::min(kLines, numbers[0]));
        column_ = std::max(1, std::min(kColumns, numbers.size() > 1 ? numbers[1] : 1));
        pendingWrap_ = false;
        return;
    }
    if (final == 'J' && parameters == "2") {
        // Clearing paints with the current pen and leaves the cursor where it is.
        for (auto& line : cells_) {
            for (Cell& cell : line) {
                cell = Cell{' ', Pen()};
            }
        }
        return;
    }
    if ((final == 'h' || final == 'l') && (parameters == "?25" || parameters == "?7")) {
        (parameters == "?25" ? cursorVisible_ : autoWrap_) = final == 'h';
        return;
    }
    notUnderstood_.push_back(text);
}

void VtDecoder::Rendition(std::string_view parameters) {
    // Codes apply in order, so "0;97;44" resets, then sets ANSI 15 on 4, attribute 0x1F.
    for (int code : Numbers(parameters)) {
        if (code == 0) {
            foreground_ = -1;
            background_ = -1;
        } else if (code >= 30 && code <= 37) {
            foreground_ = code - 30;
        } else if (code >= 90 && code <= 97) {
            foreground_ = code - 90 + 8;
        } else if (code >= 40 && code <= 47) {
            background_ = code - 40;
        } else if (code >= 100 && code <= 107) {
            background_ = code - 100 + 8;
        } else if (code == 39) {
            foreground_ = -1;
        } else if (code == 49) {
            background_ = -1;
        } else {
            notUnderstood_.push_back("SGR " + std::to_string(code));
        }
    }
}

}  // namespace insnotes::testing
