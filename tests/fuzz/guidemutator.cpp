/*
 * Turns comma-separated text into a list of entries, changes the list and writes it back over the
 * caller's buffer. MutateGuide parses the bytes into Entry values that own their text, runs
 * MutateEntries on them one to three times and joins the result. One Random made from the seed is
 * passed down by reference, so a draw affects those that follow it. One call in five skips the
 * parsing and gives the raw bytes to LLVMFuzzerMutate.
 */
#include "tests/fuzz/guidemutator.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace fuzz {
namespace {

class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    std::size_t Below(std::size_t n) {
        // An empty range gives 0, since 0 - 1 would wrap to the largest std::size_t. A caller may
        // therefore draw an index for an empty list, but must not use it.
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

// One entry: its name and the rest from its first ":" (empty: the entry has no code).
struct Entry {
    std::string name;
    std::string rest;
};

constexpr std::array<std::size_t, 12> kNameLengths = {0, 1, 2, 3, 7, 19, 20, 21, 38, 39, 40, 41};
constexpr std::array<std::string_view, 8> kNames = {
    "United States", "West Oakland", "Newland", " ", "\xc3\xa9t\xc3\xa9", "a b", "Map", ""};
constexpr std::array<std::string_view, 9> kRests = {"",     ":",  ":usc", ":oak",         ":nl",
                                                    ": x ", "::", ":a:b", ":\xe2\x82\xac"};
constexpr std::array<std::string_view, 5> kBlanks = {" ", "\r\n", "\n", "\t", "  "};

Entry NewEntry(Random& random) {
    return {std::string(random.Pick(kNames)), std::string(random.Pick(kRests))};
}

void SetLength(std::string& name, Random& random) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz ABC\xc3\xa9";
    // One time in four any length from 0 to 47, otherwise one from the table, which has neighbours
    // on both sides of 20 and of 40.
    const std::size_t length = random.OneIn(4) ? random.Below(48) : random.Pick(kNameLengths);
    if (length < name.size())
        name.resize(length);
    // Bytes are drawn one at a time, so a name can end up with half of the two-byte "\xc3\xa9";
    // the cut above can split it as well.
    while (name.size() < length)
        name.push_back(kLetters[random.Below(kLetters.size())]);
}

void MutateEntries(std::vector<Entry>& entries, Random& random) {
    const auto at = [&](std::size_t i) { return entries.begin() + std::ptrdiff_t(i); };
    const std::size_t pick = random.Below(entries.size());
    // A step before this one may have erased the last entry. The list then takes case 0, which
    // inserts a new entry and does not touch entries[pick].
    switch (entries.empty() ? 0 : random.Below(8)) {
        case 0:
            entries.insert(at(random.Below(entries.size() + 1)),
                           entries.empty() || random.OneIn(2) ? NewEntry(random) : entries[pick]);
            break;
        case 1:
            entries.erase(at(pick));
            break;
        case 2:
            entries.insert(at(pick), entries[pick]);
            break;
        case 3:
            std::swap(entries[pick], entries[random.Below(entries.size())]);
            break;
        case 4:
        case 5:
            SetLength(entries[pick].name, random);
            break;
        case 6:
            entries[pick].rest = std::string(random.Pick(kRests));
            break;
        default: {  // blanks or line breaks around the entry, or a zero byte in it
            Entry& e = entries[pick];
            if (random.OneIn(6))
                e.name.insert(random.Below(e.name.size() + 1), 1, '\0');
            else if (random.OneIn(2))
                e.name.insert(0, random.Pick(kBlanks));
            else
                e.rest += random.Pick(kBlanks);
            break;
        }
    }
}

}  // namespace

std::size_t MutateGuide(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed) {
    Random random(seed);
    if (random.OneIn(5))
        return LLVMFuzzerMutate(data, size, max_size);
    std::vector<Entry> entries;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Joining restores what this loop splits: "a:b:c,d" gives {"a", ":b:c"} and {"d", ""}, and a
    // comma at the end gives one more, empty entry. Empty text still gives one entry.
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        const std::size_t colon = entry.find(':');
        entries.push_back(
            {std::string(entry.substr(0, colon)),
             colon == std::string_view::npos ? "" : std::string(entry.substr(colon))});
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    const std::size_t steps = 1 + random.Below(3);
    for (std::size_t i = 0; i < steps; ++i)
        MutateEntries(entries, random);
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out += ',';
        out += entries[i].name + entries[i].rest;
    }
    const std::size_t n = std::min(out.size(), max_size);
    std::copy_n(out.data(), n, reinterpret_cast<char*>(data));
    return n;
}

}  // namespace fuzz
