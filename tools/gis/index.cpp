// tvx index: builds a map's address index from house numbers of a source or a numbering rule.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "mapdata/mapfiles.h"
#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "tools/commands.h"
#include "tools/gis/indexbuild.h"
#include "tools/gis/ogrsource.h"
#include "tools/gis/projection.h"
#include "tools/inputfile.h"
#include "tools/mapdir.h"
#include "tools/recordin.h"

namespace tvx {

namespace {

const char* const kIndexHelp =
    R"(usage: tvx index CODE [options]

Builds the address index CODE.idx of the map CODE from its road file CODE0.fil:
one street record for each road name, with one range of even and one of odd
house numbers for every segment of the first road record of that name (other
records of the same name are not indexed; join a street into one record when
importing). Numbers grow from a road's last point towards its first point, and
Terravex puts even numbers on one side of the road and odd numbers on the other.

Options:
  --dir DIR          where the map's files are (default: the working directory)
  --first N          the numbering rule: the number at a road's last point
                     (default 100)
  --per-block N      numbers for every block (default 100)
  --block LENGTH     a block's length in the map's unit (default 300)
  --numbers SOURCE   house numbers from a point source (for OpenStreetMap: the
                     points of addr:housenumber and addr:street, which are also
                     the ends of its interpolation ways); a street with known
                     numbers is numbered through them, the others by the rule
  --layer NAME, --where EXPR, --sql STATEMENT, --dialect D, --oo KEY=VALUE
                     as for tvx import, for the --numbers source
  --number-attr A    the attribute holding the house number (default
                     addr:housenumber; its leading digits count)
  --street-attr A    the attribute holding the street's name (default
                     addr:street), matched exactly with the road names
  --snap DISTANCE    how far in world units a number may lie from its street
                     (default 200)
)";

struct IndexPlan {
    std::string code;
    std::string dir = ".";
    NumberingRule rule;
    double block_units = 300;
    SourceRequest numbers;
    std::string number_attr = "addr:housenumber";
    std::string street_attr = "addr:street";
    double snap = 200;
};

bool ParseIndexArgs(Args args, IndexPlan& plan, std::string& error) {
    if (!TakeMapCode(args, plan.code, error))
        return false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view opt = args[i];
        if (i + 1 >= args.size()) {
            error = std::string(opt) + " needs a value (or is unknown)";
            return false;
        }
        const std::string v(args[++i]);
        auto number = [&](double& out, double lo) {
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            if (ec != std::errc() || end != v.data() + v.size() || out < lo) {
                error = std::string(opt) + " takes a number of at least " +
                        std::to_string(static_cast<int>(lo)) + ": " + v;
                return false;
            }
            return true;
        };
        double n = 0;
        if (opt == "--dir") {
            plan.dir = v;
        } else if (opt == "--first") {
            if (!number(n, 0) || n > kMaxHouseNumber)
                return false;
            plan.rule.first = static_cast<int>(n);
        } else if (opt == "--per-block") {
            if (!number(n, 1) || n > kMaxHouseNumber)
                return false;
            plan.rule.per_block = static_cast<int>(n);
        } else if (opt == "--block") {
            if (!number(plan.block_units, 0) || !(plan.block_units > 0))
                return false;
        } else if (opt == "--snap") {
            if (!number(plan.snap, 0))
                return false;
        } else if (opt == "--numbers") {
            plan.numbers.path = v;
        } else if (opt == "--layer") {
            plan.numbers.layer = v;
        } else if (opt == "--where") {
            plan.numbers.where = v;
        } else if (opt == "--sql") {
            plan.numbers.sql = v;
        } else if (opt == "--dialect") {
            plan.numbers.dialect = v;
        } else if (opt == "--oo") {
            plan.numbers.open_options.push_back(v);
        } else if (opt == "--number-attr") {
            plan.number_attr = v;
        } else if (opt == "--street-attr") {
            plan.street_attr = v;
        } else {
            error = "unknown option " + std::string(opt);
            return false;
        }
    }
    return true;
}

// The leading digits of a house number ("1612A" is 1612); empty when there are none.
std::optional<int> HouseNumber(const std::string& text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end == text.data() || n < 0 || n > kMaxHouseNumber) {
        return std::nullopt;
    }
    return n;
}

// The distance from the road's last point of the point on the road nearest to `p`, and how far
// `p` lies from it.
std::pair<double, double> Locate(std::span<const WorldPoint> road,
                                 const std::vector<double>& from_end, XY p) {
    double best = INFINITY;
    double at = 0;
    for (std::size_t k = 1; k < road.size(); ++k) {
        const XY a{static_cast<double>(road[k - 1].x), static_cast<double>(road[k - 1].y)};
        const XY b{static_cast<double>(road[k].x), static_cast<double>(road[k].y)};
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        const double gap = std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
        if (gap < best) {
            best = gap;
            at = from_end[k - 1] + (from_end[k] - from_end[k - 1]) * t;
        }
    }
    return {at, best};
}

