/*
 * Compares the pixels DrawSymbol sets with a set of expected positions, using ink on a
 * paper-coloured surface. The pictures are the reference: PicturePixels turns one into positions
 * around a chosen centre, and the parameterised test runs once for each picture. Separate tests
 * cover numbers without a picture, the uneven outline of symbol 6 and drawing across the surface's
 * edge.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "mapdata/draw.h"
#include "platform/dc.h"
#include "platform/surface.h"
#include "tests/mapdata/draw_fixture.h"

namespace {

using namespace mapdata;

using drawtest::PixelSet;
using drawtest::SurfaceShows;

constexpr platform::Rgb kInk{12, 34, 56};
constexpr platform::Rgb kPaper{200, 190, 180};

// Each symbol as it looks drawn at the centre of an 11 x 11 picture ('#' set).
struct SymbolPicture {
    // Both the argument to DrawSymbol and the ending of the test's name, so it has to be unique
    // within kPictures.
    int symbol;
    // Top row first. PicturePixels reads 11 characters of each row without checking the length, so
    // a shorter string would be read past its end.
    std::array<std::string_view, 11> rows;
};

const SymbolPicture kPictures[] = {
    {1,
     {"...........", "...........", "...........", "...#####...", "...#####...", "...#####...",
      "...#####...", "...#####...", "...........", "...........", "..........."}},
    {2,
     {"...........", "...........", ".....#.....", "....###....", "...#####...", "..#######..",
      "...#####...", "....###....", ".....#.....", "...........", "..........."}},
    {3,
     {"...........", "...........", "...........", "...#...#...", "....#.#....", ".....#.....",
      "....#.#....", "...#...#...", "...........", "...........", "..........."}},
    {4,
     {"...........", "...........", ".....#.....", "....###....", "...#####...", "..#######..",
      ".....#.....", "...........", "...........", "...........", "..........."}},
    {5,
     {"...........", "...........", "..#######..", "..#.....#..", "..#.....#..", "..#..#..#..",
      "..#.....#..", "..#.....#..", "..#######..", "...........", "..........."}},
    {6,
     {"...........", "...........", "....####...", "...######..", "..#######..", "..#######..",
      "..#######..", "...######..", "....####...", "...........", "..........."}},
    {7,
     {".....#.....", ".....#.....", ".....#.....", ".....#.....", ".....#.....", "###########",
      ".....#.....", ".....#.....", ".....#.....", ".....#.....", ".....#....."}},
    {8,
     {"...........", "...........", "..#######..", "..#######..", "..#######..", "..#######..",
      "..#######..", "..#######..", "..#######..", "...........", "..........."}},
};

// The picture placed with its centre at (cx, cy).
PixelSet PicturePixels(const SymbolPicture& picture, int cx, int cy) {
    PixelSet set;
    for (int row = 0; row < 11; ++row) {
        for (int col = 0; col < 11; ++col) {
            if (picture.rows[std::size_t(row)][std::size_t(col)] == '#') {
                // Column 5, row 5 is the centre cell. With the centre at (9, 8), the cell at
                // column 2, row 5 becomes (6, 8).
                set.emplace(cx + col - 5, cy + row - 5);
            }
        }
    }
    return set;
}

class DrawSymbolTest : public ::testing::TestWithParam<SymbolPicture> {};

TEST_P(DrawSymbolTest, SetsExactlyTheSymbolsPixels) {
    const SymbolPicture& picture = GetParam();
    // Width and height differ, and so do the centre's coordinates, so exchanging x and y would
    // shift the symbol and fail. The widest picture, symbol 7, still fits: it covers x 4 to 14 and
    // y 3 to 13.
    platform::Surface surface(21, 17, kPaper);
    platform::DrawingContext dc(surface, platform::Rect{0, 0, 21, 17});
    DrawSymbol(dc, picture.symbol, kInk, 9, 8);
    EXPECT_TRUE(SurfaceShows(surface, PicturePixels(picture, 9, 8), kInk, kPaper));
}

std::string SymbolTestName(const ::testing::TestParamInfo<SymbolPicture>& picture) {
    return "Symbol" + std::to_string(picture.param.symbol);
}

INSTANTIATE_TEST_SUITE_P(AllEight, DrawSymbolTest, ::testing::ValuesIn(kPictures), SymbolTestName);

TEST(DrawSymbol, NumbersOutsideOneToEightDrawNothing) {
    // 0 and 9 lie directly beside the valid range; the others are far outside it or negative.
    for (const int symbol : {0, 9, -1, 100, -32768}) {
        platform::Surface surface(21, 21, kPaper);
        platform::DrawingContext dc(surface, platform::Rect{0, 0, 21, 21});
        DrawSymbol(dc, symbol, kInk, 10, 10);
        EXPECT_TRUE(SurfaceShows(surface, {}, kInk, kPaper)) << "symbol " << symbol;
    }
}

TEST(DrawSymbol, BlobColumnsFromLeftToRight) {
    platform::Surface surface(21, 21, kPaper);
    platform::DrawingContext dc(surface, platform::Rect{0, 0, 21, 21});
    DrawSymbol(dc, 6, kInk, 10, 10);
    // Counts the ink in each column. The leftmost column has 3 pixels and the rightmost 5, so a
    // mirrored blob would fail here.
    std::array<int, 7> heights{};
    for (int k = -3; k <= 3; ++k) {
        for (int y = 0; y < 21; ++y) {
            if (surface.Color(10 + k, y) == kInk)
                ++heights[std::size_t(k + 3)];
        }
    }
    EXPECT_EQ(heights, (std::array<int, 7>{3, 5, 7, 7, 7, 7, 5}));
}

TEST(DrawSymbol, ClippedAtTheSurfaceEdge) {
    // Centred on the corner: only the quarter inside the surface is set.
    platform::Surface surface(5, 5, kPaper);
    platform::DrawingContext dc(surface, platform::Rect{0, 0, 5, 5});
    // Symbol 8 reaches 3 pixels from its centre in each direction, so x and y from 0 to 3 remain:
    // 16 of its 49 pixels.
    DrawSymbol(dc, 8, kInk, 0, 0);
    PixelSet quarter;
    for (int x = 0; x <= 3; ++x) {
        for (int y = 0; y <= 3; ++y)
            quarter.emplace(x, y);
    }
    EXPECT_TRUE(SurfaceShows(surface, quarter, kInk, kPaper));
}

}  // namespace
