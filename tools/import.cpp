// tvx import: makes a map's road file, databases and map setup file from vector sources.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>

#include "mapdata/mapfiles.h"
#include "mapdata/record.h"
#include "tools/boundaries.h"
#include "tools/commands.h"
#include "tools/importplan.h"
#include "tools/projection.h"
#include "tools/recordout.h"
#include "tools/setupwriter.h"
#include "tools/simplify.h"

namespace tvx {

namespace {

// Coordinates stay below 0x7C00, so no high byte of a point can look like "|".
constexpr int kMaxCoordinate = 0x7BFF;
// Limits on the points of a whole layer, not of one line: PlaceLayer hands the matching one to
// ShapeLines for all lines together, and counts one-point records against the second.
constexpr std::size_t kMaxRoadPoints = kMaxMapPoints - 1;
constexpr std::size_t kMaxDatabasePoints = kMaxMapPoints;
constexpr std::size_t kNameBytes = 19;
constexpr std::size_t kLinkBytes = 5;

// One record to be, in projected coordinates until it is placed on the map.
struct Draft {
    std::string name;
    std::array<std::string, 3> texts;
    std::string link;
    // Clipping may cut one line into several pieces, and each piece takes this draft's name, so
    // one draft can end as several records.
    std::vector<Polyline> lines;
    // Empty in line layers, and emptied by ProjectDrafts when PROJ cannot place the point;
    // PlaceLayer then skips the draft without counting it as outside.
    std::optional<XY> point;
};

// What ReadLayer makes of one source, with counts for the report. features is taken before any
// filtering, so it can exceed the number of drafts; in a boundary layer unnamed counts shared
// lines, not polygons.
struct LayerDrafts {
    std::vector<Draft> drafts;
    std::size_t features = 0;
    std::size_t unnamed = 0;
    std::size_t bad_links = 0;
};

// A bounding box that starts inside out, at plus and minus infinity, so the first point added sets
// all four sides without a special case.
struct Extent {
    double min_x = std::numeric_limits<double>::infinity();
    double min_y = std::numeric_limits<double>::infinity();
    double max_x = -std::numeric_limits<double>::infinity();
    double max_y = -std::numeric_limits<double>::infinity();
    void Add(XY p) {
        min_x = std::min(min_x, p.x);
        min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
    }
    // One point makes the ends equal, which counts as not empty; PlaceRegion deals with the zero
    // width that follows.
    bool empty() const { return !(min_x <= max_x && min_y <= max_y); }
};

// Strips the carriage return as well, since getline leaves it at the end of lines from files with
// CRLF endings. A string of blanks alone gives an empty one.
std::string Trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// long,short pairs, one a line; a line without a comma is skipped.
std::optional<std::map<std::string, std::string>> LoadShortNames(const std::string& path,
                                                                 std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::map<std::string, std::string> names;
    std::string line;
    while (std::getline(in, line) && names.size() < 100000) {
        const auto comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        // Splits at the first comma, so a,b,c maps a to b,c; when a long name comes twice, the
        // later line wins.
        names[Trimmed(line.substr(0, comma))] = Trimmed(line.substr(comma + 1));
    }
    return names;
}

// An empty attribute name means a fixed text for the whole layer. Otherwise the position of the
// attribute in fields is taken as its position in feature.values, so fields must be the list
// ReadLayer passed to ReadSource.
std::string ValueOf(const FieldSource& f, const SourceFeature& feature,
                    const std::vector<std::string>& fields) {
    if (f.attribute.empty())
        return f.text;
    const auto at = std::find(fields.begin(), fields.end(), f.attribute) - fields.begin();
    return static_cast<std::size_t>(at) < feature.values.size()
               ? feature.values[static_cast<std::size_t>(at)]
               : "";
}

// A name that fits a record, its short form where the whole one does not.
std::string FitName(const std::string& name, const std::map<std::string, std::string>& shorts) {
    // The wide limit of 1000 measures the name before it is held to 19 bytes. The short form is
    // looked up by the name as it came, not by its fitted form, and goes through the same 19-byte
    // limit itself.
    if (FieldFit(name, 1000).size() > kNameBytes) {
        if (auto it = shorts.find(name); it != shorts.end())
            return FieldFit(it->second, kNameBytes);
    }
    return FieldFit(name, kNameBytes);
}

// The name of a boundary: the names of the polygons on either side, joined by "/", in
// alphabetical order; their short forms when the whole would not fit.
std::string BoundaryName(const std::vector<int>& owners, const std::vector<std::string>& names,
                         const std::map<std::string, std::string>& shorts) {
    std::vector<std::string> parts;
    for (int o : owners)
        parts.push_back(FieldFit(names[static_cast<std::size_t>(o)], 1000));
    // Sorting happens before any shortening, so the order follows the full names. An empty part
    // sorts first and, as s is still empty after it, adds no slash.
    std::sort(parts.begin(), parts.end());
    auto join = [&](bool use_short) {
        std::string s;
        for (const auto& p : parts) {
            if (!s.empty())
                s += "/";
            const auto it = shorts.find(p);
            s += (use_short && it != shorts.end()) ? it->second : p;
        }
        return s;
    };
    // With the names Cumbria and North Yorkshire the whole is 23 bytes, over the 19 allowed; if
    // the second is listed with the short form N Yorks, the result is Cumbria/N Yorks, 15 bytes.
    std::string whole = join(false);
    if (whole.size() > kNameBytes && !shorts.empty())
        whole = join(true);
    return FieldFit(whole, kNameBytes);
}

std::optional<LayerDrafts> ReadLayer(const LayerPlan& layer, std::ostream& err,
                                     std::string& error) {
    // The attributes to ask the source for, each once even if several parts of the record use it;
    // their order is the order ValueOf relies on.
    std::vector<std::string> fields;
    for (const FieldSource* f :
         {&layer.label, &layer.texts[0], &layer.texts[1], &layer.texts[2], &layer.link}) {
        if (!f->attribute.empty() &&
            std::find(fields.begin(), fields.end(), f->attribute) == fields.end()) {
            fields.push_back(f->attribute);
        }
    }
    std::map<std::string, std::string> shorts;
    if (!layer.short_names.empty()) {
        auto loaded = LoadShortNames(layer.short_names, error);
        if (!loaded)
            return std::nullopt;
        shorts = std::move(*loaded);
    }
    err << "reading " << layer.source.path
        << (layer.source.layer.empty() ? "" : " layer " + layer.source.layer) << "\n";
    auto data = ReadSource(layer.source, fields, err, error);
    if (!data)
        return std::nullopt;

    LayerDrafts out;
    out.features = data->features.size();
    if (layer.boundaries) {
        std::vector<std::vector<Polyline>> polygons;
        std::vector<std::string> names;
        for (auto& f : data->features) {
            if (f.rings.empty())
                continue;
            std::string name = ValueOf(layer.label, f, fields);
            // Tests whether the name would be empty once fitted, but keeps the full text, since
            // BoundaryName needs it to find the short form.
            if (FieldFit(name, kNameBytes).empty())
                name = layer.unnamed;
            // Names and polygons grow in step: a feature without rings is skipped in both, because
            // BoundaryName uses the owners of a shared line as indexes into names.
            names.push_back(name);
            polygons.push_back(std::move(f.rings));
        }
        for (auto& line : SharedBoundaries(polygons)) {
            Draft d;
            d.name = BoundaryName(line.owners, names, shorts);
            if (d.name.empty()) {
                ++out.unnamed;
                continue;
            }
            d.lines.push_back(std::move(line.points));
            out.drafts.push_back(std::move(d));
        }
        return out;
    }
    for (auto& f : data->features) {
        Draft d;
        d.name = FitName(ValueOf(layer.label, f, fields), shorts);
        if (d.name.empty())
            d.name = FieldFit(layer.unnamed, kNameBytes);
        if (d.name.empty()) {
            ++out.unnamed;
            continue;
        }
        if (layer.kind == LayerKind::SinglePoint) {
            for (int i = 0; i < 3; ++i) {
                d.texts[static_cast<std::size_t>(i)] =
                    FitName(ValueOf(layer.texts[i], f, fields), shorts);
            }
            // The link is fitted to five bytes before the check, and a bad one costs the record
            // its link, not its place on the map.
            d.link = FieldFit(ValueOf(layer.link, f, fields), kLinkBytes);
            if (!d.link.empty() && !mapdata::IsValidMapCode(d.link, kLinkBytes)) {
                ++out.bad_links;
                d.link.clear();
            }
            d.point = f.anchor;
            if (!d.point)
                continue;
        } else {
            d.lines = std::move(f.lines);
            // Polygon rings join the lines as outlines, so a layer of areas comes out as borders
            // under the feature's name.
            for (auto& ring : f.rings)
                d.lines.push_back(std::move(ring));
            if (d.lines.empty())
                continue;
        }
        out.drafts.push_back(std::move(d));
    }
    return out;
}

// Projects every coordinate of the drafts; points PROJ cannot place are left out.
void ProjectDrafts(std::vector<Draft>& drafts, const Projection& projection) {
    for (Draft& d : drafts) {
        if (d.point)
            d.point = projection.Forward(*d.point);
        for (Polyline& line : d.lines) {
            Polyline projected;
            projected.reserve(line.size());
            for (XY p : line) {
                if (auto q = projection.Forward(p))
                    projected.push_back(*q);
            }
            line = std::move(projected);
        }
    }
}

void AddToExtent(const std::vector<Draft>& drafts, Extent& extent) {
    for (const Draft& d : drafts) {
        if (d.point)
            extent.Add(*d.point);
        for (const Polyline& line : d.lines) {
            for (XY p : line)
                extent.Add(p);
        }
    }
}

// Walks the four edges of the lon/lat box in 64 steps, because a projection can bend a straight
// edge outwards, beyond its corners: at i = 32 the middle of each edge is tried. Points that
// cannot be projected are passed over, and the result is empty when none could be.
std::optional<Extent> BoxExtent(const Box& lonlat, const Projection& projection) {
    Extent e;
    constexpr int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const double lon = lonlat.left + (lonlat.right - lonlat.left) * t;
        const double lat = lonlat.bottom + (lonlat.top - lonlat.bottom) * t;
        for (XY p : {XY{lon, lonlat.top}, XY{lon, lonlat.bottom}, XY{lonlat.left, lat},
                     XY{lonlat.right, lat}}) {
            if (auto q = projection.Forward(p))
                e.Add(*q);
        }
    }
    if (e.empty())
        return std::nullopt;
    return e;
}

// fit.k is world units per projected unit and does the placing; exact_scale is the same factor per
// map unit, and scale is the whole number the setup file gets.
struct Placement {
    Fit fit;
    int width = 0;
    int height = 0;
    int scale = 1;
    double exact_scale = 1;
};

std::optional<Placement> PlaceRegion(const ImportPlan& plan, const Extent& region,
                                     double unit_metres, const Projection& projection,
                                     std::string& error) {
    // Keeps the divisions below from dividing by zero when the region is a single point or a line
    // straight along one axis.
    const double dx = std::max(region.max_x - region.min_x, 1e-9);
    const double dy = std::max(region.max_y - region.min_y, 1e-9);
    // World units per projected unit for one world unit per map unit.
    const double per_unit = projection.metres_per_unit() / unit_metres;
    Placement p;
    if (plan.scale) {
        p.scale = *plan.scale;
        p.exact_scale = *plan.scale;
        // With a projection in metres and kilometres as the unit, per_unit is 0.001; a scale of 50
        // gives k = 0.05, so a region 200000 m wide takes 10000 world units plus the margin on
        // both sides.
        p.fit.k = *plan.scale * per_unit;
        p.width = static_cast<int>(std::ceil(dx * p.fit.k)) + 2 * plan.margin;
        p.height = static_cast<int>(std::ceil(dy * p.fit.k)) + 2 * plan.margin;
    } else {
        p.width = plan.width;
        p.height = plan.height;
        const double inner_w = plan.width - 2.0 * plan.margin;
        const double inner_h = plan.height - 2.0 * plan.margin;
        if (inner_w <= 0 || inner_h <= 0) {
            error = "the margin leaves no room in the map";
            return std::nullopt;
        }
        // The tighter direction decides, so both fit. For 9800 by 9800 world units of room and a
        // region of 200000 by 100000 m, k is min(0.049, 0.098) = 0.049, which with kilometres as
        // the unit is a scale of 49.
        p.fit.k = std::min(inner_w / dx, inner_h / dy);
        p.exact_scale = p.fit.k / per_unit;
        // k keeps its exact value; the rounding touches just the scale for the setup. An exact
        // scale of 0.4 rounds to 0 and is refused.
        p.scale = static_cast<int>(std::lround(p.exact_scale));
        if (p.scale < 1) {
            std::ostringstream s;
            s << "the scale would be " << p.exact_scale << " world units per " << plan.unit
              << ", below 1: make the map larger or the unit longer";
            error = s.str();
            return std::nullopt;
        }
    }
    if (p.width > kMaxCoordinate || p.height > kMaxCoordinate) {
        error = "the map would be " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                " world units; at most " + std::to_string(kMaxCoordinate) +
                " fit the record files: choose a smaller scale";
        return std::nullopt;
    }
    // The region sits in the middle of the map.
    p.fit.east0 = region.min_x - (p.width - dx * p.fit.k) / (2 * p.fit.k);
    // As with east0, dividing by k turns half the spare world units into projected ones, here
    // measured up from the region's top edge. A map 10000 high holding 9800 units of region at k =
    // 0.049 starts 200 / 0.098, about 2041 m, above it, which is 100 world units.
    p.fit.north0 = region.max_y + (p.height - dy * p.fit.k) / (2 * p.fit.k);
    return p;
}

struct LayerResult {
    std::vector<OutRecord> records;
    std::size_t points = 0;
    std::size_t outside = 0;
    double tolerance = 0;
    std::size_t dropped = 0;
};

std::optional<LayerResult> PlaceLayer(const LayerPlan& layer, std::vector<Draft>& drafts,
                                      const Placement& placement, double tolerance,
                                      std::string& error) {
    const Box box{0, 0, static_cast<double>(placement.width),
                  static_cast<double>(placement.height)};
    LayerResult result;
    if (layer.kind == LayerKind::SinglePoint) {
        for (Draft& d : drafts) {
            if (!d.point)
                continue;
            const XY w = placement.fit.ToWorld(*d.point);
            if (!box.Contains(w)) {
                ++result.outside;
                continue;
            }
            // Points beyond the limit are counted instead of failing the import, so the first ones
            // inside the map, in source order, are kept.
            if (result.records.size() >= kMaxDatabasePoints) {
                ++result.dropped;
                continue;
            }
            result.records.push_back({d.name, d.texts, d.link, RoundLine(std::span(&w, 1))});
            ++result.points;
        }
        return result;
    }
    std::vector<NamedLine> lines;
    for (Draft& d : drafts) {
        bool inside = false;
        for (const Polyline& line : d.lines) {
            Polyline world;
            world.reserve(line.size());
            for (XY p : line)
                world.push_back(placement.fit.ToWorld(p));
            // Clipping comes before joining and simplifying, so parts outside the map use up none
            // of the layer's points.
            for (auto& piece : ClipLine(world, box)) {
                inside = true;
                lines.push_back({d.name, std::move(piece)});
            }
        }
        if (!inside)
            ++result.outside;
    }
    if (layer.join)
        lines = JoinLines(std::move(lines), 0.5);
    const std::size_t limit = layer.kind == LayerKind::Roads ? kMaxRoadPoints : kMaxDatabasePoints;
    Shaped shaped = ShapeLines(lines, limit, tolerance);
    if (!shaped.fits) {
        error = "the lines of " + layer.source.path + " do not fit " + std::to_string(limit) +
                " points even simplified";
        return std::nullopt;
    }
    result.points = shaped.points;
    result.tolerance = shaped.tolerance;
    result.dropped = shaped.dropped;
    for (auto& r : shaped.records)
        result.records.push_back({r.name, {}, "", std::move(r.points)});
    return result;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir == ".")
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Runs the import in stages: read and project the layers, find the region to show, fix the
// placement, place the layers, then write the record files and last the setup. A failed stage
// prints its reason through fail and returns false.
bool BuildMap(const ImportPlan& plan, std::ostream& out, std::ostream& err) {
    std::string error;
    auto fail = [&](const std::string& why) {
        err << "tvx import: " << why << "\n";
        return false;
    };
    auto projection = Projection::Create(plan.projection, error);
    if (!projection)
        return fail(error);
    // A length given in the plan wins over the unit's name, so a unit unknown to MetresPerUnitName
    // can still be used.
    const auto unit_metres = plan.unit_metres ? plan.unit_metres : MetresPerUnitName(plan.unit);
    if (!unit_metres)
        return fail("unknown unit " + plan.unit + ": give --unit-metres");

    std::vector<LayerDrafts> layers;
    for (const LayerPlan& layer : plan.layers) {
        auto drafts = ReadLayer(layer, err, error);
        if (!drafts)
            return fail(error);
        ProjectDrafts(drafts->drafts, *projection);
        layers.push_back(std::move(*drafts));
    }

    Extent region;
    if (plan.fit.kind == FitRegion::Kind::Box) {
        auto box = BoxExtent(plan.fit.lonlat, *projection);
        if (!box)
            return fail("the projection cannot place the --fit region");
        region = *box;
    } else {
        // With Kind::All each layer widens the region; otherwise just the road layers do, and
        // other layers may then reach past the map's edge, where PlaceLayer clips or skips them.
        for (std::size_t i = 0; i < plan.layers.size(); ++i) {
            if (plan.fit.kind == FitRegion::Kind::All || plan.layers[i].kind == LayerKind::Roads) {
                AddToExtent(layers[i].drafts, region);
            }
        }
    }
    if (region.empty())
        return fail("the sources hold nothing to place on the map");
    const auto placement = PlaceRegion(plan, region, *unit_metres, *projection, error);
    if (!placement)
        return fail(error);

    MapSetup setup;
    setup.name = plan.name;
    setup.unit = plan.unit;
    setup.scale = placement->scale;
    setup.width = placement->width;
    setup.height = placement->height;
    setup.zoom = plan.zoom;
    // Every layer is placed before any file is written, so a failure leaves the old map whole.
    std::vector<LayerResult> results;
    for (std::size_t i = 0; i < plan.layers.size(); ++i) {
        auto placed =
            PlaceLayer(plan.layers[i], layers[i].drafts, *placement, plan.tolerance, error);
        if (!placed)
            return fail(error);
        results.push_back(std::move(*placed));
    }
    for (std::size_t i = 0; i < plan.layers.size(); ++i) {
        const LayerPlan& layer = plan.layers[i];
        const LayerResult* placed = &results[i];
        const auto type = layer.kind == LayerKind::SinglePoint ? mapdata::RecordType::SinglePoint
                                                               : mapdata::RecordType::MultiPoint;
        const std::string file = mapdata::RecordFileName(plan.code, layer.db);
        if (!WriteRecordFile(JoinPath(plan.dir, file), type, placed->records, error)) {
            return fail(error);
        }
        out << file << ": " << placed->records.size() << " records, " << placed->points
            << " points from " << layers[i].features << " features";
        if (type == mapdata::RecordType::MultiPoint) {
            if (placed->tolerance > 0) {
                out << ", simplified with a tolerance of " << placed->tolerance << " world units";
            } else {
                out << ", not simplified";
            }
        }
        out << "\n";
        if (placed->outside > 0)
            out << "  " << placed->outside << " features outside the map\n";
        if (layers[i].unnamed > 0)
            out << "  " << layers[i].unnamed << " features without a name\n";
        if (layers[i].bad_links > 0) {
            out << "  " << layers[i].bad_links << " linked map codes that are no map code\n";
        }
        if (placed->dropped > 0) {
            out << "  " << placed->dropped
                << (type == mapdata::RecordType::SinglePoint ? " points beyond the limit of 18300"
                                                             : " lines shorter than a world unit")
                << " left out\n";
        }
        SetupDatabase db;
        db.db = layer.db;
        db.name = layer.title.empty() ? "Database " + std::to_string(layer.db) : layer.title;
        db.type = type == mapdata::RecordType::SinglePoint ? 0 : 1;
        db.symbol = layer.symbol;
        db.red = layer.red;
        db.green = layer.green;
        db.blue = layer.blue;
        setup.databases.push_back(db);
    }
    // The report above keeps the order of the plan; the setup lists the databases by number.
    std::sort(setup.databases.begin(), setup.databases.end(),
              [](const SetupDatabase& a, const SetupDatabase& b) { return a.db < b.db; });
    const std::string setup_file = mapdata::SetupFileName(plan.code);
    const std::string setup_path = JoinPath(plan.dir, setup_file);
    // The setup is written key by key beside the old file and then renamed over it.
    const std::string setup_temp = setup_path + ".tvx~";
    std::error_code ec;
    // The order matters: the projection is added to the temporary file that WriteMapSetup has just
    // written, and the rename runs once both succeeded. The comma hands the rename's error code to
    // the condition, so a failure in any of the three ends in the same clean-up.
    if (!WriteMapSetup(setup_temp, setup) ||
        !StoreProjection(setup_temp, *projection, placement->fit) ||
        (std::filesystem::rename(setup_temp, setup_path, ec), ec)) {
        std::filesystem::remove(setup_temp, ec);
        return fail("cannot write " + setup_path);
    }
    out << setup_file << ": " << setup.name << ", " << setup.width << " x " << setup.height
        << " world units, scale " << setup.scale << " (world units per unit, the unit "
        << setup.unit << ")";
    // Placing used the exact scale, so a rounded one is shown with its origin: 48.7 is stored as
    // 49.
    if (std::abs(placement->exact_scale - setup.scale) > 1e-9) {
        out << " (rounded from " << placement->exact_scale << ")";
    }
    out << "\n";
    return true;
}

}  // namespace

}  // namespace tvx

int RunImport(Args args, std::ostream& out, std::ostream& err) {
    // Looks for the help option in any position before parsing, so it works beside arguments that
    // would be refused.
    for (std::string_view a : args) {
        if (a == "--help" || a == "-h") {
            out << tvx::kImportHelp;
            return 0;
        }
    }
    tvx::ImportPlan plan;
    std::string error;
    if (!tvx::ParseImportArgs(args, plan, error)) {
        err << "tvx import: " << error << " (see tvx import --help)\n";
        return 2;
    }
    // Bad arguments gave 2 above; a failure while building gives 1.
    return tvx::BuildMap(plan, out, err) ? 0 : 1;
}
