// The ribbon's pictures: their sizes, their grounds and their pressed colours.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/pictures.h"

using namespace platform;

namespace {

constexpr Rgb kTeal{0, 128, 128};
constexpr Rgb kDarkBlue{0, 0, 128};

// How many shown pixels (the top-left 31 x 29) have the colour.
int CountShown(const Surface& s, Rgb colour) {
    int n = 0;
    // These bounds lie inside both picture sizes, 32 x 30 and 31 x 30, so no read leaves the
    // surface. They cover 899 pixels, the total to set the limit of 200 below against.
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 31; ++x)
            n += s.Color(x, y) == colour;
    }
    return n;
}

TEST(RibbonPictures, ThePicturesOfTheTableExistAndNoOthers) {
    std::set<int> present;
    // Probing each number up to 30 catches surplus pictures as well as missing ones: 18, 19 and 24
    // to 30 must load nothing.
    for (int n = 1; n <= 30; ++n) {
        if (resources::LoadPicture("bm" + std::to_string(n)))
            present.insert(n);
    }
    EXPECT_EQ(present, (std::set<int>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                      12, 13, 14, 15, 16, 17, 20, 21, 22, 23}));
    // The alternate set gives the numbers 24 and 25 to slots 14 and 11, so code that loads a
    // slot's picture has to cope with an empty result.
    EXPECT_FALSE(resources::LoadPicture("bm24"));
    EXPECT_FALSE(resources::LoadPicture("bm25"));
}

TEST(RibbonPictures, NamesAreMatchedWithoutRegardToCase) {
    const auto lower = resources::LoadPicture("bm7");
    const auto upper = resources::LoadPicture("BM7");
    ASSERT_TRUE(lower && upper);
    // With both ends given, std::equal compares the lengths too, so pictures of different sizes
    // fail instead of being read past their end.
    EXPECT_TRUE(std::equal(lower->Pixels().begin(), lower->Pixels().end(), upper->Pixels().begin(),
                           upper->Pixels().end()));
}

TEST(RibbonPictures, AllAre32By30ButTwoThatAre31By30) {
    int narrow = 0;
    for (const resources::PictureTemplate& p : resources::PictureTable()) {
        const auto s = resources::LoadPicture(p.name);
        ASSERT_TRUE(s) << p.name;
        EXPECT_EQ(s->height(), 30) << p.name;
        EXPECT_TRUE(s->width() == 32 || s->width() == 31) << p.name;
        narrow += s->width() == 31;
        for (const std::string_view row : p.rows) {
            for (const char c : row) {
                // A character in a row gets its colour through the palette of the same picture, so
                // each one used needs an entry there.
                const bool known =
                    std::any_of(p.palette.begin(), p.palette.end(),
                                [c](const resources::PaletteEntry& e) { return e.key == c; });
                EXPECT_TRUE(known) << p.name << " '" << c << "'";
            }
        }
    }
    EXPECT_EQ(narrow, 2);
}

TEST(RibbonPictures, NormalPicturesAreOnTealAndPressedOnesOnDarkBlue) {
    // Pictures 16 and 17 are in neither list: they show both grounds at once and have their own
    // test below.
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 20, 21}) {
        const auto s = resources::LoadPicture("bm" + std::to_string(n));
        ASSERT_TRUE(s);
        EXPECT_GT(CountShown(*s, kTeal), 200) << n;
        EXPECT_EQ(CountShown(*s, kDarkBlue), 0) << n;
        // Comparing two truth values checks both directions: picture 7 must contain red, and the
        // others in this list must not.
        EXPECT_EQ(CountShown(*s, Rgb{255, 0, 0}) > 0, n == 7) << n;  // only the wiper's dots
    }
    for (const int n : {9, 10, 11, 12, 13, 14, 15, 22, 23}) {
        const auto s = resources::LoadPicture("bm" + std::to_string(n));
        ASSERT_TRUE(s);
        EXPECT_GT(CountShown(*s, kDarkBlue), 200) << n;
        EXPECT_EQ(CountShown(*s, kTeal), 0) << n;
        EXPECT_EQ(CountShown(*s, Rgb{255, 255, 0}), 0) << n;  // no yellow left
    }
}

TEST(RibbonPictures, TheSelectorPressesOneArrowAtATime) {
    const auto normal = resources::LoadPicture("bm8");
    const auto right = resources::LoadPicture("bm16");
    const auto left = resources::LoadPicture("bm17");
    ASSERT_TRUE(normal && right && left);
    // The left half is x 0-15, the right half x 16-30.
    EXPECT_EQ(right->Color(8, 5), kTeal);
    // The halves agree with the hit areas: button 8 begins at x 217 and its left arrow ends at
    // 232, which is column 15 of the picture. Picture 16 belongs to PressedSlot(8, false), 17 to
    // PressedSlot(8, true).
    EXPECT_EQ(right->Color(24, 5), kDarkBlue);
    EXPECT_EQ(left->Color(8, 5), kDarkBlue);
    EXPECT_EQ(left->Color(24, 5), kTeal);
    EXPECT_EQ(normal->Color(8, 5), kTeal);
    EXPECT_EQ(normal->Color(24, 5), kTeal);
}

}  // namespace
