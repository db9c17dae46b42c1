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
#include "tools/gis/importlayer.h"
#include "tools/gis/indexbuild.h"
#include "tools/gis/ogrsource.h"
#include "tools/gis/projection.h"
#include "tools/inputfile.h"
#include "tools/mapcommit.h"
#include "tools/mapdir.h"
#include "tools/recordin.h"
#include "tools/recordout.h"

namespace tvx {

namespace {

// Builds a map's address index from its road file, and turns round the roads whose known house
// numbers run the other way. RunIndex turns the arguments into an IndexPlan and BuildIndex carries
// it out: it picks one road record for each name, places the source's house numbers as distances
// along those roads, makes ranges for the streets and writes the result. Distances are measured
// from a road's last point throughout, so reversing a road means mirroring them as well. The order
// matters: MapCommit begins before the road file is read, and both new files are written before
// Commit.
const char* const kIndexHelp =
    R"(usage: tvx index CODE [options]

Builds the address index CODE.idx of the map CODE from its road file CODE0.fil:
one street record for each road name, with one range of even and one of odd
house numbers for every segment of the first road record of that name (other
records of the same name are not indexed: each such name is reported, so that
it can be joined into one record or renamed when importing). Numbers grow from
a road's last point towards its first point, and Terravex puts even numbers on
one side of the road and odd numbers on the other. A road whose known numbers
grow the other way is turned round in CODE0.fil (its points in reverse order,
nothing else changed), so that every known number is found where it is; the
road file and the index are replaced together.

Options:
  --dir DIR          where the map's files are (default: the working directory)
  --first N          the numbering rule: the number at a road's last point
                     (default 100)
  --per-block N      numbers for every block (default 100)
  --block LENGTH     a block's length in the map's unit (default 300)
  --numbers SOURCE   house numbers from a point source; an OpenStreetMap file
                     (.osm, .pbf) is read as it is: its points and areas with
                     addr:housenumber and addr:street (the ends of interpolation
                     ways are such points). A street with known numbers is
                     numbered through them, the others by the rule
  --layer NAME, --where EXPR, --sql STATEMENT, --dialect D, --oo KEY=VALUE
                     as for tvx import, for the --numbers source
  --number-attr A    the attribute holding the house number (default
                     addr:housenumber; its leading digits count)
  --street-attr A    the attribute holding the street's name (default
                     addr:street), matched with the road names after cutting
                     it to 19 bytes as tvx import cuts them
  --snap DISTANCE    how far in world units a number may lie from its street
                     (default 200)
)";

// block_units is in the map's own unit and turns into world units only in BuildIndex, once the
// scale is known; snap is in world units from the start. With numbers.path empty no source is
// read, and all streets are numbered by the rule.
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

// Place 0 holds the map code; after it come pairs of an option and its value. What is not given
// keeps the default in plan, and an option given twice keeps its last value, except --oo, whose
// values add up in a list.
bool ParseIndexArgs(Args args, IndexPlan& plan, std::string& error) {
    if (!TakeMapCode(args, plan.code, error))
        return false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view opt = args[i];
        // Tested before the option's name is looked at, so a misspelt last argument without a
        // value ends here too; hence the double wording.
        if (i + 1 >= args.size()) {
            error = std::string(opt) + " needs a value (or is unknown)";
            return false;
        }
        const std::string v(args[++i]);
        // The whole text has to be a number: from_chars stops at the first character it can't use,
        // so "12x" leaves end short of the text's end and is refused.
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
            // Zero passes the lower bound of number() but would make blocks without length, so it
            // is refused here. The negated test also refuses a NaN, which is not greater than 0.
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
    // Parsing stops at the first non-digit, so "12-14" gives 12. A text that starts with a letter
    // or a space gives nothing, and so does a number too large for int, which from_chars reports
    // as an error.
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
    // Tries every segment and keeps the nearest. from_end must hold one distance for each point of
    // road. A road of fewer than two points has no segment and yields an infinite gap.
    double best = INFINITY;
    double at = 0;
    for (std::size_t k = 1; k < road.size(); ++k) {
        const XY a{static_cast<double>(road[k - 1].x), static_cast<double>(road[k - 1].y)};
        const XY b{static_cast<double>(road[k].x), static_cast<double>(road[k].y)};
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        // t is the foot of the perpendicular from p as a share of the segment, held to 0..1 so
        // that it stays between the end points. Two equal points give a length of 0; t is then 0
        // instead of a division by zero.
        const double t =
            len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        const double gap = std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
        if (gap < best) {
            best = gap;
            // from_end falls along the road, so the step is negative: between 100 and 0 with t =
            // 0.25 the result is 75.
            at = from_end[k - 1] + (from_end[k] - from_end[k - 1]) * t;
        }
    }
    return {at, best};
}

