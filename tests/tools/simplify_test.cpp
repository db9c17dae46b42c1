/*
 * Checks the geometry that turns source lines into map records, with small hand-made shapes whose
 * results can be worked out on paper. Lines stay in floating point while they are simplified,
 * clipped and joined, and become integer world points when rounded, after which they are split
 * into pieces of at most 200 points. The shaping test runs such steps together under a limit on
 * the total number of points. The last tests turn polygon rings into border lines, where an edge
 * common to two polygons must come out once. The tests share no state and need no order.
 */
#include "tools/gis/import/simplify.h"

#include <gtest/gtest.h>

#include "tools/gis/import/boundaries.h"

namespace {

using tvx::gis::Box;
using tvx::gis::Polyline;
using tvx::gis::XY;

TEST(Simplify, DouglasPeuckerKeepsEndsAndCorners) {
    const Polyline line{{0, 0}, {1, 0.1}, {2, -0.1}, {3, 0}, {3, 5}, {3.2, 6}, {3, 7}};
    EXPECT_EQ(tvx::gis::import::SimplifyLine(line, 0), line);
    // The corner (3, 0) lies about 2.76 from the chord between the ends, so it stays at 0.5 and
    // goes at 100. The other inner points are at most 0.2 off the two remaining segments.
    EXPECT_EQ(tvx::gis::import::SimplifyLine(line, 0.5), (Polyline{{0, 0}, {3, 0}, {3, 7}}));
    EXPECT_EQ(tvx::gis::import::SimplifyLine(line, 100), (Polyline{{0, 0}, {3, 7}}));
    // A single point has no chord to measure against and comes back as it is.
    EXPECT_EQ(tvx::gis::import::SimplifyLine(Polyline{{1, 1}}, 5), (Polyline{{1, 1}}));
}

TEST(Simplify, ClipCutsAtTheEdgesAndSplitsWhereTheLineLeaves) {
    const Box box{0, 0, 10, 10};
    // In, out across the right edge, back in across it: two pieces.
    const auto pieces = tvx::gis::import::ClipLine(Polyline{{5, 5}, {15, 5}, {15, 8}, {5, 8}}, box);
    // The cuts add points on the edge, (10, 5) and (10, 8). The stretch from (15, 5) to (15, 8) is
    // wholly outside and must not link the two pieces.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], (Polyline{{5, 5}, {10, 5}}));
    EXPECT_EQ(pieces[1], (Polyline{{10, 8}, {5, 8}}));
    // Wholly outside: nothing; wholly inside: unchanged.
    EXPECT_TRUE(tvx::gis::import::ClipLine(Polyline{{-5, -5}, {-1, 20}}, box).empty());
    EXPECT_EQ(tvx::gis::import::ClipLine(Polyline{{1, 1}, {2, 2}, {3, 1}}, box).at(0),
              (Polyline{{1, 1}, {2, 2}, {3, 1}}));
    // Through the box from corner to corner.
    const auto diagonal = tvx::gis::import::ClipLine(Polyline{{-10, -10}, {20, 20}}, box);
    // Neither end is in the box, so a test of the end points alone would lose this line.
    ASSERT_EQ(diagonal.size(), 1u);
    ASSERT_EQ(diagonal[0].size(), 2u);
    // The cuts fall at 1/3 and 2/3 of the segment, which binary fractions can't hold exactly,
    // hence the tolerance.
    EXPECT_NEAR(diagonal[0][0].x, 0, 1e-9);
    EXPECT_NEAR(diagonal[0][0].y, 0, 1e-9);
    EXPECT_NEAR(diagonal[0][1].x, 10, 1e-9);
    EXPECT_NEAR(diagonal[0][1].y, 10, 1e-9);
}

TEST(Simplify, RoundingDropsRepeatedPoints) {
    const auto w =
        tvx::gis::import::RoundLine(Polyline{{0.2, 0.2}, {0.4, -0.3}, {1.6, 0}, {1.5, 0.49}});
    // The first two points both round to (0, 0) and the last two to (2, 0), 1.5 going up, so four
    // points become two.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], (mapdata::WorldPoint{0, 0}));
    EXPECT_EQ(w[1], (mapdata::WorldPoint{2, 0}));
}

TEST(Simplify, SplitPiecesShareTheirJoints) {
    struct Case {
        std::size_t points;
        std::vector<std::size_t> sizes;
    };
    // A joint is counted in both pieces it links: 450 points give 200 + 200 + 52 = 452, two more
    // for two joints. With 201 points the second piece is just the joint and the last point.
    for (const Case& c : {Case{1, {1}}, Case{200, {200}}, Case{201, {200, 2}},
                          Case{450, {200, 200, 52}}, Case{399, {200, 200}}}) {
        std::vector<mapdata::WorldPoint> line;
        for (std::size_t i = 0; i < c.points; ++i)
            line.push_back({static_cast<std::int16_t>(i), 0});
        const auto pieces = tvx::gis::import::SplitLine(line);
        ASSERT_EQ(pieces.size(), c.sizes.size()) << c.points;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].size(), c.sizes[i]) << c.points;
            if (i > 0) {
                // Without the common point the drawn line would have a gap between two records.
                EXPECT_EQ(pieces[i].front(), pieces[i - 1].back());
            }
        }
        EXPECT_EQ(pieces.front().front(), line.front());
        EXPECT_EQ(pieces.back().back(), line.back());
    }
}

