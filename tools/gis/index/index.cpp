// tvx index: builds a map's address index from house numbers of a source or a numbering rule.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "mapdata/mapfiles.h"
#include "mapdata/types.h"
#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "tools/commands.h"
#include "tools/common/inputfile.h"
#include "tools/common/mapcommit.h"
#include "tools/common/mapdir.h"
#include "tools/common/recordin.h"
#include "tools/common/recordout.h"
#include "tools/gis/common/ogrsource.h"
#include "tools/gis/common/projection.h"
#include "tools/gis/index/indexbuild.h"

namespace tvx::gis::index {

namespace {

// Builds the address index of a map by handing each street's first road record, the houses known
// on it and the numbering rule to IndexStreet, then writing the ranges it returns. Houses are kept
// as world positions, grouped by road name. Where IndexStreet returns a road laid anew,
// WriteRelaidRoads patches its points into a copy of the road file, finding records by their place
// among the undeleted ones, so places in memory and in the file must agree. MapCommit begins ahead
// of reading the roads, and Commit comes after both new files are written; counts gathered on the
// way feed the closing report.
const char* const kIndexHelp =
    R"(usage: tvx index CODE [options]

Builds the address index CODE.idx of the map CODE from its road file CODE0.fil:
one street record for each road name, with one range of even and one of odd
house numbers for every segment of the first road record of that name (other
records of the same name are not indexed: each such name is reported; tvx
import writes one record for each road name). The segments are those Terravex
reads of the record (its first 199 points); the step between two pieces of a
road (a move) holds no number. Numbers grow from a road's last point towards
its first point, and Terravex puts even numbers on one side of the road and odd
numbers on the other. Every known house number is found on the drawn segment
nearest its building, even where it is out of order with its neighbours; the
numbers between follow the known ones. A road whose known numbers grow the
other way is laid anew in CODE0.fil: each piece turned round where its numbers
grow towards its last point, the pieces in the order of their numbers (the same
points, nothing else changed); the road file and the index are replaced
together.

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

// ParseIndexArgs fills it, and BuildIndex reads it without changing it: the rule's block length is
// set in a copy, from block_units and the map's scale. The two attribute names double as the
// fields asked of the source, number first, street second.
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

// Walks over option and value in pairs after the map code. The value is taken as it stands: in
// "--dir --first 5" the directory is "--first", and "5" is then an option without a value.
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
        // Parses all of v into out and refuses leftovers or a value below lo. --block and --snap
        // write straight into plan, even a value that is then refused, so plan must not be used
        // after a false return; RunIndex stops there.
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
            // number() lets 0 through, but the block length is what the rule counts numbers by, so
            // it has to be above 0.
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
    // from_chars skips no spaces and takes a leading minus, so " 12" gives nothing, while "-5" is
    // parsed and then refused by the test for n < 0. Zero is a valid house number.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end == text.data() || n < 0 || n > kMaxHouseNumber) {
        return std::nullopt;
    }
    return n;
}

// The sources of house numbers: an OpenStreetMap file read as it is gives its points and its
// areas (buildings carry most addresses); any other source, or a layer or statement asked for,
// is read as it is.
std::vector<SourceRequest> NumberSources(const SourceRequest& request) {
    if (!request.layer.empty() || !request.sql.empty() || !IsOpenStreetMapFile(request.path))
        return {request};
    // Both requests keep the filter, dialect and open options of the original; only the layer
    // differs.
    SourceRequest points = request;
    points.layer = "points";
    SourceRequest areas = request;
    areas.layer = "multipolygons";
    return {points, areas};
}

// Copies the road file at `path` to `to` with the road records at the given places (counting
// records that are not deleted) laid anew: the same points in another order, their moves
// where the new order has them. Every byte else stays, so every record keeps its offset and
// length.
bool WriteRelaidRoads(const std::string& path, const std::map<std::size_t, OutRecord>& relaid,
                      const std::string& to) {
    // The file is read again as raw bytes, since patching only the point lists leaves names,
    // deleted records and a cut-off tail as they were.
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
        if (!layout.complete())
            break;
        if (rest.front() != mapdata::kDeletionMark) {
            const auto it = relaid.find(place);
            // The point list is overwritten in place, so the number of points must be the same; a
            // record where it differs is left unchanged.
            if (it != relaid.end() && it->second.points.size() == layout.point_count()) {
                const std::size_t first =
                    static_cast<std::size_t>(layout.point_list.data() - bytes.data());
                const OutRecord& road = it->second;
                for (std::size_t i = 0; i < road.points.size(); ++i) {
                    // A move starts a new piece: no line leads to it from the point before. The
                    // first point has nothing before it and is tagged so in any case.
                    // binary_search needs road.moves in rising order.
                    const bool move =
                        i == 0 || std::binary_search(road.moves.begin(), road.moves.end(), i);
                    std::byte* point = bytes.data() + first + i * mapdata::kPointBytes;
                    point[0] = move ? mapdata::kMoveTag : mapdata::kLineTag;
                    // The cast keeps the low 16 bits, written low byte first: 300 is 0x012C and
                    // becomes 2C 01, and a negative coordinate is stored in two's complement, -2
                    // as FE FF.
                    const auto x = static_cast<std::uint16_t>(road.points[i].x);
                    const auto y = static_cast<std::uint16_t>(road.points[i].y);
                    point[1] = static_cast<std::byte>(x & 0xFF);
                    point[2] = static_cast<std::byte>(x >> 8);
                    point[3] = static_cast<std::byte>(y & 0xFF);
                    point[4] = static_cast<std::byte>(y >> 8);
                }
            }
            // Raised for each undeleted record, changed or not, to stay in step with the indexes
            // of roads, which are the keys of relaid.
            ++place;
        }
        at += layout.length;
    }
    return platform::ReplaceFileContents(to, bytes);
}