// The sources of house numbers: an OpenStreetMap file read as it is gives its points and its
// areas (buildings carry most addresses); any other source, or a layer or statement asked for,
// is read as it is.
std::vector<SourceRequest> NumberSources(const SourceRequest& request) {
    if (!request.layer.empty() || !request.sql.empty() || !IsOpenStreetMapFile(request.path))
        return {request};
    SourceRequest points = request;
    points.layer = "points";
    SourceRequest areas = request;
    areas.layer = "multipolygons";
    return {points, areas};
}

// True when more known numbers agree with numbers growing from the road's first point to its
// last than the other way round.
bool GrowAlongTheRoad(std::span<const WorldPoint> road, std::span<const KnownNumber> numbers) {
    // The first entry is the distance from the last point to the first, that is the road's whole
    // length. Mirroring a distance in it gives the value the same house would have on the reversed
    // road: 30 of 100 becomes 70.
    const double length = DistancesFromEnd(road).front();
    std::vector<KnownNumber> turned(numbers.begin(), numbers.end());
    for (KnownNumber& n : turned)
        n.distance = length - n.distance;
    // Strictly greater: on a tie the road stays as it is, and the road file is not changed for
    // nothing.
    return AgreeingNumbers(turned) > AgreeingNumbers(numbers);
}

// Copies the road file at `path` to `to` with the points of the road records at the given
// places (counting records that are not deleted) in reverse order; every byte else stays, so
// every record keeps its offset and length.
bool WriteTurnedRoads(const std::string& path, std::span<const std::size_t> turned,
                      const std::string& to) {
    const mapdata::FileBytes file = mapdata::ReadWholeFile(path);
    if (file.error != mapdata::RecordError::None)
        return false;
    std::vector<std::byte> bytes = file.bytes;
    std::size_t at = 0;
    std::size_t place = 0;
    while (at < bytes.size()) {
        const auto rest = std::span<const std::byte>(bytes).subspan(at);
        const mapdata::RecordLayout layout =
            mapdata::SplitRecord(rest, mapdata::RecordType::MultiPoint);
        // Each record's length leads to the next one. At an incomplete record the walk ends, and
        // the bytes from there on are copied as they are.
        if (!layout.complete())
            break;
        // Deleted records are stepped over without raising place, because the places in turned are
        // indexes into the records BuildIndex read.
        if (rest.front() != mapdata::kDeletionMark) {
            if (std::find(turned.begin(), turned.end(), place) != turned.end()) {
                // Each point's tag stays where it is; its four coordinate bytes move.
                const std::size_t first =
                    static_cast<std::size_t>(layout.point_list.data() - bytes.data());
                const std::size_t count = layout.point_count();
                // i climbs while j falls, and the test uses j before it is lowered. With 4 points
                // it swaps 0 with 3 and 1 with 2; with 3 points it swaps 0 with 2 and leaves the
                // middle one.
                for (std::size_t i = 0, j = count; i + 1 < j--; ++i) {
                    std::swap_ranges(
                        bytes.begin() + static_cast<std::ptrdiff_t>(first + i * 5 + 1),
                        bytes.begin() + static_cast<std::ptrdiff_t>(first + i * 5 + 5),
                        bytes.begin() + static_cast<std::ptrdiff_t>(first + j * 5 + 1));
                }
            }
            ++place;
        }
        at += layout.length;
    }
    return platform::ReplaceFileContents(to, bytes);
}

