// PNG files: a surface written and read back, and files that are no PNG picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/imagefile.h"
#include "tests/support/tempdir.h"

namespace {

using platform::Rgb;

TEST(PngFile, ASurfaceComesBackPixelForPixel) {
    TempDir dir;
    platform::Surface surface(7, 3);
    surface.SetPixel(0, 0, platform::PackPixel(Rgb{100, 100, 0}));
    surface.SetPixel(6, 2, platform::PackPixel(Rgb{0, 0, 255}));
    surface.SetPixel(3, 1, platform::PackPixel(Rgb{1, 2, 3}));
    ASSERT_TRUE(platform::SavePng(surface, dir.File("a.png")));
    const auto back = platform::LoadPng(dir.File("a.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), surface.size());
    EXPECT_TRUE(std::ranges::equal(back->Pixels(), surface.Pixels()));
}

TEST(PngFile, WhatIsNoPictureIsRefused) {
    TempDir dir;
    EXPECT_FALSE(platform::SavePng(platform::Surface{}, dir.File("empty.png")));
    EXPECT_FALSE(platform::LoadPng(dir.File("missing.png")));
    std::ofstream(dir.File("text.png")) << "not a picture";
    EXPECT_FALSE(platform::LoadPng(dir.File("text.png")));
    // A header that claims more pixels than a picture may have.
    const unsigned char huge[] = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',                            // signature
        0,    0,   0,   13,  'I',  'H',  'D',  'R',  0,   1, 0, 0, 0, 1, 0, 0,  // 65536 x 65536
        8,    2,   0,   0,   0,    0xE3, 0xE6, 0xA7, 0xB4};  // 8-bit RGB, checksum
    std::ofstream(dir.File("huge.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(huge), sizeof huge);
    EXPECT_FALSE(platform::LoadPng(dir.File("huge.png")));
    EXPECT_FALSE(platform::SavePng(platform::Surface(3, 3), dir.File("nowhere/x.png")));
}

}  // namespace
