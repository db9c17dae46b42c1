#include "tools/gis/index/indexbuild.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>

namespace tvx::gis::index {

namespace {

XY AsXY(mapdata::WorldPoint p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

double Length(mapdata::WorldPoint a, mapdata::WorldPoint b) {
    return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// The points the program reads of a record, and which of them start a piece.
std::vector<bool> MovesOf(const OutRecord& road) {
    std::vector<bool> move(road.points.size(), false);
    for (std::size_t m : road.moves) {
        if (m < move.size())
            move[m] = true;
    }
    if (!move.empty())
        move[0] = true;
    return move;
}

// A known number at a distance along the road from its last point.
struct Along {
    int number = 0;
    double distance = 0;
};

// The indexes of the longest run of numbers that rise strictly along the road (the numbers are
// in order of distance): the known numbers that agree with each other.
std::vector<std::size_t> LongestRising(const std::vector<Along>& numbers) {
    std::vector<std::size_t> tails;  // tails[l]: the end of the best rising run of length l + 1
    std::vector<std::size_t> before(numbers.size(), SIZE_MAX);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto at =
            std::lower_bound(tails.begin(), tails.end(), numbers[i].number,
                             [&](std::size_t t, int n) { return numbers[t].number < n; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<std::size_t> run;
    for (std::size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = before[i])
        run.push_back(i);
    std::reverse(run.begin(), run.end());
    return run;
}

void SortAlong(std::vector<Along>& numbers) {
    std::sort(numbers.begin(), numbers.end(), [](const Along& a, const Along& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.number < b.number);
    });
}

// How many known numbers of both parities agree with numbers growing away from the last point.
std::size_t Agreeing(std::vector<Along> numbers) {
    SortAlong(numbers);
    std::size_t agreeing = 0;
    for (int parity = 0; parity < 2; ++parity) {
        std::vector<Along> own;
        for (const Along& n : numbers) {
            if ((n.number & 1) == parity)
                own.push_back(n);
        }
        agreeing += LongestRising(own).size();
    }
    return agreeing;
}

// A number along the road through known (distance, number) knots, ascending in both.
double Through(const std::vector<std::pair<double, double>>& knots, double d, double slope) {
    if (knots.size() == 1)
        return knots[0].second + (d - knots[0].first) * slope;
    std::size_t i = 1;
    while (i + 1 < knots.size() && knots[i].first < d)
        ++i;
    const auto [d0, n0] = knots[i - 1];
    const auto [d1, n1] = knots[i];
    if (d1 - d0 <= 0)
        return n1;
    return n0 + (d - d0) * (n1 - n0) / (d1 - d0);
}

// The road's pieces, each a run of point indexes.
struct Piece {
    std::size_t first = 0;
    std::size_t end = 0;  // one past the last point
};

std::vector<Piece> PiecesOfRoad(const OutRecord& road) {
    std::vector<Piece> pieces;
    for (const auto& [first, end] : PiecesOf(road))
        pieces.push_back({first, end});
    return pieces;
}

// Turns each piece so that its known numbers grow towards its first point, and orders the
// pieces: those without known numbers first (they take numbers above the known ones), then the
// others by their numbers, highest first. Every point stays, so the record keeps its length.
OutRecord Relaid(const OutRecord& road, std::span<const KnownHouse> houses, bool& changed) {
    const std::vector<Piece> pieces = PiecesOfRoad(road);
    changed = false;
    if (houses.empty() || pieces.empty())
        return road;
    // The known numbers of each piece, at their distance from the piece's last point.
    std::vector<std::vector<Along>> on(pieces.size());
    for (const KnownHouse& h : houses) {
        const auto near = NearestOnRoad(road, h.at, road.points.size());
        if (!near)
            continue;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            if (near->segment <= pieces[p].first || near->segment >= pieces[p].end)
                continue;
            double from_end = 0;
            for (std::size_t k = pieces[p].end - 1; k > near->segment; --k)
                from_end += Length(road.points[k - 1], road.points[k]);
            from_end +=
                (1 - near->t) * Length(road.points[near->segment - 1], road.points[near->segment]);
            on[p].push_back({h.number, from_end});
        }
    }
    std::vector<std::vector<mapdata::WorldPoint>> laid;
    std::vector<double> key;  // the pieces' middle number; none for a piece without numbers
    std::vector<bool> known;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        std::vector<mapdata::WorldPoint> points(
            road.points.begin() + static_cast<std::ptrdiff_t>(pieces[p].first),
            road.points.begin() + static_cast<std::ptrdiff_t>(pieces[p].end));
        double length = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            length += Length(points[i - 1], points[i]);
        std::vector<Along> turned = on[p];
        for (Along& n : turned)
            n.distance = length - n.distance;
        if (Agreeing(turned) > Agreeing(on[p])) {
            std::reverse(points.begin(), points.end());
            changed = true;
        }
        std::vector<int> numbers;
        for (const Along& n : on[p])
            numbers.push_back(n.number);
        std::sort(numbers.begin(), numbers.end());
        known.push_back(!numbers.empty());
        key.push_back(numbers.empty() ? 0 : numbers[numbers.size() / 2]);
        laid.push_back(std::move(points));
    }
    std::vector<std::size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (known[a] != known[b])
            return !known[a];
        return known[a] && key[a] > key[b];
    });
    for (std::size_t i = 0; i < order.size(); ++i)
        changed = changed || order[i] != i;
    std::vector<std::vector<mapdata::WorldPoint>> ordered;
    for (std::size_t p : order)
        ordered.push_back(std::move(laid[p]));
    OutRecord out = RecordOfPieces(road.name, ordered);
    out.texts = road.texts;
    out.link = road.link;
    return out;
}

// Where a number of one parity is to be found, and whether it is a known house's.
struct Target {
    std::size_t item = 0;
    bool known = false;
};

// The ranges of one parity over the items, from the targets of its numbers: walking the items
// in order (the program takes the first item that holds a number), each takes the numbers
// meant for it that follow each other, the run with the most known numbers; the rest wait for
// the next item of the same piece. A range never holds a number meant for a later item that
// is not found yet, since this item would take it from there. Returns the known numbers no
// item took.
std::size_t RangesOfParity(const std::map<int, Target>& targets, const std::vector<bool>& gap,
                           int parity, std::vector<RangeItem>& items) {
    const std::size_t count = items.size();
    std::vector<std::vector<int>> meant(count + 1);
    for (const auto& [n, t] : targets)
        meant[t.item].push_back(n);
    std::set<int> found;
    std::vector<int> waiting;
    const auto is_known = [&](int n) {
        const auto it = targets.find(n);
        return it != targets.end() && it->second.known;
    };
    for (std::size_t k = 1; k <= count; ++k) {
        std::int16_t* low = parity == 0 ? &items[k - 1].even_low : &items[k - 1].odd_low;
        std::int16_t* high = parity == 0 ? &items[k - 1].even_high : &items[k - 1].odd_high;
        if (gap[k])
            continue;  // the step to the next piece holds nothing
        std::vector<int> candidates = waiting;
        for (int n : meant[k]) {
            if (!found.contains(n))
                candidates.push_back(n);
        }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        waiting.clear();
        if (candidates.empty())
            continue;
        const std::set<int> here(candidates.begin(), candidates.end());
        // A number in a range that is meant for a later item and not found yet would be found
        // here instead.
        const auto blocked = [&](int n) {
            if (here.contains(n) || found.contains(n))
                return false;
            const auto it = targets.find(n);
            return it != targets.end() && it->second.item > k;
        };
        const bool last = k == count || gap[k + 1];
        // The runs of candidates that follow each other (a known number out of order stands
        // apart): the one with the most known numbers, then the most numbers, is taken.
        std::size_t first = 0, end = 0;
        std::size_t best_known = 0, best_size = 0;
        for (std::size_t i = 0; i < candidates.size();) {
            std::size_t j = i + 1;
            while (j < candidates.size() && candidates[j] - candidates[j - 1] == 2)
                ++j;
            const auto known_count = static_cast<std::size_t>(
                std::count_if(candidates.begin() + static_cast<std::ptrdiff_t>(i),
                              candidates.begin() + static_cast<std::ptrdiff_t>(j), is_known));
            if (end == 0 || known_count > best_known ||
                (known_count == best_known && j - i > best_size)) {
                best_known = known_count;
                best_size = j - i;
                first = i;
                end = j;
            }
            i = j;
        }
        int lo = candidates[first];
        int hi = candidates[end - 1];
        // Ends apart, so that where the number goes is the program's plain rule: one step up
        // puts it at point k, one step down at point k-1.
        if (lo == hi) {
            if (hi + 2 <= kMaxHouseNumber && !blocked(hi + 2)) {
                hi += 2;
            } else if (lo - 2 >= 0 && !blocked(lo - 2)) {
                lo -= 2;
            }
        }
        *low = static_cast<std::int16_t>(lo);
        *high = static_cast<std::int16_t>(hi);
        for (int n = lo; n <= hi; n += 2)
            found.insert(n);
        if (!last) {
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                if (i < first || i >= end)
                    waiting.push_back(candidates[i]);
            }
        }
    }
    std::size_t unplaced = 0;
    for (const auto& [n, t] : targets) {
        if (t.known && !found.contains(n))
            ++unplaced;
    }
    return unplaced;
}

}  // namespace

