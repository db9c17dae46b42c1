/*
 * Turns projected lines into point records for a map file. Clipping, joining and simplifying work
 * on double coordinates; rounding then brings the points to 16-bit world units, and adding points,
 * measuring and splitting work on those rounded points. Shape makes one pass over the lines at a
 * given tolerance and spacing, and ShapeLines repeats it, first raising the tolerance until the
 * total fits, then widening the spacing until the added points fit too. The functions share no
 * state, so each pass starts again from the caller's lines.
 */
#include "tools/gis/import/simplify.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

namespace tvx::gis::import {

namespace {

// Distance to the segment, not to the endless line through it: t is the nearest position along it,
// held to 0..1. Where a and b coincide, as for the ends of a closed ring, t stays 0 and the
// distance to that point counts, so a ring does not collapse.
double SegmentDistance(XY p, XY a, XY b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    if (len2 > 0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x;
    const double ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

XY Lerp(XY a, XY b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

double Gap(XY a, XY b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The clamp comes before the cast, because converting a double outside the 16-bit range is
// undefined: 40000 becomes 32767. A NaN or infinity becomes 0.
std::int16_t RoundCoordinate(double v) {
    if (!std::isfinite(v))
        return 0;
    const double r = std::round(v);
    return static_cast<std::int16_t>(std::clamp(r, double{std::numeric_limits<std::int16_t>::min()},
                                                double{std::numeric_limits<std::int16_t>::max()}));
}

}  // namespace

// Narrows the range t0..t1 of the segment that lies inside the box, one edge at a time. From (0,0)
// to (10,0) with left 2 and right 6, the left edge raises t0 to 0.2 and the right edge lowers t1
// to 0.6. The box's top must be the smaller y. On false, t0 and t1 mean nothing.
bool ClipSegment(XY a, XY b, const Box& box, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge never crosses it: it is wholly out, or the edge sets no
        // limit. This also keeps the division below from a zero divisor.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        if (t0 > t1)
            return false;
    }
    return true;
}

// Douglas-Peucker: keeps the point farthest from the chord between two kept points while it lies
// beyond the tolerance, then treats both halves alike. The list of ranges stands in for recursion,
// so a long line cannot exhaust the call stack. Both end points always stay.
Polyline SimplifyLine(std::span<const XY> line, double tolerance) {
    if (line.size() <= 2 || tolerance <= 0)
        return Polyline(line.begin(), line.end());
    std::vector<bool> keep(line.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> todo{{0, line.size() - 1}};
    while (!todo.empty()) {
        const auto [first, last] = todo.back();
        todo.pop_back();
        // Below any distance, so a range with no points between its ends fails the test against
        // the tolerance and is not split.
        double worst = -1;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double d = SegmentDistance(line[i], line[first], line[last]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tolerance) {
            keep[at] = true;
            todo.emplace_back(first, at);
            todo.emplace_back(at, last);
        }
    }
    Polyline out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (keep[i])
            out.push_back(line[i]);
    }
    return out;
}

std::vector<Polyline> ClipLine(std::span<const XY> line, const Box& box) {
    std::vector<Polyline> pieces;
    if (line.size() == 1) {
        if (box.Contains(line.front()))
            pieces.push_back({line.front()});
        return pieces;
    }
    bool open = false;  // the last piece ends at the end of the segment before
    for (std::size_t i = 1; i < line.size(); ++i) {
        double t0 = 0;
        double t1 = 1;
        if (!ClipSegment(line[i - 1], line[i], box, t0, t1)) {
            open = false;
            continue;
        }
        // A new piece starts when the line enters the box part way along a segment, or when the
        // segment before did not reach its end inside.
        if (!open || t0 > 0)
            pieces.push_back({Lerp(line[i - 1], line[i], t0)});
        // An end inside the box is taken as the vertex itself, not interpolated, so the next
        // segment continues from exactly that point.
        pieces.back().push_back(t1 < 1 ? Lerp(line[i - 1], line[i], t1) : line[i]);
        open = t1 >= 1;
    }
    return pieces;
}

// Neighbours that round to the same point are kept once, so a very short line may come back as a
// single point; callers must check for that.
std::vector<mapdata::WorldPoint> RoundLine(std::span<const XY> line) {
    std::vector<mapdata::WorldPoint> out;
    out.reserve(line.size());
    for (XY p : line) {
        const mapdata::WorldPoint w{RoundCoordinate(p.x), RoundCoordinate(p.y)};
        if (out.empty() || !(out.back() == w))
            out.push_back(w);
    }
    return out;
}

std::vector<std::vector<mapdata::WorldPoint>> SplitLine(std::span<const mapdata::WorldPoint> line,
                                                        std::size_t max_points) {
    std::vector<std::vector<mapdata::WorldPoint>> pieces;
    // With a limit of 1 the step below would be 0 and the loop would not end.
    if (max_points < 2)
        max_points = 2;
    if (line.size() <= max_points) {
        if (!line.empty())
            pieces.emplace_back(line.begin(), line.end());
        return pieces;
    }
    // Each piece starts on the last point of the one before, so the drawn line has no break. 500
    // points at a limit of 200 start at 0, 199 and 398, giving 200, 200 and 102 points. The loop's
    // test prevents a last piece of one point.
    for (std::size_t start = 0; start + 1 < line.size(); start += max_points - 1) {
        const std::size_t end = std::min(line.size(), start + max_points);
        pieces.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(start),
                            line.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return pieces;
}

// Only lines of the same name are joined, and a line may be reversed to fit. Lines without points
// are left out.
std::vector<NamedLine> JoinLines(std::vector<NamedLine> lines, double gap, const Box* edge) {
    // Ends that touch always meet; ends further apart only away from the map's edge, where a
    // line was cut off rather than broken.
    const auto on_edge = [edge](XY p) {
        return edge != nullptr &&
               (std::abs(p.x - edge->left) <= 0.5 || std::abs(p.x - edge->right) <= 0.5 ||
                std::abs(p.y - edge->top) <= 0.5 || std::abs(p.y - edge->bottom) <= 0.5);
    };
    const auto meet = [&](XY a, XY b) {
        const double g = Gap(a, b);
        return g <= kTouching || (g <= gap && !on_edge(a) && !on_edge(b));
    };
    std::vector<NamedLine> out;
    std::vector<bool> used(lines.size(), false);
    std::map<std::string, std::vector<std::size_t>> by_name;
    for (std::size_t i = 0; i < lines.size(); ++i)
        by_name[lines[i].name].push_back(i);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (used[i] || lines[i].points.empty())
            continue;
        used[i] = true;
        NamedLine chain = std::move(lines[i]);
        const auto& group = by_name[chain.name];
        // Passes over the group repeat until one adds nothing, since a line passed over earlier
        // may meet the chain once another has lengthened it.
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t j : group) {
                if (used[j] || lines[j].points.empty())
                    continue;
                Polyline& p = lines[j].points;
                // Turned round when its far end meets the chain's tail, so that the test below can
                // append it front first.
                if (meet(chain.points.back(), p.back()))
                    std::reverse(p.begin(), p.end());
                if (meet(chain.points.back(), p.front())) {
                    // A shared point is kept once; across a gap both ends stay.
                    const bool shared = Gap(chain.points.back(), p.front()) <= kTouching;
                    chain.points.insert(chain.points.end(), p.begin() + (shared ? 1 : 0), p.end());
                } else {
                    if (meet(chain.points.front(), p.front())) {
                        std::reverse(p.begin(), p.end());
                    }
                    if (!meet(chain.points.front(), p.back()))
                        continue;
                    const bool shared = Gap(chain.points.front(), p.back()) <= kTouching;
                    chain.points.insert(chain.points.begin(), p.begin(),
                                        p.end() - (shared ? 1 : 0));
                }
                used[j] = true;
                grew = true;
            }
        }
        out.push_back(std::move(chain));
    }
    return out;
}

std::vector<mapdata::WorldPoint> AddPointsEvery(std::span<const mapdata::WorldPoint> line,
                                                double spacing) {
    std::vector<mapdata::WorldPoint> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0 && spacing > 0) {
            const XY a{static_cast<double>(line[i - 1].x), static_cast<double>(line[i - 1].y)};
            const XY b{static_cast<double>(line[i].x), static_cast<double>(line[i].y)};
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // 25 units at spacing 10 make 3 steps, so 2 points are added between the ends. The
            // small amount taken off keeps a division that lands just above a whole number from
            // adding a step.
            const int steps = static_cast<int>(std::ceil(length / spacing - 1e-9));
            for (int k = 1; k < steps; ++k) {
                const mapdata::WorldPoint w = {RoundCoordinate(Lerp(a, b, double(k) / steps).x),
                                               RoundCoordinate(Lerp(a, b, double(k) / steps).y)};
                if (!(out.back() == w))
                    out.push_back(w);
            }
        }
        if (out.empty() || !(out.back() == line[i]))
            out.push_back(line[i]);
    }
    return out;
}

