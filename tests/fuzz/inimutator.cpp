/*
 * Edits settings text line by line. MutateIniLines copies the caller's bytes into a string,
 * MutateIniText works on it within a growth limit, and Mutate splits it, changes the lines in one
 * or two steps of MutateLines and joins them. Join undoes Split exactly, so only the edits change
 * the text. Inserted lines are built from the tables of sections, keys and values, or from keys
 * already in the text. One call in five goes to libFuzzer's byte mutation instead.
 */
#include "tests/fuzz/inimutator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <random>
#include <string_view>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace fuzz {
namespace {

struct Line {
    std::string text;    // without its line end
    std::string ending;  // "\n", "\r\n", "\r" or ""
};

constexpr std::array<std::string_view, 10> kSections = {
    "setup",    "DataBase", "dbtype", "dbSymbol", "dbColor",
    "Terravex", "windows",  "tvx",    "SETUP",    ""};
constexpr std::array<std::string_view, 24> kKeys = {
    "name",  "unit", "scale",  "bitmap",  "lock",    "width",      "height", "Zoom",
    "db0",   "db1",  "type0",  "type1",   "type2",   "symbol0",    "red0",   "green0",
    "blue0", "code", "device", "MiniWnd", "CommDlg", "projection", "k",      "east0"};
// Among these are the largest signed 32-bit number, 2147483647, the one after it, the one before
// the smallest, and quotes that are paired, empty or left open.
constexpr std::array<std::string_view, 18> kValues = {"",
                                                      "\"\"",
                                                      "''",
                                                      "0",
                                                      "1",
                                                      "2",
                                                      "-1",
                                                      "+5",
                                                      "2147483647",
                                                      "2147483648",
                                                      "-2147483649",
                                                      "99999999999",
                                                      " 12 ",
                                                      "\"quoted\"",
                                                      "'half",
                                                      "West Oakland",
                                                      "oak",
                                                      "PDF,pdf,map.pdf"};
constexpr std::array<std::string_view, 4> kEndings = {"\n", "\r\n", "\r", ""};

class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    std::size_t Below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
    }
    bool OneIn(std::size_t n) { return Below(n) == 0; }
    template <typename T, std::size_t N>
    T Pick(const std::array<T, N>& choices) {
        return choices[Below(N)];
    }

private:
    std::minstd_rand engine_;
};

std::vector<Line> Split(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        Line line{std::string(text.substr(0, nl)), nl == std::string_view::npos ? "" : "\n"};
        // Only "\n" separates lines; a single "\r" before it, or at the end of the text, goes to
        // the ending. "a\r\r\n" becomes "a\r" with the ending "\r\n", and a "\r" between other
        // characters stays in the text.
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.ending.insert(0, 1, '\r');
        }
        lines.push_back(std::move(line));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
    return lines;
}

std::string Join(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& line : lines)
        out += line.text + line.ending;
    return out;
}

// The line end new lines take: that of the first line that has one.
std::string NewLine(const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        if (!line.ending.empty())
            return line.ending;
    }
    return "\n";
}

std::string SectionLine(Random& random) {
    const std::string name(random.Pick(kSections));
    // Three in eight are odd headers: blanks inside the brackets, text after them, or no closing
    // bracket. The empty name in the table gives "[]".
    switch (random.Below(8)) {
        case 0:
            return "[ " + name + " ]";
        case 1:
            return "[" + name + "] ; note";
        case 2:
            return "[" + name;
        default:
            return "[" + name + "]";
    }
}

// A key of the file's own entries or one the program reads.
std::string KeyOf(const std::vector<Line>& lines, Random& random) {
    if (random.OneIn(2)) {
        // Up to four random lines are tried for one with something before its "="; headers are
        // passed over. When none fits, the key comes from the table. A line such as ";a=1" counts,
        // with ";a" as its key.
        for (std::size_t tries = 0; tries < 4 && !lines.empty(); ++tries) {
            const std::string& text = lines[random.Below(lines.size())].text;
            const std::size_t eq = text.find('=');
            if (eq != std::string::npos && eq > 0 && text.front() != '[')
                return text.substr(0, eq);
        }
    }
    return std::string(random.Pick(kKeys));
}

std::string EntryLine(const std::vector<Line>& lines, Random& random) {
    const std::string key = KeyOf(lines, random);
    const std::string value(random.Pick(kValues));
    switch (random.Below(6)) {
        case 0:
            return key + " = " + value;
        case 1:
            return "  " + key + "=" + value;
        default:
            return key + "=" + value;
    }
}

