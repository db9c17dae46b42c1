// tvx import: makes a map's road file, databases and map setup file from vector sources.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>

#include "mapdata/catalogue.h"
#include "mapdata/mapfiles.h"
#include "mapdata/record.h"
#include "platform/base/file.h"
#include "tools/commands.h"
#include "tools/common/mapcommit.h"
#include "tools/common/mapdir.h"
#include "tools/common/recordout.h"
#include "tools/gis/common/projection.h"
#include "tools/gis/import/clickreach.h"
#include "tools/gis/import/folderfiles.h"
#include "tools/gis/import/importlayer.h"
#include "tools/gis/import/importplan.h"
#include "tools/gis/import/mapfit.h"
#include "tools/gis/import/roadshape.h"
#include "tools/gis/import/setupwriter.h"
#include "tools/gis/import/simplify.h"

namespace tvx::gis::import {

namespace {

// The road file may hold one point fewer than a database. Here the figure serves only for
// PlaceLayer's message: ShapeRoads is handed no limit, while ShapeLines gets kMaxDatabasePoints.
constexpr std::size_t kMaxRoadPoints = mapdata::kMaxMapPoints - 1;
constexpr std::size_t kMaxDatabasePoints = mapdata::kMaxMapPoints;

// What PlaceLayer makes of one layer: the records to write and the figures BuildMap reports.
// Figures that a kind of layer does not set stay 0; `spacing` and `widened` are set for database
// lines only, `roads` for the road file only.
struct LayerResult {
    std::vector<OutRecord> records;
    std::size_t points = 0;
    std::size_t outside = 0;  // source features of which nothing lies on the map
    double tolerance = 0;
    double spacing = 0;
    double widest_step = 0;
    std::size_t widened = 0;
    std::size_t dropped = 0;
    std::optional<ShapedRoads> roads;  // the road file's shaping
};

// Counts the source features of which no draft has anything on the map.
class OutsideCount {
public:
    // A feature can lie behind several drafts and a draft can have several sources, so the answer
    // is kept per feature: operator[] starts it as false, and one draft on the map turns it true
    // for good. With a line of features 3 and 5 off the map and another line of 3 on it, only 5
    // counts as outside.
    void Saw(const Draft& d, bool inside) {
        for (std::size_t f : d.sources) {
            bool& any = inside_[f];
            any = any || inside;
        }
    }
    std::size_t count() const {
        return static_cast<std::size_t>(std::count_if(
            inside_.begin(), inside_.end(), [](const auto& entry) { return !entry.second; }));
    }

private:
    std::map<std::size_t, bool> inside_;
};

// The catalogue entry of the new map, under `name`: added unless guide.ini has it already.
bool AddToCatalogue(const ImportPlan& plan, const std::string& name, std::ostream& out,
                    std::string& error) {
    const std::string path = JoinPath(plan.dir, std::string(mapdata::catalogue::kCatalogueFile));
    if (!platform::FileExists(path)) {
        if (!platform::ReplaceFileContents(path, name + ":" + plan.code)) {
            error = "cannot write " + path;
            return false;
        }
        out << mapdata::catalogue::kCatalogueFile << ": made with " << name << ":" << plan.code
            << "\n";
        return true;
    }
    // A catalogue that cannot be read counts as one without the entry: AppendEntry is still tried,
    // and its result decides. Name and code must both match, so the same code under another name
    // is added as a further entry.
    const auto entries = mapdata::catalogue::ReadCatalogue(path);
    if (entries && std::find(entries->begin(), entries->end(),
                             mapdata::catalogue::Entry{name, plan.code}) != entries->end()) {
        out << mapdata::catalogue::kCatalogueFile << ": has " << name << ":" << plan.code
            << " already\n";
        return true;
    }
    if (mapdata::catalogue::AppendEntry(path, name, plan.code) !=
        mapdata::catalogue::AppendResult::Appended) {
        error = "cannot add " + name + ":" + plan.code + " to " + path;
        return false;
    }
    out << mapdata::catalogue::kCatalogueFile << ": " << name << ":" << plan.code << " added\n";
    return true;
}

// Turns a layer's projected drafts into records in world units. Single points are filtered one by
// one; lines are clipped, joined and then shaped to the point limits. Returns nullopt with `error`
// set only when lines do not fit even simplified; single points beyond the limit are counted in
// `dropped` instead.
std::optional<LayerResult> PlaceLayer(const LayerPlan& layer, std::vector<Draft>& drafts,
                                      const Placement& placement, const ImportPlan& plan,
                                      std::string& error) {
    const Box box{0, 0, static_cast<double>(placement.width),
                  static_cast<double>(placement.height)};
    LayerResult result;
    OutsideCount outside;
    if (layer.kind == LayerKind::SinglePoint) {
        for (Draft& d : drafts) {
            // A draft without a point is skipped before the count, so it is not reported as
            // outside the map.
            if (!d.point)
                continue;
            const XY w = placement.fit.ToWorld(*d.point);
            outside.Saw(d, box.Contains(w));
            if (!box.Contains(w))
                continue;
            // Each record here holds one point, so the number of records is the number of points.
            // Points off the map were skipped above and use up none of the limit.
            if (result.records.size() >= kMaxDatabasePoints) {
                ++result.dropped;
                continue;
            }
            result.records.push_back({d.name, d.texts, d.link, RoundLine(std::span(&w, 1)), {}});
            ++result.points;
        }
        result.outside = outside.count();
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
            // A line that leaves the map and comes back can yield several pieces, each a line of
            // its own under the draft's name.
            for (auto& piece : ClipLine(world, box)) {
                inside = true;
                lines.push_back({d.name, std::move(piece)});
            }
        }
        outside.Saw(d, inside);
    }
    result.outside = outside.count();
    if (layer.join) {
        // Touching ends first, so that a wider gap never takes a piece from its neighbour.
        lines = JoinLines(std::move(lines), kTouching);
        // A gap up to kTouching was the first pass's work. The wider pass also gets the map's box,
        // since ends at the map's edge are to stay apart.
        if (plan.join_gap > kTouching)
            lines = JoinLines(std::move(lines), plan.join_gap, &box);
    }
    if (layer.kind == LayerKind::Roads) {
        RoadShapeOptions options;
        options.tolerance = plan.tolerance;
        options.spacing = plan.spacing;
        options.split_names = layer.split_names;
        ShapedRoads roads = ShapeRoads(lines, options);
        if (!roads.fits) {
            error = "the lines of " + layer.source.path + " do not fit " +
                    std::to_string(kMaxRoadPoints) + " points even simplified";
            return std::nullopt;
        }
        result.points = roads.points;
        result.tolerance = roads.tolerance;
        result.widest_step = roads.widest_step;
        result.dropped = roads.dropped;
        // The records are copied, because `roads` moves whole into the result next and ReportRoads
        // reads it later. Nothing here may read `roads` after that move.
        result.records = roads.records;
        result.roads = std::move(roads);
        return result;
    }
    // Without --spacing the distance follows the zoom factor: a map that opens at zoom 2 asks for
    // a point every 6 units. value_or leaves a given 0 alone, which adds no points.
    Shaped shaped = ShapeLines(lines, kMaxDatabasePoints, plan.tolerance,
                               plan.spacing.value_or(3.0 * plan.zoom));
    if (!shaped.fits) {
        error = "the lines of " + layer.source.path + " do not fit " +
                std::to_string(kMaxDatabasePoints) + " points even simplified";
        return std::nullopt;
    }
    result.points = shaped.points;
    result.tolerance = shaped.tolerance;
    result.spacing = shaped.spacing;
    result.widest_step = shaped.widest_step;
    result.widened = shaped.widened;
    result.dropped = shaped.dropped;
    for (auto& r : shaped.records)
        result.records.push_back({r.name, {}, "", std::move(r.points), {}});
    return result;
}

// A list of names for a summary line: the first few, then how many more.
std::string NameList(const std::vector<std::string>& names) {
    constexpr std::size_t kShown = 4;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i)
        text += (i > 0 ? ", " : "") + names[i];
    if (names.size() > kShown)
        text += " and " + std::to_string(names.size() - kShown) + " more";
    return text;
}