std::optional<OnRoad> NearestOnRoad(const OutRecord& road, XY p, std::size_t points) {
    const std::vector<bool> move = MovesOf(road);
    const std::size_t count = std::min(points, road.points.size());
    std::optional<OnRoad> best;
    for (std::size_t k = 1; k < count; ++k) {
        if (move[k])
            continue;
        const XY a = AsXY(road.points[k - 1]);
        const XY b = AsXY(road.points[k]);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        const XY at{a.x + t * dx, a.y + t * dy};
        const double gap = std::hypot(at.x - p.x, at.y - p.y);
        if (!best || gap < best->distance)
            best = OnRoad{at, gap, k, t};
    }
    return best;
}

StreetIndex IndexStreet(const OutRecord& road, std::span<const KnownHouse> houses,
                        const NumberingRule& rule) {
    StreetIndex index;
    index.road = Relaid(road, houses, index.relaid);
    const OutRecord& r = index.road;
    const std::vector<bool> move = MovesOf(r);
    // The program reads 199 points of a record: one item for each step between them.
    const std::size_t count = std::min(r.points.size(), std::size_t{mapdata::kMaxReadPoints});
    if (count < 2)
        return index;
    const std::size_t items = count - 1;
    std::vector<bool> gap(items + 2, false);
    for (std::size_t k = 1; k <= items; ++k)
        gap[k] = move[k];

    // Each point's distance from the road's last read point, along the drawn segments.
    std::vector<double> distance(count, 0.0);
    for (std::size_t i = count - 1; i-- > 0;)
        distance[i] = distance[i + 1] + (move[i + 1] ? 0.0 : Length(r.points[i], r.points[i + 1]));

    // Every known house on the drawn segment nearest its building.
    struct Placed {
        int number;
        double distance;
        std::size_t segment;
        double t;  // from point k-1 to point k
    };
    std::vector<Placed> placed;
    for (const KnownHouse& h : houses) {
        const auto near = NearestOnRoad(r, h.at, count);
        if (!near || h.number < 0 || h.number > kMaxHouseNumber)
            continue;
        const std::size_t k = near->segment;
        const double d = distance[k] + (1 - near->t) * Length(r.points[k - 1], r.points[k]);
        placed.push_back({h.number, d, k, near->t});
    }

    const double slope = rule.per_block / std::max(rule.block, 1e-9);
    std::vector<std::pair<double, double>> knots[2];
    for (int parity = 0; parity < 2; ++parity) {
        std::vector<Along> own;
        for (const Placed& p : placed) {
            if ((p.number & 1) == parity)
                own.push_back({p.number, p.distance});
        }
        SortAlong(own);
        const auto keep = LongestRising(own);
        for (std::size_t i : keep)
            knots[parity].emplace_back(own[i].distance, own[i].number);
    }
    for (int parity = 0; parity < 2; ++parity) {
        // The numbers along the road at each point.
        const auto& own = knots[parity];
        const auto& other = knots[1 - parity];
        std::vector<double> value(count);
        for (std::size_t i = 0; i < count; ++i) {
            double v = rule.first + slope * distance[i];
            if (!own.empty()) {
                v = Through(own, distance[i], slope);
            } else if (!other.empty()) {
                v = Through(other, distance[i], slope) + (parity == 1 ? 1 : -1);
            }
            value[i] = std::clamp(v, 0.0, double{kMaxHouseNumber});
        }
        // A number alone on its segment is found at the segment's point k: where it lies
        // nearer point k-1, it goes to the item before, whose point k that is, when that item
        // too holds no more than one number of the parity.
        const auto alone = [&](std::size_t k) {
            return k >= 1 && !gap[k] && std::abs(value[k - 1] - value[k]) < 2;
        };
        const auto item_for = [&](std::size_t k, bool nearer_before) {
            return nearer_before && k > 1 && alone(k) && alone(k - 1) ? k - 1 : k;
        };
        std::map<int, Target> targets;
        // The numbers between the known ones: on the first segment whose values take them in.
        for (std::size_t k = 1; k <= items; ++k) {
            if (gap[k])
                continue;
            const double low = std::min(value[k], value[k - 1]);
            const double high = std::max(value[k], value[k - 1]);
            int n = static_cast<int>(std::ceil(low - 1e-9));
            if ((n & 1) != parity)
                ++n;
            for (; n <= high + 1e-9; n += 2) {
                const bool nearer_before = high - n < n - low && value[k - 1] > value[k];
                targets.emplace(n, Target{item_for(k, nearer_before), false});
            }
        }
        // Known numbers where their buildings are; a number given twice, at the first of them
        // that agrees with its neighbours.
        std::set<int> seen;
        for (int pass = 0; pass < 2; ++pass) {
            for (const Placed& p : placed) {
                if ((p.number & 1) != parity)
                    continue;
                const bool on_run = std::any_of(own.begin(), own.end(), [&](const auto& knot) {
                    return knot.second == p.number && knot.first == p.distance;
                });
                if (pass == 0 && !on_run)
                    continue;
                if (pass == 1 && on_run)
                    continue;
                if (!seen.insert(p.number).second) {
                    ++index.twice;
                    continue;
                }
                if (pass == 1)
                    ++index.out_of_order;
                targets[p.number] = Target{item_for(p.segment, p.t < 0.5), true};
            }
        }
        std::vector<RangeItem> parity_items(items);
        index.unplaced += RangesOfParity(targets, gap, parity, parity_items);
        if (parity == 0) {
            index.items = parity_items;
        } else {
            for (std::size_t k = 0; k < items; ++k) {
                index.items[k].odd_low = parity_items[k].odd_low;
                index.items[k].odd_high = parity_items[k].odd_high;
            }
        }
    }
    return index;
}

