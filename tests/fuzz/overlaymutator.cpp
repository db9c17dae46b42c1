/*
 * Works on overlay bytes as a list of 11-byte entries plus the bytes left over at the end.
 * MutateOverlay copies both out of the buffer, changes them in one to three steps, and writes the
 * entries and then the leftover bytes back, cut to max_size. NewEntry builds an entry with small
 * values, while SetField overwrites one field of an existing entry from a table, from another
 * entry or at random. One call in five leaves the work to LLVMFuzzerMutate.
 */
#include "tests/fuzz/overlaymutator.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace fuzz {
namespace {

constexpr std::size_t kEntryBytes = 11;
using Entry = std::array<std::uint8_t, kEntryBytes>;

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

// Lowest byte first: 1000 (0x3E8) in two bytes is stored as E8 03, and bits that do not fit are
// dropped. The width must not exceed 4, as a shift by 32 or more is undefined, and at + width must
// stay within the entry.
void Put(Entry& e, std::size_t at, std::size_t width, std::uint32_t v) {
    for (std::size_t k = 0; k < width; ++k)
        e[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

Entry NewEntry(Random& random) {
    // Bytes 4 to 7 are not set below and stay 0.
    Entry e{};
    Put(e, 0, 2, static_cast<std::uint32_t>(random.Below(2000)));
    Put(e, 2, 2, static_cast<std::uint32_t>(random.Below(2000)));
    Put(e, 8, 2, 1 + static_cast<std::uint32_t>(random.Below(2)));
    e[10] = random.OneIn(2) ? 'M' : 'L';
    return e;
}

constexpr std::array<std::uint32_t, 7> kDatabases = {0, 1, 2, 24, 25, 26, 0xFFFF};
constexpr std::array<std::uint32_t, 6> kOffsets = {0, 1, 5, 11, 1000, 0xFFFFFFFF};

void SetField(Entry& e, const std::vector<Entry>& entries, Random& random) {
    // Needs at least one entry, which MutateOverlay ensures by taking case 0 on an empty list.
    const Entry& other = entries[random.Below(entries.size())];
    switch (random.Below(5)) {
        case 0: {
            constexpr std::array<std::uint8_t, 5> kTags = {'M', 'L', 'M', 'L', 0};
            e[10] =
                random.OneIn(5) ? static_cast<std::uint8_t>(random.Below(256)) : random.Pick(kTags);
            break;
        }
        case 1:
            Put(e, 8, 2, random.Pick(kDatabases));
            break;
        case 2:
            Put(e, 4, 4, random.Pick(kOffsets));
            break;
        case 3:  // the point of another entry
            std::copy_n(other.begin(), 4, e.begin());
            break;
        default:
            // The position is 0 or 2, so one of the two numbers of the point takes any 16-bit
            // value, where NewEntry stays below 2000.
            Put(e, 2 * random.Below(2), 2, static_cast<std::uint32_t>(random.Below(65536)));
            break;
    }
}

}  // namespace

std::size_t MutateOverlay(std::uint8_t* data, std::size_t size, std::size_t max_size,
                          unsigned seed) {
    Random random(seed);
    if (random.OneIn(5))
        return LLVMFuzzerMutate(data, size, max_size);
    // 25 bytes give two entries and a tail of 3; fewer than 11 bytes give no entry and are all
    // tail.
    std::vector<Entry> entries(size / kEntryBytes);
    for (std::size_t i = 0; i < entries.size(); ++i)
        std::copy_n(data + i * kEntryBytes, kEntryBytes, entries[i].begin());
    std::vector<std::uint8_t> tail(data + entries.size() * kEntryBytes, data + size);
    // An iterator is made anew for each use, because inserting and erasing can invalidate older
    // ones.
    const auto at = [&](std::size_t i) { return entries.begin() + std::ptrdiff_t(i); };
    const std::size_t steps = 1 + random.Below(3);
    for (std::size_t step = 0; step < steps; ++step) {
        const std::size_t pick = random.Below(entries.size());
        switch (entries.empty() ? 0 : random.Below(7)) {
            case 0:
                entries.insert(
                    at(random.Below(entries.size() + 1)),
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
            case 4:  // bytes after the last whole entry
                // A tail of 10 bytes that gets one more is read as a whole entry the next time.
                if (tail.empty() || random.OneIn(2))
                    tail.push_back(static_cast<std::uint8_t>(random.Below(256)));
                else
                    tail.clear();
                break;
            default:
                SetField(entries[pick], entries, random);
                break;
        }
    }
    std::vector<std::uint8_t> out;
    for (const Entry& e : entries)
        out.insert(out.end(), e.begin(), e.end());
    out.insert(out.end(), tail.begin(), tail.end());
    const std::size_t n = std::min(out.size(), max_size);
    std::copy_n(out.begin(), n, data);
    return n;
}

}  // namespace fuzz
