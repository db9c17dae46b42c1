// The road window's hit test: the roads whose points lie in the click's square, or else whose
// drawn segments pass through it.
#include <gtest/gtest.h>

#include <vector>

#include "mapdata/types.h"
#include "mapview/roadpick.h"

using mapview::RoadHit;

namespace {

struct SegmentCase {
    const char* what;
    mapdata::WorldPoint a;
    mapdata::WorldPoint b;
    bool crosses;
};

TEST(RoadPick, ASegmentCountsWhereItPassesThroughTheWorldUnitsOfTheSquare) {
    // The click (100, 100) at zoom 1: the square holds x and y from 98 to 101.
    const SegmentCase cases[] = {
        {"through the middle", {0, 100}, {200, 100}, true},
        {"along the top row", {0, 98}, {200, 98}, true},
        {"along the bottom row", {0, 101}, {200, 101}, true},
        {"one row above", {0, 97}, {200, 97}, false},
        {"one row below: the bottom edge is out, as for points", {0, 102}, {200, 102}, false},
        {"vertical through it", {99, -500}, {99, 500}, true},
        {"vertical one column right", {102, -500}, {102, 500}, false},
        {"ending just before it", {0, 100}, {97, 100}, false},
        {"ending on its first column", {0, 100}, {98, 100}, true},
        {"starting beyond it", {102, 100}, {300, 100}, false},
        {"diagonal through the click", {0, 0}, {200, 200}, true},
        {"diagonal touching the far corner", {0, 202}, {202, 0}, true},
        {"diagonal passing the corner", {0, 204}, {204, 0}, false},
        {"steep, crossing the square's column", {96, 0}, {104, 200}, true},
        {"a point of no length inside", {99, 99}, {99, 99}, true},
        {"a point of no length outside", {97, 99}, {97, 99}, false},
    };
    for (const SegmentCase& c : cases) {
        EXPECT_EQ(mapview::SegmentCrossesClickSquare(c.a, c.b, {100, 100}, 2), c.crosses) << c.what;
        EXPECT_EQ(mapview::SegmentCrossesClickSquare(c.b, c.a, {100, 100}, 2), c.crosses)
            << c.what << ", reversed";
    }
    // The whole range of coordinates without overflow; a larger square at a larger zoom.
    EXPECT_TRUE(mapview::SegmentCrossesClickSquare({-32768, -32768}, {32767, 32767}, {0, 0}, 2));
    EXPECT_FALSE(mapview::SegmentCrossesClickSquare({-32768, 32767}, {32767, 32767}, {0, 0}, 10));
    EXPECT_TRUE(mapview::SegmentCrossesClickSquare({0, 109}, {500, 109}, {100, 100}, 10));
    EXPECT_FALSE(mapview::SegmentCrossesClickSquare({0, 110}, {500, 110}, {100, 100}, 10));
}

std::vector<RoadHit> Hits(const std::vector<mapdata::MapPoint>& table, mapdata::WorldPoint click,
                          int half = 2) {
    const mapview::RoadHits hits = mapview::RoadsUnderClick(table, click, half);
    return {hits.found().begin(), hits.found().end()};
}

TEST(RoadPick, AClickBetweenFarPointsNamesTheRoadAtTheSegmentsNearestPoint) {
    const std::vector<mapdata::MapPoint> table = {{'M', {0, 100}, 0}, {'L', {400, 100}, 0}};
    EXPECT_EQ(Hits(table, {200, 101}), (std::vector<RoadHit>{{0, {200, 100}}}));
    EXPECT_EQ(Hits(table, {200, 102}), (std::vector<RoadHit>{{0, {200, 100}}}));
    EXPECT_TRUE(Hits(table, {200, 98}).empty());
    EXPECT_TRUE(Hits(table, {200, 103}).empty());
    EXPECT_TRUE(Hits(table, {420, 100}).empty());
}

TEST(RoadPick, ARoadPointInTheSquareDecidesAsItAlwaysDid) {
    // Oak passes the click between its points, earlier in the table than Elm's point beside
    // the click: the point decides, and the segment adds no second road.
    const std::vector<mapdata::MapPoint> table = {
        {'M', {0, 100}, 0}, {'L', {400, 100}, 0}, {'M', {101, 99}, 40}, {'L', {101, 400}, 40}};
    EXPECT_EQ(Hits(table, {100, 100}), (std::vector<RoadHit>{{40, {101, 99}}}));
    // Two roads by their points, the first two records in table order.
    const std::vector<mapdata::MapPoint> crossing = {
        {'M', {100, 100}, 0}, {'M', {99, 99}, 20}, {'L', {99, 300}, 20}, {'M', {100, 101}, 60}};
    EXPECT_EQ(Hits(crossing, {100, 100}), (std::vector<RoadHit>{{0, {100, 100}}, {20, {99, 99}}}));
}

TEST(RoadPick, SegmentsComeInTableOrderARoadOnceUntilAnotherOne) {
    // Main passes the click twice (there and back), then Oak and Elm cross: with no point in
    // the square, the first two roads met by their segments.
    const std::vector<mapdata::MapPoint> table = {
        {'M', {0, 100}, 0},    {'L', {300, 100}, 0}, {'L', {0, 101}, 0},   {'M', {150, 0}, 30},
        {'L', {150, 300}, 30}, {'M', {0, 0}, 60},    {'L', {300, 300}, 60}};
    EXPECT_EQ(Hits(table, {150, 100}), (std::vector<RoadHit>{{0, {150, 100}}, {30, {150, 100}}}));
    EXPECT_EQ(Hits(table, {150, 150}), (std::vector<RoadHit>{{30, {150, 150}}, {60, {150, 150}}}));
    EXPECT_EQ(Hits(table, {100, 100}), (std::vector<RoadHit>{{0, {100, 100}}, {60, {100, 100}}}));
    EXPECT_EQ(Hits(table, {250, 250}), (std::vector<RoadHit>{{60, {250, 250}}}));
}

TEST(RoadPick, TheStepToAMoveIsNotDrawnAndNamesNothing) {
    // One record of two pieces, (0, 100) to (90, 100) and (110, 100) to (200, 100).
    std::vector<mapdata::MapPoint> table = {
        {'M', {0, 100}, 0}, {'L', {90, 100}, 0}, {'M', {110, 100}, 0}, {'L', {200, 100}, 0}};
    EXPECT_TRUE(Hits(table, {100, 100}).empty());
    EXPECT_EQ(Hits(table, {150, 100}).size(), 1u);
    // Drawn as a line when the tag says so, also into the next record, which it belongs to.
    table[2] = {'L', {110, 100}, 50};
    table[3].record = 50;
    EXPECT_EQ(Hits(table, {100, 100}), (std::vector<RoadHit>{{50, {100, 100}}}));
    // Any tag but 'L' moves, as the drawing does; the table's first entry starts nothing.
    table[2].tag = 'X';
    EXPECT_TRUE(Hits(table, {100, 100}).empty());
    EXPECT_TRUE(Hits({{'L', {100, 200}, 0}}, {100, 150}).empty());
}

TEST(RoadPick, TheSquareGrowsWithTheZoom) {
    // At zoom 5 the square reaches 10 units each way (9 to the right and below).
    const std::vector<mapdata::MapPoint> table = {{'M', {0, 109}, 0}, {'L', {400, 109}, 0}};
    EXPECT_EQ(Hits(table, {200, 100}, 10).size(), 1u);
    EXPECT_TRUE(Hits(table, {200, 100}, 2).empty());
    EXPECT_TRUE(Hits(table, {200, 99}, 10).empty());
}

}  // namespace
