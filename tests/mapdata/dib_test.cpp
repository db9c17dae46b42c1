/*
 * Checks how bitmaps are loaded, decoded, drawn and written, mostly with files put together byte
 * by byte. Fixture::Build() makes the bytes, Write() stores them in a temporary directory,
 * LoadBitmapFile() reads them back, and the tests then look at the header and block, at the
 * picture from DecodeBitmap(), or at a surface drawn on. Expected() ties the two ends together,
 * since it both fills the fixtures and says what must come out. Recorder catches fatal reports
 * while it lives, which separates files refused quietly from a shortage of memory, which is
 * reported.
 */
#include "mapdata/dibdraw.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "mapdata/bmpwrite.h"
#include "mapdata/report.h"
#include "tests/support/tempdir.h"

namespace mapdata {
namespace {

using platform::Rgb;
using Bytes = std::vector<std::uint8_t>;

// Low byte first, the order of bitmap files, whatever the machine's own order. Higher bits of v
// are dropped.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Low half first: 40 becomes 28 00 00 00 in hex. A negative height cast to unsigned keeps its
// two's complement bits.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The colour every fixture shows at (x, y), top row 0.
Rgb Expected(int x, int y) {
    // Red tells columns apart up to x = 6 (240) and green rows up to y = 4 (240); beyond that the
    // bytes wrap. The constant blue of 7 keeps every one of these colours different from the black
    // of zeroed pixels.
    return Rgb{std::uint8_t(40 * x), std::uint8_t(60 * y), 7};
}

// A bitmap file made field by field. The pixels are written from `index` (colour table index,
// top row 0) for indexed depths and from Expected() for 24 bits.
struct Fixture {
    // The 14 bytes that start with BM; without them the file begins at the info header.
    bool file_header = true;
    // 12 selects the short header with 16-bit sides. Any other value writes the 40-byte layout
    // with that value in its size field, so a test can state a size such as 0 or 108.
    int header_size = 40;
    int width = 3;
    // Negative means that the rows are stored from the top down.
    int height = 2;
    int bits = 8;
    std::uint32_t clr_used = 0;    // the field as written
    std::uint32_t size_image = 0;  // the field as written
    int gap = 0;                   // bytes of rubbish between the colour table and the pixels

    // A stated count wins over the one the depth implies: 4 bits give 16 colours, but 5 with
    // clr_used = 5. At 24 bits without a stated count the result is 0, so Index() must not be
    // called then, as it divides by this number.
    int Colours() const {
        if (clr_used)
            return int(clr_used);
        return bits <= 8 ? 1 << bits : 0;
    }
    // Index of (x, y) in the colour table; the table's entry i is Expected() of the pixel.
    int Index(int x, int y) const { return (y * width + x) % Colours(); }

