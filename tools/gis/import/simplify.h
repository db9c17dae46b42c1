#pragma once
// The shaping of lines for the record files: clipping to the map, joining pieces of one road,
// Douglas-Peucker simplification, rounding to world units and splitting into records.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "mapdata/types.h"
#include "tools/gis/common/geometry.h"

namespace tvx::gis::import {

// The points of `line` that Douglas-Peucker keeps for `tolerance` (world units); the end
// points always stay. A tolerance of 0 or less keeps every point.
Polyline SimplifyLine(std::span<const XY> line, double tolerance);

// The pieces of `line` that lie inside `box`, cut at its edges.
std::vector<Polyline> ClipLine(std::span<const XY> line, const Box& box);

// The part of segment a-b inside the box, edges included (Liang-Barsky): the parameters
// t0 <= t1 of its ends (a + t (b - a)); false when none of it is inside.
bool ClipSegment(XY a, XY b, const Box& box, double& t0, double& t1);

// Rounds to world units and drops a point equal to the one before it.
std::vector<mapdata::WorldPoint> RoundLine(std::span<const XY> line);

// Splits a line into pieces of at most `max_points` points; each piece starts at the point
// where the one before ended, so the pieces draw as one line.
std::vector<std::vector<mapdata::WorldPoint>> SplitLine(
    std::span<const mapdata::WorldPoint> line, std::size_t max_points = mapdata::kMaxRecordPoints);

// A line that becomes records of the given name.
struct NamedLine {
    std::string name;
    Polyline points;
};

// Ends closer than this touch.
inline constexpr double kTouching = 0.5;

// Joins lines of equal name whose ends meet (within `gap` world units) into longer lines,
// turning a line round where needed. The order of first appearance is kept. With `edge`, ends
// on the edge of that box (where a line was cut off) join only ends that touch them.
std::vector<NamedLine> JoinLines(std::vector<NamedLine> lines, double gap,
                                 const Box* edge = nullptr);

// The records one set of lines makes, ready for a record file.
struct ShapedRecord {
    std::string name;
    std::vector<mapdata::WorldPoint> points;
};

// `line` with points added along every segment longer than `spacing` (0: none added), so that
// no two neighbours lie further apart.
std::vector<mapdata::WorldPoint> AddPointsEvery(std::span<const mapdata::WorldPoint> line,
                                                double spacing);

// The longest step between two neighbouring points of the line, world units.
double WidestStep(std::span<const mapdata::WorldPoint> line);

struct Shaped {
    std::vector<ShapedRecord> records;
    std::size_t points = 0;   // all points of all records
    double tolerance = 0;     // the simplification tolerance used, world units
    double spacing = 0;       // the spacing points were added at; 0: no points added
    double widest_step = 0;   // the longest step between two neighbouring points
    std::size_t dropped = 0;  // lines that rounded to a single point
    std::size_t widened = 0;  // lines whose points lie further apart than the spacing
    bool fits = false;        // false when even the coarsest tolerance left too many points
};

// A spacing beyond any map: points are added along no segment.
inline constexpr double kMaxSpacing = 32768;

// Simplifies, rounds and splits the lines, raising the tolerance from `tolerance` until all the
// records together hold at most `max_points` points. Then points are added along segments
// longer than `spacing` world units (0: none), the spacing growing until they still fit; on a
// line that would need more records with them, its own spacing grows until it does not.
Shaped ShapeLines(std::span<const NamedLine> lines, std::size_t max_points, double tolerance,
                  double spacing = 0);

}  // namespace tvx::gis::import
