/*
 * Checks Distance with a table of point pairs, each tried in both orders, and DistanceInUnits with
 * a few distances and scales. Distance yields a whole number, the root cut down rather than
 * rounded, while DistanceInUnits keeps the fraction.
 */
#include "mapdata/distance.h"

#include <gtest/gtest.h>

namespace {

using namespace mapdata;

struct DistanceCase {
    mapdata::WorldPoint a;
    mapdata::WorldPoint b;
    int expected;
};

class DistanceTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceTest, TruncatesTheRootOfTheSquares) {
    const DistanceCase& c = GetParam();
    EXPECT_EQ(Distance(c.a, c.b), c.expected);
    // Swapping the points only flips the sign of each difference, which squaring removes, and this
    // holds after wrapping too: in the last case the differences -65535 and 65535 become 1 and -1
    // in 16 bits, so both orders give 1.
    EXPECT_EQ(Distance(c.b, c.a), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DistanceTest,
                         ::testing::Values(DistanceCase{{0, 0}, {3, 4}, 5},  // a whole number
                                           DistanceCase{{0, 0}, {1, 1}, 1},  // 1.414 truncates to 1
                                           DistanceCase{{5, 5}, {5, 5}, 0},
                                           DistanceCase{{-3, -4}, {0, 0}, 5},
                                           DistanceCase{{10, 0}, {0, 2}, 10},  // 10.198
                                           DistanceCase{{0, 0}, {2, 2}, 2},    // 2.83
                                           // The difference 60000 wraps to -5536 as a 16-bit value.
                                           DistanceCase{{30000, 0}, {-30000, 0}, 5536},
                                           DistanceCase{{-32768, 0}, {32767, 0}, 1}));

TEST(DistanceInUnits, DividesByTheScale) {
    EXPECT_DOUBLE_EQ(DistanceInUnits(125, 10), 12.5);
    EXPECT_DOUBLE_EQ(DistanceInUnits(7, 1), 7.0);
    EXPECT_DOUBLE_EQ(DistanceInUnits(-30, 4), -7.5);
}

TEST(DistanceInUnits, ScaleZeroCountsAsOne) {
    EXPECT_DOUBLE_EQ(DistanceInUnits(125, 0), 125.0);
    EXPECT_DOUBLE_EQ(DistanceInUnits(0, 0), 0.0);
}

}  // namespace