// Measured on rounded points, so it gives the steps as written; 0 for fewer than two points.
double WidestStep(std::span<const mapdata::WorldPoint> line) {
    double widest = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
        widest = std::max(widest, std::hypot(static_cast<double>(line[i].x) - line[i - 1].x,
                                             static_cast<double>(line[i].y) - line[i - 1].y));
    return widest;
}

namespace {

Shaped Shape(std::span<const NamedLine> lines, double tolerance, double spacing) {
    Shaped shaped;
    shaped.tolerance = tolerance;
    shaped.spacing = spacing;
    for (const NamedLine& line : lines) {
        auto rounded = RoundLine(SimplifyLine(line.points, tolerance));
        if (spacing > 0 && rounded.size() >= 2) {
            // The added points never make a line take more records than it did: a street
            // stays one record, which the address index needs.
            const std::size_t records =
                rounded.size() <= mapdata::kMaxRecordPoints
                    ? 1
                    : (rounded.size() - 2) / (mapdata::kMaxRecordPoints - 1) + 1;
            // Neighbouring records share a joint, so each adds one point less than it holds. If a
            // record held 200, a line of 250 points would need 2 records and have room for 399.
            const std::size_t room = records * (mapdata::kMaxRecordPoints - 1) + 1;
            // Widens the spacing for this line alone until it fits its room; if none fits, the
            // line stays without added points.
            for (double s = spacing; s < kMaxSpacing; s *= 1.25) {
                auto dense = AddPointsEvery(rounded, s);
                if (dense.size() <= room) {
                    if (s > spacing)
                        ++shaped.widened;
                    rounded = std::move(dense);
                    break;
                }
            }
        }
        if (rounded.size() < 2) {
            ++shaped.dropped;
            continue;
        }
        shaped.widest_step = std::max(shaped.widest_step, WidestStep(rounded));
        for (auto& piece : SplitLine(rounded)) {
            // Counted after splitting, so a joint shared by two records counts twice, as it is
            // stored twice.
            shaped.points += piece.size();
            shaped.records.push_back({line.name, std::move(piece)});
        }
    }
    shaped.fits = true;
    return shaped;
}

}  // namespace

Shaped ShapeLines(std::span<const NamedLine> lines, std::size_t max_points, double tolerance,
                  double spacing) {
    Shaped shaped;
    double t = std::max(0.0, tolerance);
    for (int attempt = 0; attempt < 80; ++attempt) {
        // The tolerance is settled without added points, so that detail is not given up to make
        // room for them.
        shaped = Shape(lines, t, 0);
        if (shaped.points <= max_points)
            break;
        // Growth by a quarter needs a start above zero: from 0 the tolerance goes to 0.25, then
        // 0.3125.
        t = t <= 0 ? 0.25 : t * 1.25;
    }
    if (shaped.points > max_points) {
        shaped.fits = false;
        return shaped;
    }
    // The added points may not push the file over its limit: the spacing grows until they fit,
    // and without room for any the simplified lines stay as they are.
    for (double s = spacing; s > 0 && s < kMaxSpacing; s *= 1.25) {
        Shaped dense = Shape(lines, t, s);
        if (dense.points <= max_points)
            return dense;
    }
    return shaped;
}

}  // namespace tvx::gis::import