// Runs in four stages: pick the roads, place the houses, number the streets, write the files. A
// failure prints its reason to err, returns 1 and leaves out untouched, since the report is
// written after Commit.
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
    // The scale comes from the map's setup file, 1 if there is none, and is not taken below 1;
    // with scale 2 a block of 300 units is 600 world units.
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
        // Skipped records still count in i, so the index stored in streets can serve as the
        // record's place when WriteRelaidRoads looks for it.
        if (r.points.size() < 2 || r.name.empty()) {
            continue;
        }
        // A "|" in a name (a hand-made road file) could run into the separator after it.
        if (r.name.find('|') != std::string::npos) {
            ++unusable;
            continue;
        }
        // With the records Main, Oak, Main, order holds Main and Oak, streets points Main at
        // record 0, and repeats holds Main with 1.
        if (streets.emplace(r.name, i).second) {
            order.push_back(r.name);
        } else {
            ++repeats[r.name];
        }
    }

    std::map<std::string, std::vector<KnownHouse>> known;
    // House numbers of the source that find no street: why, counted.
    std::size_t no_street_name = 0, street_not_on_map = 0, too_far = 0, not_a_number = 0;
    std::size_t numbered = 0;
    if (!plan.numbers.path.empty()) {
        auto projection = LoadProjection(setup_path, error);
        if (!projection)
            return fail(error);
        const std::string fields[] = {plan.number_attr, plan.street_attr};
        std::vector<SourceFeature> features;
        bool found[2] = {false, false};
        std::string offered;
        for (const SourceRequest& request : NumberSources(plan.numbers)) {
            auto data = ReadSource(request, fields, err, error);
            if (!data)
                return fail(error);
            // A field counts as found when one source has it, so of the two layers of an
            // OpenStreetMap file one is enough. The check therefore waits until the loop has read
            // them all.
            for (std::size_t n = 0; n < 2; ++n)
                found[n] = found[n] || data->field_found[n];
            offered = data->offered;
            for (auto& f : data->features)
                features.push_back(std::move(f));
        }
        for (std::size_t n = 0; n < 2; ++n) {
            // An empty result isn't an error, so a missing field is reported only when features
            // came back. Without this test a mistyped attribute name would show up merely as
            // houses left out.
            if (!features.empty() && !found[n]) {
                return fail(plan.numbers.path + " has no field " + fields[n] + " (--" +
                            (n == 0 ? "number" : "street") + "-attr): " + offered);
            }
        }
        for (const SourceFeature& f : features) {
            // Only what carries a house number counts; other buildings and points are no
            // house numbers at all.
            if (FieldFit(f.values[0], mapdata::kNameCapacity).empty())
                continue;
            // From here on each feature ends up in exactly one of not_a_number, no_street_name,
            // street_not_on_map, too_far or known.
            ++numbered;
            const auto number = HouseNumber(f.values[0]);
            if (!number) {
                ++not_a_number;
                continue;
            }
            const std::string street_name = NameFit(f.values[1], mapdata::kNameCapacity);
            const auto street = streets.find(street_name);
            const auto projected = f.anchor ? projection->first.Forward(*f.anchor) : std::nullopt;
            // Tested before the lookup's result, because an empty name is never in streets and
            // would otherwise be counted as a street the map lacks.
            if (street_name.empty()) {
                ++no_street_name;
                continue;
            }
            if (street == streets.end() || !projected) {
                ++street_not_on_map;
                continue;
            }
            const XY at = projection->second.ToWorld(*projected);
            const auto near =
                NearestOnRoad((*roads)[street->second], at, mapdata::kMaxRecordPoints);
            // A road that gives no nearest point counts as too far. A house exactly plan.snap away
            // is still accepted.
            if (!near || near->distance > plan.snap) {
                ++too_far;
                continue;
            }
            // The position is kept, not a distance along the road, since a distance would no
            // longer hold once the road is laid anew.
            known[street->first].push_back({*number, at});
        }
    }

    std::vector<std::byte> bytes;
    std::size_t through_numbers = 0, out_of_order = 0, twice = 0, unplaced = 0;
    std::map<std::size_t, OutRecord> relaid;  // by their place in the file
    for (const std::string& name : order) {
        const std::size_t place = streets[name];
        const auto k = known.find(name);
        // A street without houses passes an empty span, which leaves its numbering to the rule.
        // Otherwise the span points into known, which must not change while the span is in use.
        const std::span<const KnownHouse> houses = k == known.end()
                                                       ? std::span<const KnownHouse>()
                                                       : std::span<const KnownHouse>(k->second);
        const StreetIndex street = IndexStreet((*roads)[place], houses, rule);
        if (!houses.empty())
            ++through_numbers;
        out_of_order += street.out_of_order;
        twice += street.twice;
        unplaced += street.unplaced;
        // The names in order are distinct and each has its own record, so two streets never
        // compete for one place.
        if (street.relaid)
            relaid.emplace(place, street.road);
        EncodeStreet(name, street.items, bytes);
    }
    const std::string file = mapdata::IndexFileName(plan.code);
    const std::string road_file = mapdata::RecordFileName(plan.code, 0);
    // Laying a road anew changes which segment its ranges belong to, so its new points have to go
    // out in the same commit as the index. With none relaid the road file is left out of it.
    if (!relaid.empty() && !WriteRelaidRoads(road_path, relaid, commit->NewFile(road_file))) {
        return fail("cannot write " + JoinPath(plan.dir, road_file));
    }
    if (!platform::ReplaceFileContents(commit->NewFile(file), bytes))
        return fail("cannot write " + JoinPath(plan.dir, file));
    if (!commit->Commit(error))
        return fail(error);
    out << file << ": " << order.size() << " streets, " << through_numbers
        << " of them through known house numbers, the others " << rule.per_block
        << " numbers a block of " << plan.block_units << " units from " << rule.first << "\n";
    if (!relaid.empty()) {
        out << road_file << ": " << relaid.size()
            << " roads turned round, their house numbers growing towards the first point"
            << " (of each piece, the pieces highest numbers first)\n";
    }
    for (const auto& [name, count] : repeats) {
        out << "  \"" << name << "\" has " << count + 1
            << " road records; only the first is indexed (join or rename them)\n";
    }
    if (unusable > 0) {
        out << "  " << unusable << " road names with \"|\" are not indexed\n";
    }
    // Features without a usable number stay out of this sum and have their own line. With 2
    // nameless and 3 too far out of 40, the line starts "5 of 40" and then gives the reasons as "2
    // without a street name (addr:street), 3 farther than 200 world units from their street".
    if (const std::size_t none = no_street_name + street_not_on_map + too_far; none > 0) {
        out << "  " << none << " of " << numbered << " house numbers without a street nearby:";
        // The separator starts as a blank and turns into a comma after the first reason printed,
        // whichever that is.
        const char* sep = " ";
        if (no_street_name > 0) {
            out << sep << no_street_name << " without a street name (" << plan.street_attr << ")";
            sep = ", ";
        }
        if (street_not_on_map > 0) {
            out << sep << street_not_on_map << " on streets the map has no road of";
            sep = ", ";
        }
        if (too_far > 0)
            out << sep << too_far << " farther than " << plan.snap
                << " world units from their street";
        out << "\n";
    }
    if (not_a_number > 0)
        out << "  " << not_a_number << " house numbers without digits, left out\n";
    if (twice > 0) {
        out << "  " << twice
            << " house numbers given again on their street (\"12a\" and \"12b\" are both 12): "
               "found at the first\n";
    }
    if (out_of_order > 0) {
        out << "  " << out_of_order
            << " house numbers out of order along their street, found at their buildings all the "
               "same\n";
    }
    if (unplaced > 0)
        out << "  " << unplaced << " house numbers could not be placed at their buildings\n";
    return 0;
}

}  // namespace

}  // namespace tvx::gis::index

namespace tvx {

// Gives 2 for wrong arguments, so that a caller can tell them from a build that failed, which
// gives 1. Help counts as success and goes to out, while errors go to err.
int RunIndex(Args args, std::ostream& out, std::ostream& err) {
    if (AsksForHelp(args)) {
        out << gis::index::kIndexHelp;
        return 0;
    }
    gis::index::IndexPlan plan;
    std::string error;
    if (!gis::index::ParseIndexArgs(args, plan, error)) {
        err << "tvx index: " << error << " (see tvx index --help)\n";
        return 2;
    }
    return gis::index::BuildIndex(plan, out, err);
}

}  // namespace tvx