// Returns 0 when the index is in place and 1 after writing a message to err. Nothing is printed to
// out until Commit has succeeded.
int BuildIndex(const IndexPlan& plan, std::ostream& out, std::ostream& err) {
    std::string error;
    auto fail = [&](const std::string& why) {
        err << "tvx index: " << why << "\n";
        return 1;
    };
    const std::string setup_path = JoinPath(plan.dir, mapdata::SetupFileName(plan.code));
    const std::string road_path = JoinPath(plan.dir, mapdata::RecordFileName(plan.code, 0));
    // A replacement that a killed run left half done is finished before the road file is read.
    auto commit = MapCommit::Begin(plan.dir, plan.code, error);
    if (!commit)
        return fail(error);
    if (!InputFile::Open(road_path, error))
        return fail(error);
    auto roads = ReadRecordFileWhole(road_path, mapdata::RecordType::MultiPoint, error);
    if (!roads)
        return fail(error);
    // A missing entry gives 1, and max() turns a zero or negative one into 1, so that a block
    // keeps a length above 0. A block of 300 units at scale 4 is 1200 world units long.
    const int scale = std::max(1, platform::GetPrivateProfileInt("setup", "scale", 1, setup_path));
    NumberingRule rule = plan.rule;
    rule.block = plan.block_units * scale;

    // The first road record of each name is the one indexed.
    std::map<std::string, std::size_t> streets;
    std::vector<std::string> order;
    std::map<std::string, std::size_t> repeats;  // road records of a name beyond the first
    std::size_t unusable = 0;
    for (std::size_t i = 0; i < roads->size(); ++i) {
        const OutRecord& r = (*roads)[i];
        // A road without a segment or without a name has nothing to index. Such records are
        // skipped but still use up a place, so i stays the record's place in the file.
        if (r.points.size() < 2 || r.name.empty()) {
            continue;
        }
        // A "|" in a name (a hand-made road file) could run into the separator after it.
        if (r.name.find('|') != std::string::npos) {
            ++unusable;
            continue;
        }
        // emplace doesn't replace an entry, so the first record keeps the name. order remembers
        // the sequence in the file, which the sorted map loses.
        if (streets.emplace(r.name, i).second) {
            order.push_back(r.name);
        } else {
            ++repeats[r.name];
        }
    }

    std::map<std::string, std::vector<KnownNumber>> known;
    std::size_t unplaced = 0;
    if (!plan.numbers.path.empty()) {
        auto projection = LoadProjection(setup_path, error);
        if (!projection)
            return fail(error);
        const std::string fields[] = {plan.number_attr, plan.street_attr};
        std::vector<SourceFeature> features;
        for (const SourceRequest& request : NumberSources(plan.numbers)) {
            auto data = ReadSource(request, fields, err, error);
            if (!data)
                return fail(error);
            for (auto& f : data->features)
                features.push_back(std::move(f));
        }
        for (const SourceFeature& f : features) {
            const auto number = HouseNumber(f.values[0]);
            // The source's name is cut the same way as the names in the road file; uncut, a long
            // street name would not match.
            const auto street = streets.find(NameFit(f.values[1], kNameBytes));
            const auto projected = f.anchor ? projection->first.Forward(*f.anchor) : std::nullopt;
            if (!number || street == streets.end() || !projected) {
                ++unplaced;
                continue;
            }
            const auto& road = (*roads)[street->second].points;
            // Distances are measured on the road as it lies in the file now; if it is reversed
            // below, they are mirrored to match.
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
    std::vector<std::size_t> turned;  // road records turned round, by their place in the file
    for (const std::string& name : order) {
        auto& road = (*roads)[streets[name]].points;
        std::vector<RangeItem> items;
        if (auto k = known.find(name); k != known.end()) {
            // The index holds numbers that grow towards a road's first point only: a road whose
            // numbers grow the other way is turned round.
            if (GrowAlongTheRoad(road, k->second)) {
                // The reversal in memory and the mirrored distances serve RangesFromNumbers;
                // turned makes WriteTurnedRoads do the same to the file. All three have to go
                // together, or the ranges would sit on the wrong segments.
                std::reverse(road.begin(), road.end());
                const double length = DistancesFromEnd(road).front();
                for (KnownNumber& n : k->second)
                    n.distance = length - n.distance;
                turned.push_back(streets[name]);
            }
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
    const std::string road_file = mapdata::RecordFileName(plan.code, 0);
    // With no road turned, the road file isn't part of the replacement at all. With some, its new
    // version goes to the path NewFile gives, and the current file is only read.
    if (!turned.empty() && !WriteTurnedRoads(road_path, turned, commit->NewFile(road_file))) {
        return fail("cannot write " + JoinPath(plan.dir, road_file));
    }
    if (!platform::ReplaceFileContents(commit->NewFile(file), bytes))
        return fail("cannot write " + JoinPath(plan.dir, file));
    if (!commit->Commit(error))
        return fail(error);
    out << file << ": " << order.size() << " streets, " << numbered
        << " of them through known house numbers, the others " << rule.per_block
        << " numbers a block of " << plan.block_units << " units from " << rule.first << "\n";
    if (!turned.empty()) {
        out << road_file << ": " << turned.size()
            << " roads turned round, their house numbers growing towards the first point\n";
    }
    for (const auto& [name, count] : repeats) {
        // repeats counts only the records after the first, so the total is one more: a count of 2
        // is reported as 3.
        out << "  \"" << name << "\" has " << count + 1
            << " road records; only the first is indexed (join or rename them)\n";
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

// Exit status 0 means done or help shown, 1 a failed build and 2 wrong arguments. A request for
// help is looked for before parsing, so help needs no valid map code.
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
