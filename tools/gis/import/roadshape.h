#pragma once
// The road file of a map tvx makes. A road name is one record: its lines (carriageways, pieces
// broken at crossings, pieces far apart) are the record's pieces, each starting with a move
// point, so that the address index, which finds numbers on the first record of a name, covers
// the whole street. A street whose pieces do not fit one record is simplified until they do.
// Then points are added along the roads so that a click anywhere on a drawn road names it, at
// every zoom from the least the limits allow.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mapdata/types.h"
#include "tools/common/recordout.h"
#include "tools/gis/import/simplify.h"

namespace tvx::gis::import {

// Points of a road record: the program reads 199 of a record, and the address index places
// numbers only on the segments it reads.
inline constexpr std::size_t kRoadRecordPoints = mapdata::kMaxReadPoints;
// Points of the road file: the program's road loader refuses the 18300th.
inline constexpr std::size_t kRoadFilePoints = mapdata::kMaxMapPoints - 1;

struct RoadShapeOptions {
    double tolerance = 0;           // the first map-wide simplification tolerance, world units
    std::optional<double> spacing;  // points at most this far apart (0: none added); without
                                    // it, as densely as a click needs, as far as room allows
    bool split_names = false;       // every line its own records of up to 200 points, as for a
                                    // map without an address index (state lines)
    std::size_t file_points = kRoadFilePoints;
};

// One road name (one line with split_names) as it goes into the road file.
struct ShapedStreet {
    std::string name;
    std::vector<std::vector<mapdata::WorldPoint>> pieces;
    double tolerance = 0;     // its simplification tolerance, world units
    bool simplified = false;  // simplified beyond the map's tolerance to fit one record
    bool several = false;     // too many pieces for one record even simplified: several
    int click_zoom = 0;       // the least zoom from which a click anywhere names it; 0: none
    double widest_step = 0;   // the longest step between two of its points, world units
    std::size_t points = 0;
};

struct ShapedRoads {
    std::vector<ShapedStreet> streets;
    std::vector<OutRecord> records;
    std::size_t points = 0;
    double tolerance = 0;           // the map-wide tolerance
    double widest_step = 0;         // over every street
    std::size_t dropped = 0;        // pieces shorter than a world unit, left out
    bool fits = false;              // false when even the coarsest tolerance left too many points
    bool added_for_clicks = false;  // points were added so that clicks name the roads
    bool file_limit = false;  // the road file's point limit kept some roads from clicks at zoom 1
};

// Shapes the named lines (world units) into the road file's records.
ShapedRoads ShapeRoads(std::span<const NamedLine> lines, const RoadShapeOptions& options);

}  // namespace tvx::gis::import