// A length in world units as the summary gives it: one decimal, rounded up, so that "a point
// at least every N world units" is true.
std::string Units(double value) {
    std::ostringstream s;
    // The 1e-9 keeps rounding error in the product from lifting a length of whole tenths to the
    // next tenth. A length of 2.31 gives the ceiling of 23.1, which is 24, and so 2.4.
    s << std::ceil(value * 10 - 1e-9) / 10;
    return s.str();
}

// What the road file's shaping did: one record a name, pieces, further simplification, and
// the zooms from which a click on a drawn road names it.
void ReportRoads(const ShapedRoads& roads, std::ostream& out) {
    std::vector<std::string> pieces, simplified, several;
    std::map<int, std::vector<std::string>> from_zoom;
    for (const ShapedStreet& s : roads.streets) {
        if (s.pieces.size() > 1)
            pieces.push_back(s.name);
        if (s.simplified)
            simplified.push_back(s.name + " (" + Units(s.tolerance) + ")");
        if (s.several)
            several.push_back(s.name);
        // A std::map keeps its keys in rising order, so the roads that no zoom serves (0) are
        // named first.
        from_zoom[s.click_zoom].push_back(s.name);
    }
    if (!pieces.empty()) {
        out << "  " << pieces.size() << " road names of pieces apart, each one record whose pieces"
            << " start with a move: " << NameList(pieces) << "\n";
    }
    if (!simplified.empty()) {
        out << "  " << simplified.size() << " roads simplified further to fit one record of "
            << kRoadRecordPoints
            << " points (their tolerance in world units): " << NameList(simplified) << "\n";
    }
    if (!several.empty()) {
        out << "  " << several.size() << " road names of more pieces than one record holds, "
            << "each in several records (the address index uses the first only): "
            << NameList(several) << "\n";
    }
    if (roads.streets.empty())
        return;
    out << "  a click anywhere on a drawn road names it ";
    // A single group at the least zoom means that every road answers at every zoom. Otherwise the
    // groups are listed, such as "at no zoom on 1 (A); from zoom 1 on 12; from zoom 3 on 2 (B,
    // C)", followed by the limit that stood in the way.
    if (from_zoom.size() == 1 && from_zoom.begin()->first == kLeastZoom) {
        out << "at every zoom";
    } else {
        bool first = true;
        for (const auto& [zoom, names] : from_zoom) {
            out << (first ? "" : "; ");
            first = false;
            if (zoom == 0) {
                out << "at no zoom on " << names.size() << " (" << NameList(names) << ")";
            } else {
                out << "from zoom " << zoom << " on " << names.size();
                if (zoom > kLeastZoom)
                    out << " (" << NameList(names) << ")";
            }
        }
        out << (roads.file_limit ? ": the road file holds too few points for more"
                                 : ": a record holds too few points for more");
    }
    out << "\n";
}