std::vector<RangeItem> NumberRoad(std::span<const mapdata::WorldPoint> road,
                                  const NumberingRule& rule) {
    OutRecord record;
    record.points.assign(road.begin(), road.end());
    return IndexStreet(record, {}, rule).items;
}

bool PlaceNumber(std::span<const mapdata::WorldPoint> road, std::span<const RangeItem> items,
                 int number, mapdata::WorldPoint& out) {
    const bool even = number % 2 == 0;
    for (std::size_t k = 1; k <= items.size() && k < road.size(); ++k) {
        const RangeItem& item = items[k - 1];
        const std::int64_t low = even ? item.even_low : item.odd_low;
        const std::int64_t high = even ? item.even_high : item.odd_high;
        if (number < low || number > high)
            continue;
        const int side = even ? 1 : -1;
        const mapdata::WorldPoint a = road[k - 1];
        const mapdata::WorldPoint b = road[k];
        const auto along = [&](std::int64_t from, std::int64_t to) {
            return high == low ? to : to - (to - from) * (number - low) / (high - low);
        };
        std::int64_t x = along(a.x, b.x);
        std::int64_t y = along(a.y, b.y);
        if (a.y != b.y)
            x += 3 * side;
        if (a.x != b.x)
            y += 3 * side;
        out = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        return true;
    }
    return false;
}

void EncodeStreet(std::string_view name, std::span<const RangeItem> items,
                  std::vector<std::byte>& out) {
    auto put16 = [&](std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        out.push_back(static_cast<std::byte>(u & 0xFF));
        out.push_back(static_cast<std::byte>(u >> 8));
    };
    for (char c : name)
        out.push_back(static_cast<std::byte>(c));
    out.push_back(std::byte{'|'});
    out.push_back(std::byte{'|'});
    for (const RangeItem& item : items) {
        put16(item.even_low);
        put16(item.even_high);
        put16(item.odd_low);
        put16(item.odd_high);
    }
    out.push_back(std::byte{'|'});
    out.push_back(std::byte{'|'});
}

}  // namespace tvx::gis::index