int BuildIndex(const IndexPlan& plan, std::ostream& out, std::ostream& err) {
    std::string error;
    auto fail = [&](const std::string& why) {
        err << "tvx index: " << why << "\n";
        return 1;
    };
    const std::string setup_path = JoinPath(plan.dir, mapdata::SetupFileName(plan.code));
    const std::string road_path = JoinPath(plan.dir, mapdata::RecordFileName(plan.code, 0));
    if (!InputFile::Open(road_path, error))
        return fail(error);
    auto roads = ReadRecordFileWhole(road_path, mapdata::RecordType::MultiPoint, error);
    if (!roads)
        return fail(error);
    const int scale = std::max(1, platform::GetPrivateProfileInt("setup", "scale", 1, setup_path));
    NumberingRule rule = plan.rule;
    rule.block = plan.block_units * scale;

    // The first road record of each name is the one indexed.
    std::map<std::string, std::size_t> streets;
    std::vector<std::string> order;
    std::size_t repeats = 0;
    std::size_t unusable = 0;
    for (std::size_t i = 0; i < roads->size(); ++i) {
        const OutRecord& r = (*roads)[i];
        if (r.points.size() < 2 || r.name.empty()) {
            continue;
        }
        // A "|" in a name (a hand-made road file) could run into the separator after it.
        if (r.name.find('|') != std::string::npos) {
            ++unusable;
            continue;
        }
        if (streets.emplace(r.name, i).second) {
            order.push_back(r.name);
        } else {
            ++repeats;
        }
    }

    std::map<std::string, std::vector<KnownNumber>> known;
    std::size_t unplaced = 0;
    if (!plan.numbers.path.empty()) {
        auto projection = LoadProjection(setup_path, error);
        if (!projection)
            return fail(error);
        const std::string fields[] = {plan.number_attr, plan.street_attr};
        SourceRequest numbers = plan.numbers;
        numbers.osm_layer = "points";
        auto data = ReadSource(numbers, fields, err, error);
        if (!data)
            return fail(error);
        for (const SourceFeature& f : data->features) {
            const auto number = HouseNumber(f.values[0]);
            const auto street = streets.find(f.values[1]);
            const auto projected = f.anchor ? projection->first.Forward(*f.anchor) : std::nullopt;
            if (!number || street == streets.end() || !projected) {
                ++unplaced;
                continue;
            }
            const auto& road = (*roads)[street->second].points;
            const auto [distance, gap] =
                Locate(road, DistancesFromEnd(road), projection->second.ToWorld(*projected));
            if (gap > plan.snap) {
                ++unplaced;
                continue;
            }
            known[street->first].push_back({*number, distance});
        }
    }

    std::vector<std::byte> bytes;
    std::size_t numbered = 0;
    std::size_t ignored = 0;
    for (const std::string& name : order) {
        const auto& road = (*roads)[streets[name]].points;
        std::vector<RangeItem> items;
        if (auto k = known.find(name); k != known.end()) {
            std::size_t against = 0;
            items = RangesFromNumbers(road, k->second, rule, against);
            ignored += against;
            ++numbered;
        } else {
            items = NumberRoad(road, rule);
        }
        EncodeStreet(name, items, bytes);
    }
    const std::string file = mapdata::IndexFileName(plan.code);
    if (!platform::ReplaceFileContents(JoinPath(plan.dir, file), bytes)) {
        return fail("cannot write " + JoinPath(plan.dir, file));
    }
    out << file << ": " << order.size() << " streets, " << numbered
        << " of them through known house numbers, the others " << rule.per_block
        << " numbers a block of " << plan.block_units << " units from " << rule.first << "\n";
    if (repeats > 0) {
        out << "  " << repeats << " road records repeat an earlier name and are not indexed\n";
    }
    if (unusable > 0) {
        out << "  " << unusable << " road names with \"|\" are not indexed\n";
    }
    if (unplaced > 0)
        out << "  " << unplaced << " house numbers without a street nearby\n";
    if (ignored > 0)
        out << "  " << ignored << " house numbers against the road's direction\n";
    return 0;
}

}  // namespace

}  // namespace tvx

int RunIndex(Args args, std::ostream& out, std::ostream& err) {
    if (tvx::AsksForHelp(args)) {
        out << tvx::kIndexHelp;
        return 0;
    }
    tvx::IndexPlan plan;
    std::string error;
    if (!tvx::ParseIndexArgs(args, plan, error)) {
        err << "tvx index: " << error << " (see tvx index --help)\n";
        return 2;
    }
    return tvx::BuildIndex(plan, out, err);
}
