#include "tools/gis/import/roadshape.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "tools/gis/import/clickreach.h"

namespace tvx::gis::import {

namespace {

// A road name and its lines before shaping, or one line with split_names.
struct Unit {
    std::string name;
    std::vector<const Polyline*> lines;
    double own_tolerance = 0;  // grown beyond the map's when its pieces would not fit
};

std::vector<Unit> UnitsOf(std::span<const NamedLine> lines, bool split_names) {
    std::vector<Unit> units;
    std::map<std::string, std::size_t> by_name;
    for (const NamedLine& line : lines) {
        if (split_names) {
            units.push_back({line.name, {&line.points}, 0});
            continue;
        }
        const auto [at, added] = by_name.emplace(line.name, units.size());
        if (added)
            units.push_back({line.name, {}, 0});
        units[at->second].lines.push_back(&line.points);
    }
    return units;
}

using Pieces = std::vector<std::vector<mapdata::WorldPoint>>;

std::size_t PointsOf(const Pieces& pieces) {
    return std::accumulate(pieces.begin(), pieces.end(), std::size_t{0},
                           [](std::size_t n, const auto& p) { return n + p.size(); });
}

// The unit's pieces simplified at `tolerance` and rounded; pieces that round to one point go
// and are counted.
Pieces Simplified(const Unit& unit, double tolerance, std::size_t& dropped) {
    Pieces pieces;
    for (const Polyline* line : unit.lines) {
        auto rounded = RoundLine(SimplifyLine(*line, tolerance));
        if (rounded.size() < 2) {
            ++dropped;
            continue;
        }
        pieces.push_back(std::move(rounded));
    }
    return pieces;
}

// The most points the unit's records may hold together: one record for a name; with
// split_names a line takes as many records as its points need, and only the file limits it.
std::size_t Room(const Pieces&, bool split_names) {
    return split_names ? SIZE_MAX : kRoadRecordPoints;
}

struct Simplification {
    std::vector<Pieces> pieces;  // one entry per unit
    std::size_t points = 0;
    std::size_t dropped = 0;
};

// Every unit at the map's tolerance, or its own where that is larger.
Simplification SimplifyAll(std::vector<Unit>& units, double tolerance, bool split_names) {
    Simplification s;
    for (Unit& unit : units) {
        std::size_t dropped = 0;
        Pieces pieces = Simplified(unit, std::max(tolerance, unit.own_tolerance), dropped);
        // A name is one record: its pieces are simplified further until they fit one, or no
        // point is left to take away (each piece a straight line).
        if (!split_names && PointsOf(pieces) > kRoadRecordPoints) {
            double own = std::max({tolerance, unit.own_tolerance, 0.25});
            while (PointsOf(pieces) > kRoadRecordPoints && PointsOf(pieces) > 2 * pieces.size() &&
                   own < 1e6) {
                own *= 1.25;
                dropped = 0;
                pieces = Simplified(unit, own, dropped);
            }
            unit.own_tolerance = own;
        }
        s.dropped += dropped;
        s.points += PointsOf(pieces);
        s.pieces.push_back(std::move(pieces));
    }
    return s;
}

Pieces ForClicks(const Pieces& pieces, int zoom) {
    Pieces out;
    for (const auto& piece : pieces)
        out.push_back(AddPointsForClicks(piece, zoom));
    return out;
}

Pieces EveryUnits(const Pieces& pieces, double spacing) {
    Pieces out;
    for (const auto& piece : pieces)
        out.push_back(AddPointsEvery(piece, spacing));
    return out;
}

// `pieces` with points added at the widest spacing from `spacing` up that fits `room`.
Pieces SpacedWithin(const Pieces& pieces, double spacing, std::size_t room) {
    for (double s = spacing; s > 0 && s < kMaxSpacing; s *= 1.25) {
        Pieces dense = EveryUnits(pieces, s);
        if (PointsOf(dense) <= room)
            return dense;
    }
    return pieces;
}

// Points added every `spacing` units, a unit's own spacing growing to fit its room and the
// map's spacing growing to fit the file.
std::vector<Pieces> Spaced(const std::vector<Pieces>& simplified, const std::vector<Unit>& units,
                           double spacing, const RoadShapeOptions& options) {
    for (double s = spacing; s > 0 && s < kMaxSpacing; s *= 1.25) {
        std::vector<Pieces> dense;
        std::size_t points = 0;
        for (std::size_t u = 0; u < units.size(); ++u) {
            dense.push_back(
                SpacedWithin(simplified[u], s, Room(simplified[u], options.split_names)));
            points += PointsOf(dense.back());
        }
        if (points <= options.file_points)
            return dense;
    }
    return simplified;
}

// Points added so that clicks name the roads: each unit from the least zoom its room allows
// (a unit that cannot do so at zoom 5 takes the densest even spacing that fits), all of them
// from the least zoom the file allows, and from there as many units as fit back down to their
// own least zoom, the cheapest first.
std::vector<Pieces> ForClicksAll(const std::vector<Pieces>& simplified,
                                 const RoadShapeOptions& options, bool& file_limit) {
    const std::size_t count = simplified.size();
    // dense[u][z - 1]: the unit's pieces for clicks from zoom z; least[u]: its least zoom.
    std::vector<std::vector<Pieces>> dense(count);
    std::vector<int> least(count, 0);
    std::vector<Pieces> fallback(count);
    for (std::size_t u = 0; u < count; ++u) {
        const std::size_t room = Room(simplified[u], options.split_names);
        for (int z = kLeastZoom; z <= kGreatestZoom; ++z) {
            dense[u].push_back(ForClicks(simplified[u], z));
            if (least[u] == 0 && PointsOf(dense[u].back()) <= room)
                least[u] = z;
        }
        if (least[u] == 0)
            fallback[u] = SpacedWithin(simplified[u], 1, room);
    }
    const auto at = [&](std::size_t u, int z) -> const Pieces& {
        return least[u] == 0 ? fallback[u]
                             : dense[u][static_cast<std::size_t>(std::max(z, least[u]) - 1)];
    };
    for (int from = kLeastZoom; from <= kGreatestZoom; ++from) {
        std::size_t points = 0;
        for (std::size_t u = 0; u < count; ++u)
            points += PointsOf(at(u, from));
        if (points > options.file_points)
            continue;
        file_limit = from > kLeastZoom;
        std::vector<int> zoom(count, from);
        // Back down to each unit's least zoom where the file has room, the cheapest first.
        std::vector<std::size_t> order(count);
        std::iota(order.begin(), order.end(), std::size_t{0});
        const auto extra = [&](std::size_t u) {
            const std::size_t more = PointsOf(at(u, least[u]));
            const std::size_t now = PointsOf(at(u, from));
            return more > now ? more - now : 0;
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return extra(a) < extra(b); });
        for (std::size_t u : order) {
            if (least[u] == 0 || least[u] >= from)
                continue;
            if (points + extra(u) <= options.file_points) {
                points += extra(u);
                zoom[u] = least[u];
            }
        }
        std::vector<Pieces> out;
        for (std::size_t u = 0; u < count; ++u)
            out.push_back(at(u, zoom[u]));
        return out;
    }
    file_limit = true;
    return simplified;
}

// Whole pieces packed into records of at most `room` points, in order.
std::vector<Pieces> Packed(const Pieces& pieces, std::size_t room) {
    std::vector<Pieces> records;
    std::size_t points = room;
    for (const auto& piece : pieces) {
        if (points + piece.size() > room) {
            records.emplace_back();
            points = 0;
        }
        records.back().push_back(piece);
        points += piece.size();
    }
    return records;
}

}  // namespace