TEST(Simplify, JoinChainsPiecesOfOneNameWhateverTheirDirection) {
    std::vector<tvx::gis::import::NamedLine> lines{
        {"Main", {{10, 0}, {20, 0}}}, {"Side", {{20, 0}, {20, 10}}},
        {"Main", {{30, 0}, {20, 0}}},  // runs the other way
        {"Main", {{0, 0}, {10, 0}}},   // comes before the first
        {"Main", {{50, 0}, {60, 0}}},  // does not touch
    };
    const auto joined = tvx::gis::import::JoinLines(lines, 0.5);
    // The chain grows at both ends from the first "Main" piece and takes its place in the order.
    // Side touches it at (20, 0) but has another name, and the last piece is 20 units away against
    // a tolerance of 0.5.
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined[0].name, "Main");
    EXPECT_EQ(joined[0].points, (Polyline{{0, 0}, {10, 0}, {20, 0}, {30, 0}}));
    EXPECT_EQ(joined[1].name, "Side");
    EXPECT_EQ(joined[2].points, (Polyline{{50, 0}, {60, 0}}));
}

TEST(Simplify, AWiderGapJoinsBrokenPiecesButNotPiecesCutAtTheEdge) {
    const tvx::gis::Box map{0, 0, 100, 100};
    std::vector<tvx::gis::import::NamedLine> lines{
        {"Chase", {{10, 50}, {40, 50}}},
        {"Chase", {{55, 52}, {80, 52}}},     // 15 units on, across a crossing
        {"Seventh", {{10, 90}, {30, 100}}},  // leaves the map at its bottom edge
        {"Seventh", {{45, 100}, {60, 80}}},  // and comes back 15 units on
    };
    // Both gaps are about 15 units, within the 20 allowed. Only the ends of "Seventh" lie on the
    // edge of the box passed in, and that keeps them apart; joining them would draw a road along
    // the edge.
    const auto joined = tvx::gis::import::JoinLines(lines, 20, &map);
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined[0].points, (Polyline{{10, 50}, {40, 50}, {55, 52}, {80, 52}}));
    EXPECT_EQ(joined[1].name, "Seventh");
    EXPECT_EQ(joined[2].name, "Seventh");
}

TEST(Simplify, ShapeRaisesTheToleranceUntilThePointsFit) {
    std::vector<tvx::gis::import::NamedLine> lines;
    for (int j = 0; j < 10; ++j) {
        tvx::gis::import::NamedLine l{"L" + std::to_string(j), {}};
        // The zigzag of 2 units keeps the points from falling on one straight line, so a real
        // tolerance is needed to drop them.
        for (int i = 0; i < 300; ++i)
            l.points.push_back({i * 3.0, j * 20.0 + (i % 2) * 2.0});
        lines.push_back(l);
    }
    const auto all = tvx::gis::import::ShapeLines(lines, 100000, 0);
    EXPECT_TRUE(all.fits);
    EXPECT_EQ(all.tolerance, 0);
    EXPECT_EQ(all.points, 10u * 301u);  // 300 points a line, split once with a shared joint
    const auto few = tvx::gis::import::ShapeLines(lines, 500, 0);
    EXPECT_TRUE(few.fits);
    EXPECT_LE(few.points, 500u);
    EXPECT_GT(few.tolerance, 0);
    for (const auto& r : few.records)
        EXPECT_LE(r.points.size(), 200u);
    // No tolerance can get below two points a line, so the search has to end and report the
    // failure.
    EXPECT_FALSE(
        tvx::gis::import::ShapeLines(lines, 3, 0).fits);  // 10 lines need 20 points at least
}

TEST(Boundaries, SharedEdgesAreDrawnOnceAndKnowBothSides) {
    // Two unit squares side by side share the edge x = 1.
    const std::vector<std::vector<Polyline>> polygons{
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {{{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}}},
    };
    // The second ring runs along the shared edge the other way, so edges must match whatever their
    // direction. The 7 distinct edges in 3 lines make 7 + 3 = 10 points.
    const auto lines = tvx::gis::import::SharedBoundaries(polygons);
    ASSERT_EQ(lines.size(), 3u);
    int shared = 0;
    std::size_t points = 0;
    for (const auto& l : lines) {
        points += l.points.size();
        if (l.owners == std::vector<int>{0, 1}) {
            ++shared;
            EXPECT_EQ(l.points.size(), 2u);
        } else {
            ASSERT_EQ(l.owners.size(), 1u);
            // The first ring starts at (0, 0), in the middle of its outer stretch, so the line
            // must carry on through the ring's start.
            EXPECT_EQ(l.points.size(), 4u);  // three outer edges in one line
        }
    }
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(points, 10u);
}

TEST(Boundaries, AnIslandIsOneClosedLine) {
    const std::vector<std::vector<Polyline>> polygons{{{{0, 0}, {4, 0}, {4, 4}, {0, 0}}}};
    const auto lines = tvx::gis::import::SharedBoundaries(polygons);
    ASSERT_EQ(lines.size(), 1u);
    // With no junction to end at, the line returns to its first point: three corners and the
    // repeated one.
    EXPECT_EQ(lines[0].points.size(), 4u);
    EXPECT_EQ(lines[0].points.front(), lines[0].points.back());
}

}  // namespace
