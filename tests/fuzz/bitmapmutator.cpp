/*
 * Mutates bitmap files for libFuzzer with some knowledge of their structure, so that many results
 * still resemble a bitmap. MutateBitmap copies the input into a vector, applies one to four Mutate
 * steps and copies the result back, cut to the space allowed. Each step works out afresh where the
 * headers lie, then changes a header field, the colour table, the pixel codes or the length. Short
 * inputs, and about one in five of the rest, go to libFuzzer's own mutator instead.
 */
#include "tests/fuzz/bitmapmutator.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

// Supplied by libFuzzer at link time. It changes the data in place and returns the new size, at
// most max_size.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace fuzz {
namespace {

constexpr std::size_t kFileHeader = 14;

// The steps in this namespace draw all their choices from this one engine, so the same bytes and
// seed give the same mutation. Adding or reordering a draw changes what existing seeds produce.
class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    // Gives 0 to n - 1. Zero is handled apart because n - 1 would wrap round to the largest size.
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

using Bytes = std::vector<std::uint8_t>;

// Reads a little-endian number of up to four bytes. Bytes beyond the end count as zero, so a field
// can be read from a file that was cut short.
std::uint32_t Get(const Bytes& b, std::size_t at, std::size_t width) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < width && at + k < b.size(); ++k)
        v |= std::uint32_t{b[at + k]} << (8 * k);
    return v;
}