ShapedRoads ShapeRoads(std::span<const NamedLine> lines, const RoadShapeOptions& options) {
    ShapedRoads shaped;
    std::vector<Unit> units = UnitsOf(lines, options.split_names);
    double t = std::max(0.0, options.tolerance);
    Simplification simplified;
    for (int attempt = 0; attempt < 80; ++attempt) {
        simplified = SimplifyAll(units, t, options.split_names);
        if (simplified.points <= options.file_points)
            break;
        t = t <= 0 ? 0.25 : t * 1.25;
    }
    if (simplified.points > options.file_points)
        return shaped;
    shaped.fits = true;
    shaped.tolerance = t;
    shaped.dropped = simplified.dropped;

    std::vector<Pieces> dense;
    if (options.spacing) {
        dense = Spaced(simplified.pieces, units, *options.spacing, options);
    } else {
        dense = ForClicksAll(simplified.pieces, options, shaped.file_limit);
        shaped.added_for_clicks = true;
    }

    for (std::size_t u = 0; u < units.size(); ++u) {
        if (dense[u].empty())
            continue;
        ShapedStreet street;
        street.name = units[u].name;
        street.pieces = std::move(dense[u]);
        street.tolerance = std::max(t, units[u].own_tolerance);
        street.simplified = units[u].own_tolerance > t;
        street.points = PointsOf(street.pieces);
        // Measured on what is written, so that what tvx reports is so.
        street.click_zoom = kLeastZoom;
        for (const auto& piece : street.pieces) {
            const int zoom = LeastClickZoom(piece);
            street.click_zoom =
                zoom == 0 || street.click_zoom == 0 ? 0 : std::max(street.click_zoom, zoom);
            street.widest_step = std::max(street.widest_step, WidestStep(piece));
        }
        shaped.widest_step = std::max(shaped.widest_step, street.widest_step);
        if (options.split_names) {
            for (const auto& piece : street.pieces) {
                for (auto& part : SplitLine(piece))
                    shaped.records.push_back(RecordOfPieces(street.name, std::span(&part, 1)));
            }
        } else {
            const auto records = Packed(street.pieces, kRoadRecordPoints);
            street.several = records.size() > 1;
            for (const Pieces& record : records)
                shaped.records.push_back(RecordOfPieces(street.name, record));
        }
        shaped.streets.push_back(std::move(street));
    }
    // Records split from one line share their joints.
    for (const OutRecord& r : shaped.records)
        shaped.points += r.points.size();
    return shaped;
}

}  // namespace tvx::gis::import