    // The parts are built apart and joined last, because the file header comes first but holds an
    // offset that depends on the sizes of the others.
    Bytes Build() const {
        Bytes info;
        if (header_size == 12) {
            Put32(info, 12);
            Put16(info, std::uint32_t(width));
            Put16(info, std::uint32_t(height));
            Put16(info, 1);
            Put16(info, std::uint32_t(bits));
        } else {
            Put32(info, std::uint32_t(header_size));
            Put32(info, std::uint32_t(width));
            Put32(info, std::uint32_t(height));
            Put16(info, 1);
            Put16(info, std::uint32_t(bits));
            Put32(info, 0);
            Put32(info, size_image);
            Put32(info, 0);
            Put32(info, 0);
            Put32(info, clr_used);
            Put32(info, 0);
        }
        Bytes table;
        for (int i = 0; i < (bits <= 8 ? Colours() : int(clr_used)); ++i) {
            // Keeps the division below valid for the fixtures of width 0.
            const int w = std::max(1, width);
            const Rgb c = Expected(i % w, i / w);
            table.push_back(c.b);
            table.push_back(c.g);
            table.push_back(c.r);
            // Table entries have three bytes after a 12-byte header and four after the longer one.
            if (header_size != 12)
                table.push_back(0);
        }
        Bytes pixels;
        const int rows = height < 0 ? -height : height;
        // Rounds the bits of a row up to a multiple of 32: three pixels at 24 bits are 72 bits,
        // (72 + 31) / 32 = 3 words, so 12 bytes.
        const int row_bytes = (width * bits + 31) / 32 * 4;
        for (int r = 0; r < rows; ++r) {
            const int y = height < 0 ? r : rows - 1 - r;  // bottom row first
            Bytes row(std::size_t(std::max(0, row_bytes)), 0);
            // A depth of 0 gives rows of no bytes, so the lower bound on bits keeps the loop from
            // writing into an empty row.
            for (int x = 0; x < width && bits >= 1 && bits <= 8; ++x) {
                const int bit = x * bits;
                // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0, both into byte 0; the OR keeps the neighbour already there.
                row[std::size_t(bit / 8)] |= std::uint8_t(Index(x, y) << (8 - bits - bit % 8));
            }
            for (int x = 0; x < width && bits == 24; ++x) {
                row[std::size_t(3 * x)] = Expected(x, y).b;
                row[std::size_t(3 * x + 1)] = Expected(x, y).g;
                row[std::size_t(3 * x + 2)] = Expected(x, y).r;
            }
            pixels.insert(pixels.end(), row.begin(), row.end());
        }
        Bytes out;
        if (file_header) {
            // Where the pixels start, counted from the beginning of the file. The default fixture
            // gives 14 + 40 + 1024 = 1078, and a gap moves it on.
            const std::uint32_t at =
                std::uint32_t(14 + info.size() + table.size() + std::size_t(gap));
            out = {'B', 'M'};
            Put32(out, std::uint32_t(14 + info.size() + table.size() + pixels.size()));
            Put32(out, 0);
            Put32(out, at);
        }
        out.insert(out.end(), info.begin(), info.end());
        out.insert(out.end(), table.begin(), table.end());
        // Not zero, so a reader that ignored the pixel offset would take visibly wrong pixels.
        out.insert(out.end(), std::size_t(gap), 0xAA);
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// The stream is a temporary, destroyed at the end of its statement, so the file is closed before
// the path is returned. Writing again under the same name in the same directory replaces the file.
std::string Write(const TempDir& dir, const Bytes& bytes, const char* name = "pic.bmp") {
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Installs itself as the reporter for as long as it lives. The destructor sets none rather than
// the previous one, so two must not overlap.
class Recorder final : public mapdata::Reporter {
public:
    Recorder() { mapdata::SetReporter(this); }
    ~Recorder() override { mapdata::SetReporter(nullptr); }
    // Copies the text into a string, as a view may not outlive the call.
    void Fatal(platform::HWND, std::string_view text) override { fatal.emplace_back(text); }
    void Status(int, std::string_view) override {}
    std::vector<std::string> fatal;
};

TEST(BitmapFile, EveryHeaderVariantLoadsThePicture) {
    struct Variant {
        bool file_header;
        int header_size;
        int bits;
    };
    const std::vector<Variant> variants = {
        {true, 40, 1},  {true, 40, 4},  {true, 40, 8},   {true, 40, 24},
        {false, 40, 1}, {false, 40, 8}, {false, 40, 24}, {true, 12, 1},
        {true, 12, 4},  {true, 12, 8},  {true, 12, 24},  {false, 12, 4},
    };
    TempDir dir;
    Recorder recorder;
    for (const Variant& v : variants) {
        SCOPED_TRACE(::testing::Message() << "header " << v.file_header << " size " << v.header_size
                                          << " bits " << v.bits);
        Fixture f;
        f.file_header = v.file_header;
        f.header_size = v.header_size;
        f.bits = v.bits;
        f.width = 5;
        f.height = 3;
        const auto dib = LoadBitmapFile(Write(dir, f.Build()));
        ASSERT_TRUE(dib);
        EXPECT_EQ(dib->width(), 5);
        EXPECT_EQ(dib->height(), 3);
        EXPECT_EQ(dib->colour_count(), v.bits <= 8 ? 1 << v.bits : 0);
        // The header is 40 bytes in memory even when the file had the 12-byte one.
        EXPECT_EQ(dib->header().size, 40u);
        // Header, four bytes a colour, then the padded rows: at 4 bits 40 + 64 + 3 * 4 = 116.
        EXPECT_EQ(dib->block().size(),
                  40 + 4 * std::size_t(dib->colour_count()) + std::size_t(RowBytes(5, v.bits) * 3));
        const auto picture = DecodeBitmap(*dib);
        ASSERT_TRUE(picture);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                // Indexed pixels show the table entry of their index, which wraps at the colour
                // count. At 1 bit, pixel (2, 0) has index 2 % 2 = 0 and so the colour of (0, 0);
                // at 8 bits the index does not wrap and the pixel has its own colour.
                const Rgb want =
                    v.bits == 24 ? Expected(x, y) : Expected(f.Index(x, y) % 5, f.Index(x, y) / 5);
                EXPECT_EQ(picture->Color(x, y), want) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(recorder.fatal.empty());
}

TEST(BitmapFile, SameBlockWithoutFileHeaderAndAfterAGap) {
    TempDir dir;
    Fixture with;
    Fixture without = with;
    without.file_header = false;
    Fixture gap = with;
    gap.gap = 10;  // the pixel offset skips it
    const auto a = LoadBitmapFile(Write(dir, with.Build(), "a.bmp"));
    const auto b = LoadBitmapFile(Write(dir, without.Build(), "b.bmp"));
    const auto c = LoadBitmapFile(Write(dir, gap.Build(), "c.bmp"));
    ASSERT_TRUE(a && b && c);
    // Equal blocks mean that header, colour table and pixels agree, and that neither the file
    // header nor the gap got in.
    EXPECT_TRUE(std::ranges::equal(a->block(), b->block()));
    EXPECT_TRUE(std::ranges::equal(a->block(), c->block()));
}

TEST(BitmapFile, CoreHeaderGetsWideColourTable) {
    TempDir dir;
    Fixture f;
    f.header_size = 12;
    f.bits = 8;
    const auto dib = LoadBitmapFile(Write(dir, f.Build()));
    ASSERT_TRUE(dib);
    // The 12-byte header has no colour count, so the 256 follows from the depth of 8.
    EXPECT_EQ(dib->header().clr_used, 256u);
    EXPECT_EQ(dib->header().clr_important, 256u);
    EXPECT_EQ(dib->header().compression, 0u);
    EXPECT_EQ(dib->header().size_image, 8u);  // two rows of 3 bytes, padded to 4
    ASSERT_EQ(dib->colour_table().size(), 256u * 4);
    // The picture has six pixels, so 5 is the last index in use; 200 and 255 check that the unused
    // rest of the table is widened too.
    for (int i : {0, 1, 5, 200, 255}) {
        const auto e = dib->colour_table().subspan(std::size_t(i) * 4, 4);
        const Rgb want = Expected(i % 3, i / 3);
        EXPECT_EQ(std::to_integer<int>(e[0]), want.b);
        EXPECT_EQ(std::to_integer<int>(e[1]), want.g);
        EXPECT_EQ(std::to_integer<int>(e[2]), want.r);
        EXPECT_EQ(std::to_integer<int>(e[3]), 0);
    }
}

TEST(BitmapFile, ImageSizeRulePadsRowsToFourBytes) {
    TempDir dir;
    Fixture f;
    f.width = 10;
    f.height = 3;
    f.bits = 4;
    const auto dib = LoadBitmapFile(Write(dir, f.Build()));
    ASSERT_TRUE(dib);
    // Ten pixels at 4 bits are 40 bits, padded to 8 bytes; three rows make 24.
    EXPECT_EQ(dib->header().size_image, 24u);
    EXPECT_EQ(dib->bits().size(), 24u);
    // A stated image size is not trusted: the block holds the rows the sides need.
    f.size_image = 40;
    const auto stated = LoadBitmapFile(Write(dir, f.Build(), "stated.bmp"));
    ASSERT_TRUE(stated);
    EXPECT_EQ(stated->header().size_image, 24u);
    EXPECT_EQ(stated->bits().size(), 24u);
    EXPECT_EQ(RowBytes(10, 4), 8);
    EXPECT_EQ(RowBytes(1, 24), 4);
    EXPECT_EQ(RowBytes(33, 1), 8);
}

TEST(BitmapFile, Palettes) {
    TempDir dir;
    Fixture f;
    f.bits = 24;
    const auto dib = LoadBitmapFile(Write(dir, f.Build(), "a.bmp"));
    ASSERT_TRUE(dib);
    const auto fixed = MakeBitmapPalette(*dib);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->version, 0x300);
    ASSERT_EQ(fixed->entries.size(), 256u);
    // These entries fit an index split into three low bits of red and three of green, in steps of
    // 32, and two high bits of blue in steps of 64. For 100, that is 4, 4 and 1: 128, 128, 64.
    EXPECT_EQ(fixed->entries[0], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(fixed->entries[9], (PaletteEntry{32, 32, 0, 0}));
    EXPECT_EQ(fixed->entries[100], (PaletteEntry{128, 128, 64, 0}));
    EXPECT_EQ(fixed->entries[255], (PaletteEntry{224, 224, 192, 0}));

    f.bits = 4;
    // A stated count below the 16 that 4 bits allow must give a palette of just that length. Its
    // last entry, 4, is pixel (4 % 3, 4 / 3) = (1, 1).
    f.clr_used = 5;
    const auto indexed = LoadBitmapFile(Write(dir, f.Build(), "b.bmp"));
    ASSERT_TRUE(indexed);
    const auto table = MakeBitmapPalette(*indexed);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->entries.size(), 5u);
    const Rgb c = Expected(1, 1);
    EXPECT_EQ(table->entries[4], (PaletteEntry{c.r, c.g, c.b, 0}));
}

TEST(BitmapFile, TopDownRowsWhenHeightIsNegative) {
    TempDir dir;
    Fixture f;
    f.bits = 24;
    f.height = -2;
    const auto dib = LoadBitmapFile(Write(dir, f.Build()));
    ASSERT_TRUE(dib);
    // The sign only tells the row order; the loaded bitmap gives a positive height.
    EXPECT_EQ(dib->height(), 2);
    EXPECT_EQ(dib->header().size_image, 2u * 12);
    const auto picture = DecodeBitmap(*dib);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Color(2, 0), Expected(2, 0));
    EXPECT_EQ(picture->Color(2, 1), Expected(2, 1));
}

TEST(BitmapFile, ShortPixelDataLeavesZeros) {
    TempDir dir;
    Fixture f;
    f.bits = 24;
    Bytes bytes = f.Build();
    bytes.resize(bytes.size() - 12);  // the top row (stored last) is missing
    const auto dib = LoadBitmapFile(Write(dir, bytes));
    ASSERT_TRUE(dib);
    const auto picture = DecodeBitmap(*dib);
    ASSERT_TRUE(picture);
    // Black, not the (40, 0, 7) that the full file would show here.
    EXPECT_EQ(picture->Color(1, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(picture->Color(1, 1), Expected(1, 1));
}

// The pixel block comes from the sides and the depth and from the bytes the file has, never
// from the image size the header states: a 66-byte file that states 256 MiB, or sides that
// would need 256 MiB, gets a block of the bytes it holds.
TEST(BitmapFile, BlockHoldsOnlyThePixelBytesTheFileHas) {
    struct Case {
        const char* what;
        int width;
        int height;
        int bits;
        std::uint32_t size_image;
        std::size_t cut;             // bytes cut off the end of the file
        std::size_t trailer;         // bytes of rubbish after the pixels
        std::size_t held;            // pixel bytes the block must hold
        std::size_t file_bytes = 0;  // the file's size, where the case is about it
    };
    // The first case has 14 + 40 bytes of headers and three rows of 4, so 66. The fourth needs
    // four rows of 12 and lacks one, leaving 36; the last holds two rows of 12 and leaves the
    // trailer out.
    const std::vector<Case> cases = {
        {"66 bytes stating 256 MiB", 1, 3, 24, 256u << 20, 0, 0, 12, 66},
        {"stated size of the largest picture, sides of the smallest", 1, 1, 1, 256u << 20, 0, 0, 4},
        {"sides of 16384 x 16384, rows missing", 16384, 16384, 8, 0, 0, 0, 0},
        {"short by one row", 3, 4, 24, 0, 12, 0, 36},
        {"rubbish after the rows", 3, 2, 24, 0, 0, 100, 24},
    };
    TempDir dir;
    Recorder recorder;
    // Little memory left: a block sized from a stated field or from the sides alone would fail.
    constexpr std::int64_t kLittleMemory = 1 << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.width = c.width;
        f.height = c.height;
        f.bits = c.bits;
        f.size_image = c.size_image;
        Bytes bytes = f.width * std::int64_t{f.height} > 1024 ? Bytes{} : f.Build();
        if (bytes.empty()) {
            // The header and colour table alone: building the rows would take 256 MiB here.
            Fixture header_only = f;
            // Height 0 makes Build() write no rows; the true height is then put into the finished
            // bytes.
            header_only.height = 0;
            bytes = header_only.Build();
            const std::uint32_t rows = std::uint32_t(c.height);
            // The height lies at 22: 14 bytes of file header, then 4 of header size and 4 of
            // width.
            for (int k = 0; k < 4; ++k)
                bytes[14 + 8 + std::size_t(k)] = std::uint8_t(rows >> (8 * k));
        }
        bytes.resize(bytes.size() - c.cut);
        bytes.insert(bytes.end(), c.trailer, 0x55);
        // Zero means that the case does not check the file's size.
        if (c.file_bytes != 0) {
            ASSERT_EQ(bytes.size(), c.file_bytes);
        }
        const auto dib = LoadBitmapFile(Write(dir, bytes), kLittleMemory);
        ASSERT_TRUE(dib);
        EXPECT_EQ(dib->bits().size(), c.held);
        // The header in memory states the bytes held, not the number from the file, so it agrees
        // with bits().
        EXPECT_EQ(dib->header().size_image, c.held);
        EXPECT_EQ(dib->block().size(), 40 + 4 * std::size_t(dib->colour_count()) + c.held);
        // Drawing reads the missing rows as zero.
        platform::Surface s(8, 8);
        platform::DrawingContext dc(s);
        StretchBitmap(dc, 0, 0, 8, 8, &*dib, 0, 0, dib->width(), dib->height(),
                      platform::RasterOp::SrcCopy);
    }
    EXPECT_TRUE(recorder.fatal.empty());
}

TEST(BitmapFile, HostileFilesGiveNoPicture) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Changes the fixture before it is built, so the rest of the file follows the changed field.
    auto with = [](auto change) {
        Fixture f;
        change(f);
        return f.Build();
    };
    // Overwrites four bytes of a finished file and leaves the rest as it was, so the fields can
    // contradict each other. At 28 this covers the 16-bit depth and the 16 bits after it, which
    // get zero for the depths used here.
    auto patched = [](Bytes b, std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b[at + std::size_t(k)] = std::uint8_t(v >> (8 * k));
        return b;
    };
    const Bytes good = Fixture{}.Build();
    // The offsets patched are those after a 14-byte file header: 10 pixel offset, 18 width, 22
    // height, 28 depth, 34 image size, 46 colour count. The image size of 256 MiB and one byte is
    // refused, while exactly 256 MiB loads in the test before, so the bound is inclusive.
    const std::vector<Case> cases = {
        {"empty file", {}},
        {"ten bytes", Bytes(10, 0x42)},
        {"file header only", Bytes(good.begin(), good.begin() + 14)},
        {"40-byte header cut short", Bytes(good.begin(), good.begin() + 30)},
        {"header size 0", with([](Fixture& f) { f.header_size = 0; })},
        {"header size 108", with([](Fixture& f) { f.header_size = 108; })},
        {"width 0", with([](Fixture& f) { f.width = 0; })},
        {"negative width", patched(good, 18, 0xFFFFFFF0u)},
        {"width over 16384", patched(good, 18, 16385)},
        {"height 0", patched(good, 22, 0)},
        {"height over 16384", patched(good, 22, 40000)},
        {"top-down height over 16384", patched(good, 22, std::uint32_t(-40000))},
        {"huge both ways", patched(patched(good, 18, 0x7FFFFFFF), 22, 0x7FFFFFFF)},
        {"over 256 MiB of pixels", patched(patched(patched(good, 18, 16384), 22, 16384), 28, 32)},
        {"bit depth 0", with([](Fixture& f) { f.bits = 0; })},
        {"bit depth 3", patched(good, 28, 3)},
        {"bit depth 65535", patched(good, 28, 0xFFFF)},
        {"colour count 1000", patched(good, 46, 1000)},
        {"colour count 0xFFFFFFFF", patched(good, 46, 0xFFFFFFFFu)},
        {"image size 4 GiB", patched(good, 34, 0xFFFFFFFFu)},
        {"image size just over the bound", patched(good, 34, (256u << 20) + 1)},
        {"pixel offset beyond the end", patched(good, 10, 100000)},
        {"pixel offset inside the headers", patched(good, 10, 20)},
        {"pixel offset 4 GiB", patched(good, 10, 0xFFFFFFFFu)},
        {"colour table cut short", Bytes(good.begin(), good.begin() + 54 + 100)},
        {"12-byte header, width 0", with([](Fixture& f) {
             f.header_size = 12;
             f.width = 0;
         })},
        {"12-byte header, depth 7",
         [&] {
             Bytes b = with([](Fixture& f) { f.header_size = 12; });
             b[24] = 7;  // bits per pixel of the 12-byte header
             return b;
         }()},
        {"12-byte header cut short", Bytes{12, 0, 0, 0, 3, 0}},
    };
    TempDir dir;
    Recorder recorder;
    for (const Case& c : cases) {
        EXPECT_FALSE(LoadBitmapFile(Write(dir, c.bytes))) << c.what;
    }
    EXPECT_FALSE(LoadBitmapFile(dir.File("missing.bmp")));
    // A file that is refused is not a fatal error; it gives no picture and no report.
    EXPECT_TRUE(recorder.fatal.empty());
}

TEST(BitmapFile, DamagedFilesNeverLeaveTheirBlock) {
    // Good files of every flavour with bytes overwritten at random: whatever loads is
    // consistent, and decoding and drawing it stay inside the picture (the sanitizers watch).
    std::vector<Bytes> originals;
    for (int bits : {1, 4, 8, 24}) {
        for (int header : {12, 40}) {
            Fixture f;
            f.bits = bits;
            f.header_size = header;
            f.width = 7;
            f.height = 5;
            originals.push_back(f.Build());
        }
    }
    Bytes coded = Fixture{}.Build();
    // Low byte of the compression field. The fixture's plain pixels are then read as run codes,
    // which makes them arbitrary input for that decoder.
    coded[30] = 1;  // run-length coded 8 bits
    originals.push_back(coded);
    TempDir dir;
    Recorder recorder;
    // A fixed seed, so that a failing round comes back on each run.
    std::uint32_t seed = 7;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        // Unsigned arithmetic wraps by definition. The lowest 8 bits are dropped because they
        // repeat after short cycles in a generator of this kind. The range must not be 0.
        return (seed >> 8) % range;
    };
    int loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        Bytes b = originals[next(std::uint32_t(originals.size()))];
        for (int hits = 1 + int(next(4)); hits > 0; --hits) {
            // The first 80 bytes hold the headers and the start of what follows, where a changed
            // byte alters how the rest is read.
            const std::size_t at = next(std::min<std::uint32_t>(std::uint32_t(b.size()), 80));
            // About a quarter of the hits write 0xFF, which drives sizes and offsets to large or
            // negative values.
            b[at] = std::uint8_t(next(4) == 0 ? 0xFF : next(256));
        }
        if (next(5) == 0)
            b.resize(next(std::uint32_t(b.size())));
        // A new file each round: rewriting one file in place waits for the disk every time.
        const std::string name = "damaged" + std::to_string(round) + ".bmp";
        const auto dib = LoadBitmapFile(Write(dir, b, name.c_str()));
        if (!dib)
            continue;
        ++loaded;
        ASSERT_LE(dib->width(), kLargestSide);
        ASSERT_LE(dib->height(), kLargestSide);
        ASSERT_LE(dib->colour_count(), 256);
        // The block must be exactly as long as its own header says, whatever the damage, as
        // drawing relies on it.
        ASSERT_EQ(dib->block().size(), 40 + 4 * std::size_t(dib->colour_count()) +
                                           std::size_t(dib->header().size_image));
        platform::Surface s(16, 16);
        platform::DrawingContext dc(s);
        StretchBitmap(dc, 0, 0, 16, 16, &*dib, 0, 0, dib->width(), dib->height(),
                      platform::RasterOp::SrcCopy);
        if (std::int64_t{dib->width()} * dib->height() > 4096)
            continue;  // the large ones are drawn through their rows above; decoding is slow
        // Decoding may still give no picture; when it does give one, the sides must agree.
        if (const auto picture = DecodeBitmap(*dib)) {
            ASSERT_EQ(picture->width(), dib->width());
            ASSERT_EQ(picture->height(), dib->height());
        }
    }
    // Without this the test would pass even if every damaged file were refused and nothing got
    // drawn.
    EXPECT_GT(loaded, 100);
    EXPECT_TRUE(recorder.fatal.empty());
}

TEST(BitmapFile, NoMemoryForPixelsIsReported) {
    TempDir dir;
    Recorder recorder;
    // The second argument is the memory taken as available, here too little for even this small
    // picture.
    const auto dib = LoadBitmapFile(Write(dir, Fixture{}.Build()), 100);
    EXPECT_FALSE(dib);
    ASSERT_EQ(recorder.fatal.size(), 1u);
    EXPECT_EQ(recorder.fatal[0], "Needed=1072  Available=100");  // 40 + 256 * 4 + 8
}

TEST(BitmapDrawing, BlitAndStretch) {
    TempDir dir;
    Fixture f;
    f.bits = 24;
    f.width = 4;
    f.height = 3;
    const auto dib = LoadBitmapFile(Write(dir, f.Build()));
    ASSERT_TRUE(dib);

    platform::Surface s(10, 10);
    platform::DrawingContext dc(s);
    BlitBitmap(dc, 2, 1, 3, 2, &*dib, 1, 1, platform::RasterOp::SrcCopy);
    EXPECT_EQ(s.Color(2, 1), Expected(1, 1));
    // Two right and one down from the target corner (2, 1), so the source pixel is (1 + 2, 1 + 1)
    // = (3, 2), the last one copied.
    EXPECT_EQ(s.Color(4, 2), Expected(3, 2));
    // Just right of the copied rectangle, and below it in the next check; both keep the white of a
    // new surface.
    EXPECT_EQ(s.Color(5, 1), (Rgb{255, 255, 255}));
    EXPECT_EQ(s.Color(2, 3), (Rgb{255, 255, 255}));

    platform::Surface big(8, 6);
    platform::DrawingContext stretch(big);
    StretchBitmap(stretch, 0, 0, 8, 6, &*dib, 0, 0, 4, 3, platform::RasterOp::SrcCopy);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(big.Color(x, y), Expected(x / 2, y / 2));

    // Without a picture the rectangle is filled with the raster operation.
    BlitBitmap(dc, 0, 0, 2, 2, nullptr, 0, 0, platform::RasterOp::Blackness);
    EXPECT_EQ(s.Color(1, 1), (Rgb{0, 0, 0}));
    // Just outside the 2 x 2 fill, so it still shows the pixel copied earlier.
    EXPECT_EQ(s.Color(2, 2), Expected(1, 2));
    StretchBitmap(dc, 0, 0, 2, 2, nullptr, 0, 0, 1, 1, platform::RasterOp::DstInvert);
    // The inversion works on the black left by the fill above, so the order of the two calls
    // matters.
    EXPECT_EQ(s.Color(1, 1), (Rgb{255, 255, 255}));
}

TEST(BitmapDrawing, RunLengthCodedPicture) {
    // 4 x 3, 8 bits: row 0 (bottom) a run of 4 of colour 1; row 1 a literal run 2 3 1; then a
    // move of one to the right and a run of 2 of colour 3, never past the row's end.
    TempDir dir;
    Bytes b;
    Put32(b, 40);
    Put32(b, 4);
    Put32(b, 3);
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, 1);
    // In order: run 4 1; end of row; literal 0 3 with 2 3 1 and a padding 0; end of row; move 0 2
    // by 1 and 0; run 9 3; end of picture. The last run asks for nine pixels where three are left,
    // so it must stop at the row's edge.
    const Bytes coded = {4, 1, 0, 0, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 0, 9, 3, 0, 1};
    Put32(b, std::uint32_t(coded.size()));
    Put32(b, 0);  // resolution
    Put32(b, 0);
    Put32(b, 4);  // colours used
    Put32(b, 0);
    for (int i = 0; i < 4; ++i) {
        // Entries are stored blue, green, red, which is why the colour lambda below has 30 * i as
        // red.
        b.insert(b.end(), {std::uint8_t(10 * i), std::uint8_t(20 * i), std::uint8_t(30 * i), 0});
    }
    b.insert(b.end(), coded.begin(), coded.end());
    const auto dib = LoadBitmapFile(Write(dir, b));
    ASSERT_TRUE(dib);
    const auto picture = DecodeBitmap(*dib);
    ASSERT_TRUE(picture);
    auto colour = [](int i) {
        return Rgb{std::uint8_t(30 * i), std::uint8_t(20 * i), std::uint8_t(10 * i)};
    };
    // The first coded row is the bottom one, y = 2 in the picture.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(picture->Color(x, 2), colour(1));
    EXPECT_EQ(picture->Color(0, 1), colour(2));
    EXPECT_EQ(picture->Color(2, 1), colour(1));
    // The literal run covers three of the four pixels; this one was never coded and shows colour
    // 0, as does the pixel skipped by the move.
    EXPECT_EQ(picture->Color(3, 1), colour(0));
    EXPECT_EQ(picture->Color(0, 0), colour(0));
    EXPECT_EQ(picture->Color(1, 0), colour(3));
    EXPECT_EQ(picture->Color(3, 0), colour(3));
}

TEST(BitmapWriter, RoundTripsThroughTheReader) {
    platform::Surface s(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            s.SetPixel(x, y, platform::PackPixel(Expected(x, y)));
    const auto bytes = EncodeBitmapFile(s);
    // 54 is the 14-byte file header and the 40-byte info header; at 24 bits no colour table
    // follows.
    EXPECT_EQ(bytes.size(), 54u + 24 * 5);  // 7 x 3 bytes padded to 24 a row
    TempDir dir;
    ASSERT_TRUE(WriteBitmapFile(dir.File("out.bmp"), s));
    const auto dib = LoadBitmapFile(dir.File("out.bmp"));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->bits_per_pixel(), 24);
    const auto back = DecodeBitmap(*dib);
    ASSERT_TRUE(back);
    EXPECT_TRUE(std::ranges::equal(back->Pixels(), s.Pixels()));
    // A surface without pixels encodes to no bytes at all, not to a file of bare headers.
    EXPECT_TRUE(EncodeBitmapFile(platform::Surface{}).empty());
}

}  // namespace
}  // namespace mapdata