// Writes the low bytes of v, lowest first, and lengthens the buffer with zeros when the field lies
// beyond its end. Four bytes at offset 10 turn a 5-byte buffer into one of 14.
void Put(Bytes& b, std::size_t at, std::size_t width, std::uint32_t v) {
    if (b.size() < at + width)
        b.resize(at + width);
    for (std::size_t k = 0; k < width; ++k)
        b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// Where the fields lie: the information header's start and its flavour.
struct Layout {
    bool file_header = false;
    std::size_t info = 0;  // offset of the information header
    bool core = false;     // the 12-byte flavour: 16-bit sides, planes and depth
    // The header's claim, which may lie beyond the end of the data, so callers that index with it
    // clamp it first. With a file header, a 40-byte header, depth 8 and a count of 0, it is 14 +
    // 40 + 256 * 4 = 1078.
    std::size_t table_end(const Bytes& b) const {
        const std::uint32_t depth = Get(b, info + (core ? 10 : 14), 2);
        std::uint32_t colours = core ? 0 : Get(b, info + 32, 4);
        // A count of zero stands for the full table of a depth up to 8. Greater depths have no
        // table unless a count is given.
        if (colours == 0 && depth <= 8)
            colours = 1u << depth;
        return info + (core ? 12 : 40) + std::min<std::uint32_t>(colours, 4096) * (core ? 3 : 4);
    }
};

Layout LayoutOf(const Bytes& b) {
    Layout layout;
    layout.file_header = b.size() >= 2 && b[0] == 'B' && b[1] == 'M';
    layout.info = layout.file_header ? kFileHeader : 0;
    // Any size other than 12 is treated as the 40-byte flavour, including the zero read from a
    // file too short to hold it.
    layout.core = Get(b, layout.info, 4) == 12;
    return layout;
}

constexpr std::array<std::int32_t, 14> kSides = {1,  2,  3,     7,     8, 12, 16,
                                                 31, 33, 16384, 16385, 0, -1, 65535};
constexpr std::array<std::uint32_t, 8> kDepths = {1, 4, 8, 16, 24, 32, 0, 2};
constexpr std::array<std::uint32_t, 6> kCodings = {0, 1, 2, 3, 4, 0xFFFFFFFF};
constexpr std::array<std::uint32_t, 10> kColours = {0, 1, 2, 3, 15, 16, 255, 256, 257, 0x10000};
// Zero is listed twice and so drawn twice as often. A negative gap puts the pixels' start inside
// the colour table.
constexpr std::array<std::int32_t, 8> kTableGaps = {0, 0, 1, 2, 4, -1, -2, 100};

// Changes a field that sizes the colour table (`change`) as a writer would: the table in the file
// grows or shrinks to match, and the pixel offset follows it, now and then with a gap.
template <typename Change>
void ResizeTable(Bytes& b, const Layout& layout, Random& random, Change change) {
    // The old end must be taken before the change, since table_end reads the very field that is
    // about to be altered.
    const std::size_t old_end = std::min(layout.table_end(b), b.size());
    change();
    const std::size_t new_end = layout.table_end(b);
    if (random.OneIn(4) || new_end > old_end + 4096)
        return;  // the table as it was: the header no longer matches the file
    // Going from depth 4 to 8 with a count of 0 takes the table from 16 to 256 entries, so 960
    // filler bytes go in and the pixels move along behind them.
    if (new_end > old_end)
        b.insert(b.begin() + std::ptrdiff_t(old_end), new_end - old_end, 0x40);
    else
        b.erase(b.begin() + std::ptrdiff_t(new_end), b.begin() + std::ptrdiff_t(old_end));
    if (layout.file_header) {
        const std::int64_t at =
            std::int64_t(new_end) + (random.OneIn(2) ? 0 : random.Pick(kTableGaps));
        Put(b, 10, 4, static_cast<std::uint32_t>(std::max<std::int64_t>(at, 0)));
    }
}

void SetField(Bytes& b, const Layout& layout, Random& random) {
    const std::size_t h = layout.info;
    const std::size_t side_width = layout.core ? 2 : 4;
    switch (random.Below(10)) {
        case 0:
            // Rewriting the size field switches the flavour without moving any bytes. The next
            // step then reads the same bytes by the other layout.
            Put(b, h, 4, random.OneIn(2) ? 40 : 12);
            break;
        case 1:
            Put(b, h + 4, side_width, static_cast<std::uint32_t>(random.Pick(kSides)));
            break;
        case 2:  // a height, or the height's sign turned: the rows stored top first
            if (random.OneIn(2) && !layout.core)
                Put(b, h + 8, 4, 0u - Get(b, h + 8, 4));
            else
                Put(b, h + (layout.core ? 6 : 8), side_width,
                    static_cast<std::uint32_t>(random.Pick(kSides)));
            break;
        case 3:
            ResizeTable(b, layout, random,
                        [&] { Put(b, h + (layout.core ? 10 : 14), 2, random.Pick(kDepths)); });
            break;
        case 4:
            // The 12-byte header has no such field: offset 16 would already lie in its colour
            // table. Cases 5 and 7 hold back for the same reason.
            if (!layout.core)
                Put(b, h + 16, 4, random.Pick(kCodings));
            break;
        case 5:
            if (!layout.core)
                ResizeTable(b, layout, random, [&] { Put(b, h + 32, 4, random.Pick(kColours)); });
            break;
        case 6:
            Put(b, h + (layout.core ? 8 : 12), 2, random.OneIn(4) ? 0 : 1);
            break;
        case 7:
            if (!layout.core)
                Put(b, h + 20, 4, random.OneIn(2) ? 0 : static_cast<std::uint32_t>(b.size()));
            break;
        default:  // the pixel offset, at or near the colour table's end (twice as often)
            if (layout.file_header) {
                const auto end = static_cast<std::int64_t>(layout.table_end(b));
                // One time in six the offset points 0 to 2 bytes past the last byte of the file,
                // otherwise near the end of the table.
                const std::int64_t at = random.OneIn(6)
                                            ? std::int64_t(b.size()) + std::int64_t(random.Below(3))
                                            : end + random.Pick(kTableGaps);
                Put(b, 10, 4, static_cast<std::uint32_t>(std::max<std::int64_t>(at, 0)));
            }
            break;
    }
}

// Run-length codes written over the pixels: ends of lines and of the picture, moves, literal
// runs and repeated runs.
void WriteRunLengthCodes(Bytes& b, const Layout& layout, Random& random) {
    const std::size_t start = std::min(layout.table_end(b), b.size());
    // The start may equal the file's size, in which case the codes are appended instead of
    // overwriting pixels.
    std::size_t at = start + random.Below(b.size() - start + 1);
    const std::size_t codes = 1 + random.Below(4);
    for (std::size_t i = 0; i < codes; ++i) {
        Bytes code;
        switch (random.Below(5)) {
            case 0:
                code = {0, 0};
                break;
            case 1:
                code = {0, 1};
                break;
            case 2:
                code = {0, 2, std::uint8_t(random.Below(20)), std::uint8_t(random.Below(20))};
                break;
            case 3: {
                // Literal runs have at least 3 bytes because 0, 1 and 2 after a zero byte are the
                // escapes above. An odd run gets a padding byte, so 5 is followed by 6 bytes.
                const auto n = std::uint8_t(3 + random.Below(6));
                code = {0, n};
                for (std::size_t k = 0; k < n + (n % 2); ++k)
                    code.push_back(std::uint8_t(random.Below(256)));
                break;
            }
            default:
                // The count can be 0, and the second byte is then read as an escape or as a
                // literal length.
                code = {std::uint8_t(random.Below(40)), std::uint8_t(random.Below(256))};
                break;
        }
        for (std::uint8_t c : code) {
            if (at < b.size())
                b[at] = c;
            else
                b.push_back(c);
            ++at;
        }
    }
}

void Mutate(Bytes& b, Random& random) {
    // Taken anew at each step, because the step before may have removed the file header or changed
    // the flavour.
    const Layout layout = LayoutOf(b);
    switch (random.Below(12)) {
        case 0:  // the file header added or taken away
            if (layout.file_header) {
                b.erase(b.begin(), b.begin() + std::ptrdiff_t(std::min(kFileHeader, b.size())));
            } else {
                Bytes header(kFileHeader, 0);
                header[0] = 'B';
                header[1] = 'M';
                Put(header, 2, 4, static_cast<std::uint32_t>(b.size() + kFileHeader));
                b.insert(b.begin(), header.begin(), header.end());
                // The header just inserted has moved everything by 14 bytes, so the layout taken
                // at the top no longer holds and is worked out again.
                Put(b, 10, 4, static_cast<std::uint32_t>(LayoutOf(b).table_end(b)));
            }
            break;
        case 1:  // colour table entries or pixels added or taken away at the table's end
        {
            const std::size_t end = std::min(layout.table_end(b), b.size());
            // One to three whole entries. The colour count and the pixel offset stay as they were,
            // so the header and the contents drift apart.
            const std::size_t n = (layout.core ? 3 : 4) * (1 + random.Below(3));
            if (random.OneIn(2))
                b.insert(b.begin() + std::ptrdiff_t(end), n, std::uint8_t(random.Below(256)));
            else
                b.erase(b.begin() + std::ptrdiff_t(end),
                        b.begin() + std::ptrdiff_t(std::min(end + n, b.size())));
            break;
        }
        case 2:  // the file cut off
            // The cut may leave nothing. Later steps cope with that, since Get reads zeros and Put
            // lengthens the buffer.
            b.resize(random.Below(b.size() + 1));
            break;
        case 3:
            WriteRunLengthCodes(b, layout, random);
            break;
        default:
            SetField(b, layout, random);
            break;
    }
}

}  // namespace

// The buffer must have room for max_size bytes, since the result is written over the input and may
// be longer than it.
std::size_t MutateBitmap(std::uint8_t* data, std::size_t size, std::size_t max_size,
                         unsigned seed) {
    Random random(seed);
    if (size < 16 || random.OneIn(5))
        return LLVMFuzzerMutate(data, size, max_size);
    Bytes bytes(data, data + size);
    const std::size_t steps = 1 + random.Below(4);
    for (std::size_t i = 0; i < steps; ++i)
        Mutate(bytes, random);
    // The steps may lengthen the data without limit of their own, so the surplus is dropped here.
    const std::size_t n = std::min(bytes.size(), max_size);
    std::copy_n(bytes.begin(), n, data);
    return n;
}

}  // namespace fuzz
