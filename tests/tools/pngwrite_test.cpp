// tvx render's PNG writer: what it writes reads back pixel for pixel through the window
// layer's PNG reader, with a palette and without.
#include "tools/render/pngwrite.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/imagefile.h"
#include "tests/support/tempdir.h"

namespace {

struct PngCase {
    const char* what;
    int width;
    int height;
    int colours;  // distinct colours of the test picture
};

// A picture of `colours` colours in stripes and blocks, with a diagonal line, so that every
// filter difference (up, down, wrap-around) occurs.
platform::Surface Picture(const PngCase& c) {
    platform::Surface s(c.width, c.height);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const int n = (x / 3 + y * 7) % c.colours;
            const auto v = static_cast<std::uint32_t>(n * 2654435761u) & 0xFFFFFFu;
            s.SetPixel(x, y, 0xFF000000u | v);
        }
        s.SetPixel(y % c.width, y, 0xFF000000u);
    }
    return s;
}

class PngWrite : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngWrite, ReadsBackPixelForPixel) {
    const PngCase& c = GetParam();
    TempDir dir;
    const platform::Surface picture = Picture(c);
    ASSERT_TRUE(tvx::render::WritePngFile(dir.File("p.png"), picture));
    const auto back = platform::LoadPng(dir.File("p.png"));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), c.width);
    ASSERT_EQ(back->height(), c.height);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(back->Pixel(x, y), picture.Pixel(x, y)) << "pixel (" << x << ", " << y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PngWrite,
    ::testing::Values(PngCase{"OnePixel", 1, 1, 1}, PngCase{"TwoColours", 37, 11, 2},
                      PngCase{"FullPalette", 300, 40, 255},  // with black: 256 colours
                      PngCase{"TooManyForAPalette", 300, 40, 1000},
                      PngCase{"LongRows", 1700, 5, 3}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

TEST(PngWrite, AnEmptyPictureIsNotWritten) {
    TempDir dir;
    EXPECT_TRUE(tvx::render::EncodePng(platform::Surface{}).empty());
    EXPECT_FALSE(tvx::render::WritePngFile(dir.File("e.png"), platform::Surface{}));
}

}  // namespace