// Where a new entry goes: anywhere, or as often as not at the start of a section.
std::size_t EntryPlace(const std::vector<Line>& lines, Random& random) {
    std::vector<std::size_t> headers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The place kept is the index after the header, which for a header on the last line is
        // lines.size(), still a valid place to insert. An unclosed "[setup" counts as a header
        // too.
        if (!lines[i].text.empty() && lines[i].text.front() == '[')
            headers.push_back(i + 1);
    }
    if (headers.empty() || random.OneIn(2))
        return random.Below(lines.size() + 1);
    return headers[random.Below(headers.size())];
}

void ChangeCase(std::string& text, Random& random) {
    if (text.empty())
        return;
    char& c = text[random.Below(text.size())];
    // The character functions need an unsigned char value; a negative char would be undefined
    // behaviour. A byte with no other case stays as it is, so this step may change nothing.
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u));
}

void MutateLines(std::vector<Line>& lines, Random& random) {
    const std::string newline = NewLine(lines);
    const auto at = [&](std::size_t i) { return lines.begin() + std::ptrdiff_t(i); };
    const std::size_t pick = random.Below(lines.size());
    // With no lines only cases 0 and 1 can come up; both insert and leave pick unused.
    switch (lines.empty() ? random.Below(2) : random.Below(11)) {
        case 0:
            lines.insert(at(random.Below(lines.size() + 1)), Line{SectionLine(random), newline});
            break;
        case 1:
        case 2:
            lines.insert(at(EntryPlace(lines, random)), Line{EntryLine(lines, random), newline});
            break;
        case 3:
            lines.erase(at(pick));
            break;
        case 4:
            lines.insert(at(random.Below(lines.size() + 1)), lines[pick]);
            break;
        case 5: {  // a line moved
            // Copied before the erase, which destroys the element. The new place is drawn from the
            // shortened list, so the line can land where it was.
            const Line moved = lines[pick];
            lines.erase(at(pick));
            lines.insert(at(random.Below(lines.size() + 1)), moved);
            break;
        }
        case 6:
        case 7: {  // another value
            std::string& text = lines[pick].text;
            const std::size_t eq = text.find('=');
            // Without a "=" the whole line becomes the key: "abc" turns into "abc=" and the value.
            // Otherwise all after the first "=" is replaced, so "k=a=b" can become "k=0".
            if (eq == std::string::npos)
                text += "=";
            text = text.substr(0, text.find('=') + 1) + std::string(random.Pick(kValues));
            break;
        }
        case 8:
            ChangeCase(lines[pick].text, random);
            break;
        case 9:
            lines[pick].ending = std::string(random.Pick(kEndings));
            break;
        default: {
            std::string& text = lines[pick].text;
            if (!text.empty() && text.front() == ';')
                text.erase(0, 1);
            else
                text.insert(0, 1, ';');
            break;
        }
    }
    // Every line but the last ends: a line end taken away joins two lines into one.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // This also mends a former last line that had no end and now has a line after it: "a=1"
        // followed by "b=2" would read "a=1b=2". One in four is left joined.
        if (lines[i].ending.empty() && !random.OneIn(4))
            lines[i].ending = newline;
    }
}

std::string Mutate(const std::string& text, Random& random) {
    std::vector<Line> lines = Split(text);
    const std::size_t steps = 1 + random.Below(2);
    for (std::size_t i = 0; i < steps; ++i)
        MutateLines(lines, random);
    return Join(lines);
}

std::string MutateAsBytes(std::string text, std::size_t room) {
    if (text.empty())
        text.push_back('[');
    const std::size_t size = text.size();
    // LLVMFuzzerMutate writes in place, so the string is first made as long as the result may get
    // and afterwards cut to the size returned. The "[" above and the minimum of 1 keep the input
    // from being empty and leave space to grow.
    text.resize(size + std::max<std::size_t>(room, 1));
    text.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()), size, text.size()));
    return text;
}

}  // namespace

std::string MutateIniText(const std::string& text, std::size_t room, unsigned seed) {
    Random random(seed);
    if (random.OneIn(5))
        return MutateAsBytes(text, room);
    std::string out = Mutate(text, random);
    if (out.size() > text.size() + room)
        out.resize(text.size() + room);
    return out;
}

std::size_t MutateIniLines(std::uint8_t* data, std::size_t size, std::size_t max_size,
                           unsigned seed) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // max_size - size would wrap if size were larger, hence the room of 0. The result can then
    // still be longer than max_size, and the minimum below cuts it.
    const std::string out = MutateIniText(text, max_size > size ? max_size - size : 0, seed);
    const std::size_t n = std::min(out.size(), max_size);
    std::copy_n(out.data(), n, reinterpret_cast<char*>(data));
    return n;
}

}  // namespace fuzz