// Makes the map in stages: lock the folder, read and project the layers, fix the placement, shape
// the layers, write the new files, commit, then see to the catalogue and the title picture. A
// failure in the last two steps also returns false, though the new map is then in place.
bool BuildMap(const ImportPlan& plan, std::ostream& out, std::ostream& err) {
    std::string error;
    auto fail = [&](const std::string& why) {
        err << "tvx import: " << why << "\n";
        return false;
    };
    // The folder stays locked until the new map is in place; an old map is replaced only when
    // asked to.
    auto commit = MapCommit::Begin(plan.dir, plan.code, error);
    if (!commit)
        return fail(error);
    // Taken while the folder is locked. The same list serves the refusal here, the removals before
    // Commit and the report after it.
    const std::vector<std::string> old_files = FilesOfMap(plan.dir, plan.code);
    if (!old_files.empty() && !plan.overwrite) {
        std::string list;
        for (const auto& f : old_files)
            list += (list.empty() ? "" : ", ") + f;
        return fail("map " + plan.code + " exists in " + (plan.dir.empty() ? "." : plan.dir) +
                    " (" + list + "): give --overwrite to replace it");
    }
    auto projection = Projection::Create(plan.projection, error);
    if (!projection)
        return fail(error);
    // --unit-metres goes before the known unit names, so a unit of any name works with it.
    const auto unit_metres = plan.unit_metres ? plan.unit_metres : MetresPerUnitName(plan.unit);
    if (!unit_metres)
        return fail("unknown unit " + plan.unit + ": give --unit-metres");

    // Entry i belongs to plan.layers[i], here and in `results`; the loops below depend on the
    // equal order. Drafts are projected as soon as they are read, since the region is measured in
    // projected coordinates.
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
        // The chosen layers widen one shared region. When only the roads are fitted, other layers
        // do not move the map's edges and may lie partly outside.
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
    // An empty placement unit means that plan.unit stands. Another one, such as "100 km" for km,
    // comes back where the scale would be below 1.
    setup.unit = placement->unit.empty() ? plan.unit : placement->unit;
    setup.scale = placement->scale;
    setup.width = placement->width;
    setup.height = placement->height;
    setup.zoom = plan.zoom;
    // Every layer is placed before any file is written, so a failure leaves the old map whole.
    std::vector<LayerResult> results;
    for (std::size_t i = 0; i < plan.layers.size(); ++i) {
        auto placed = PlaceLayer(plan.layers[i], layers[i].drafts, *placement, plan, error);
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
        // The file is written to the path NewFile gives and takes its place in the folder with
        // Commit. The summary lines are printed as the files are written, so they come before that
        // step.
        if (!WriteRecordFile(commit->NewFile(file), type, placed->records, error)) {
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
            if (placed->widest_step > 0)
                out << ", a point at least every " << Units(placed->widest_step) << " world units";
            if (placed->widened > 0) {
                out << " (" << placed->widened
                    << " lines with points further apart, to keep each in as few records)";
            }
        }
        out << "\n";
        if (placed->roads)
            ReportRoads(*placed->roads, out);
        if (placed->outside > 0) {
            out << "  " << placed->outside << " features outside the map";
            if (plan.fit.kind == FitRegion::Kind::Roads && layer.kind != LayerKind::Roads)
                out << ", left out: the map fits the roads (--fit all fits every layer)";
            out << "\n";
        }
        if (layers[i].unnamed > 0)
            out << "  " << layers[i].unnamed << " features without a name\n";
        if (layers[i].bad_links > 0) {
            out << "  " << layers[i].bad_links << " linked map codes that are no map code\n";
        }
        // One counter with two meanings: single points beyond the limit, or lines shorter than a
        // world unit. The 18300 in the text is kMaxDatabasePoints written out, so a change of the
        // limit has to reach it too.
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
    // The layers come in the order of the command line, but the setup lists them by number.
    // ParseImportArgs refuses a number given twice, so no two compare equal.
    std::sort(setup.databases.begin(), setup.databases.end(),
              [](const SetupDatabase& a, const SetupDatabase& b) { return a.db < b.db; });
    const std::string setup_file = mapdata::SetupFileName(plan.code);
    const std::string setup_path = commit->NewFile(setup_file);
    // The order counts: StoreProjection adds its section to the file that WriteMapSetup made, and
    // is not tried when that fails. The message names the file by its final path, not by the one
    // being written.
    if (!WriteMapSetup(setup_path, setup) ||
        !StoreProjection(setup_path, *projection, placement->fit)) {
        return fail("cannot write " + JoinPath(plan.dir, setup_file));
    }
    // Old files are marked even when the new map writes them again. After Commit a check for
    // existence tells them apart: with old usc0.fil and usc5.fil and only a new usc0.fil, just
    // usc5.fil is reported as removed.
    for (const auto& f : old_files)
        commit->Remove(f);
    if (!commit->Commit(error))
        return fail(error);
    for (const auto& f : old_files) {
        if (!platform::FileExists(JoinPath(plan.dir, f)))
            out << f << ": removed (a file of the old map)\n";
    }
    out << setup_file << ": " << setup.name << ", " << setup.width << " x " << setup.height
        << " world units, scale " << setup.scale << " (world units per unit, the unit "
        << setup.unit << ")";
    // From 0.995 on, the share would round to 100 %, which needs no remark; 0.99 is reported as 99
    // %.
    if (placement->fill < 0.995) {
        out << "; the region fills " << std::lround(placement->fill * 100)
            << " % of the size asked for, so that the scale is whole";
    }
    if (setup.unit != plan.unit) {
        out << "; the unit is " << setup.unit << ", since in " << plan.unit
            << " the scale would be below 1";
    }
    out << "\n";
    // A folder that tvx makes a map in opens in Terravex: it has a catalogue, with the map in
    // it when asked or when tvx made the catalogue, and a title picture.
    const std::string catalogue_path =
        JoinPath(plan.dir, std::string(mapdata::catalogue::kCatalogueFile));
    // A name given with --catalogue was checked by ParseImportArgs and goes in as it stands, while
    // the map's name is free text and passes through CatalogueName first. With neither case met
    // the entry is empty and guide.ini is left alone.
    const std::string entry = !plan.catalogue.empty()                ? plan.catalogue
                              : platform::FileExists(catalogue_path) ? std::string()
                                                                     : CatalogueName(plan.name);
    if (!entry.empty() && !AddToCatalogue(plan, entry, out, error))
        return fail(error);
    // The map's name as Terravex shows it: its first line, 19 bytes.
    const std::string shown =
        FieldFit(setup.name.substr(0, setup.name.find_first_of("\r\n")), kNameBytes);
    switch (MakeTitlePicture(plan.dir, shown, error)) {
        case FolderFile::There:
            break;
        case FolderFile::Made:
            out << "title.bmp: made, with " << shown << " (Terravex shows it while it starts)\n";
            break;
        case FolderFile::Failed:
            // Commit has run by now, so the message has to say that the map exists although the
            // command ends with an error.
            return fail("the map is made, but Terravex will not start in the folder: " + error);
    }
    return true;
}

}  // namespace

}  // namespace tvx::gis::import

namespace tvx {

// Exit codes: 0 for a map made or help shown, 1 when BuildMap fails, 2 for a command line that
// does not parse, in which case no source has been read.
int RunImport(Args args, std::ostream& out, std::ostream& err) {
    if (AsksForHelp(args)) {
        out << gis::import::kImportHelp;
        return 0;
    }
    gis::import::ImportPlan plan;
    std::string error;
    if (!gis::import::ParseImportArgs(args, plan, error)) {
        err << "tvx import: " << error << " (see tvx import --help)\n";
        return 2;
    }
    return gis::import::BuildMap(plan, out, err) ? 0 : 1;
}

}  // namespace tvx
