// tvx export: writes a database or the road network of a map as GeoJSON in longitude / latitude.
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <charconv>
#include <memory>
#include <ostream>
#include <string>

#include "mapdata/mapfiles.h"
#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "tools/commands.h"
#include "tools/common/inputfile.h"
#include "tools/common/mapcommit.h"
#include "tools/common/mapdir.h"
#include "tools/common/recordin.h"
#include "tools/gis/common/ogrsource.h"
#include "tools/gis/common/projection.h"

namespace tvx::gis {

namespace {

const char* const kExportHelp =
    R"(usage: tvx export CODE DB --out FILE.geojson [--dir DIR]

Writes database DB (0 the road network, 1 to 25 the databases) of the map CODE
as GeoJSON in longitude / latitude (WGS 84), so that edits made in Terravex reach
other GIS tools. A single-point database gives points with the properties name,
text1, text2, text3 and map_code; a line database gives lines (a record of one
point: a point) with the property name. Deleted records are left out. The map
must have been made by tvx import, whose projection and fit the map setup file
keeps in its section [tvx].
)";

// Closing a dataset also writes out what the driver still holds, so the output is complete only
// after this has run.
struct DatasetCloser {
    void operator()(GDALDataset* ds) const { GDALClose(ds); }
};

// The GeoJSON text of the records, or empty with `error` set.
std::optional<std::string> ToGeoJson(const std::vector<OutRecord>& records, bool single,
                                     const Projection& projection, const Fit& fit,
                                     std::string& error) {
    // The driver lookup below finds only registered drivers, so this has to come first.
    InitialiseGdal();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GeoJSON");
    if (driver == nullptr) {
        error = "GDAL has no GeoJSON driver";
        return std::nullopt;
    }
    // The /vsimem file system is shared by the whole process; the serial gives each call a file
    // name of its own.
    static int serial = 0;
    const std::string mem = "/vsimem/tvx-export-" + std::to_string(++serial) + ".geojson";
    std::string text;
    {
        // The dataset lives in this inner block so that it is closed before the memory file is
        // read below. The zeros stand for raster size and bands, which a vector dataset has none
        // of.
        std::unique_ptr<GDALDataset, DatasetCloser> ds(
            driver->Create(mem.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        if (!ds) {
            error = "cannot create GeoJSON";
            return std::nullopt;
        }
        OGRSpatialReference wgs84;
        wgs84.SetWellKnownGeogCS("WGS84");
        // The points are added below as longitude, latitude; this makes the layer take them in
        // that order.
        wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        // Seven decimals of a degree are about a centimetre on the ground. GDAL expects the list
        // to end with a null pointer.
        const char* options[] = {"RFC7946=YES", "COORDINATE_PRECISION=7", nullptr};
        OGRLayer* layer =
            ds->CreateLayer("records", &wgs84, wkbUnknown, const_cast<char**>(options));
        if (layer == nullptr) {
            error = "cannot create the GeoJSON layer";
            return std::nullopt;
        }
        // The order here must match that of the values array below, since fields are set by
        // position.
        std::vector<std::string> names{"name"};
        if (single)
            names = {"name", "text1", "text2", "text3", "map_code"};
        for (const std::string& n : names) {
            OGRFieldDefn field(n.c_str(), OFTString);
            layer->CreateField(&field);
        }
        for (const OutRecord& r : records) {
            OGRFeature feature(layer->GetLayerDefn());
            // A line database has one name, so the loop reads only the first of these five
            // pointers.
            const std::string* values[] = {&r.name, &r.texts[0], &r.texts[1], &r.texts[2], &r.link};
            for (std::size_t i = 0; i < names.size(); ++i) {
                // A field stored as one blank is an empty field.
                const std::string v = *values[i] == " " ? "" : *values[i];
                feature.SetField(static_cast<int>(i), v.c_str());
            }
            // A record of pieces apart (each starting with a move) is one line a piece.
            OGRMultiLineString lines;
            std::size_t points = 0;
            for (const auto& [first, end] : PiecesOf(r)) {
                OGRLineString line;
                for (std::size_t i = first; i < end; ++i) {
                    const mapdata::WorldPoint p = r.points[i];
                    // Undoes the import: world units to projected ones through the fit, then to
                    // longitude / latitude. A point that PROJ cannot convert is left out and the
                    // piece goes on with the next one.
                    const auto lonlat = projection.Inverse(
                        fit.FromWorld({static_cast<double>(p.x), static_cast<double>(p.y)}));
                    if (lonlat)
                        line.addPoint(lonlat->x, lonlat->y);
                }
                points += static_cast<std::size_t>(line.getNumPoints());
                if (line.getNumPoints() > 0)
                    lines.addGeometry(&line);
            }
            // With no point converted there is no geometry to give, so the record yields no
            // feature.
            if (points == 0)
                continue;
            // Never null here: at least one point was counted, so a piece was added. addGeometry
            // stores a copy, which is why the line could go out of scope.
            const OGRLineString* first = lines.getGeometryRef(0);
            // A single-point record takes its first converted point, even if it holds more. A line
            // record with one point left becomes a point as well, as a line needs two.
            if (single || points == 1) {
                OGRPoint point(first->getX(0), first->getY(0));
                feature.SetGeometry(&point);
            } else if (lines.getNumGeometries() == 1) {
                feature.SetGeometry(first);
            } else {
                feature.SetGeometry(&lines);
            }
            if (layer->CreateFeature(&feature) != OGRERR_NONE) {
                error = "cannot write a GeoJSON feature";
                return std::nullopt;
            }
        }
    }
    vsi_l_offset length = 0;
    // FALSE leaves the buffer with the memory file, so the text must be copied before the unlink
    // frees it. Afterwards the pointer is only compared with null, not read through.
    GByte* data = VSIGetMemFileBuffer(mem.c_str(), &length, FALSE);
    if (data != nullptr)
        text.assign(reinterpret_cast<const char*>(data), length);
    VSIUnlink(mem.c_str());
    if (data == nullptr) {
        error = "GDAL wrote no GeoJSON";
        return std::nullopt;
    }
    return text;
}

}  // namespace

}  // namespace tvx::gis

namespace tvx {

// Returns 0 when the file is written or help was asked for, 2 for a mistake in the arguments and 1
// when the work itself fails. The target is touched only after the whole GeoJSON text exists, so
// an earlier failure leaves an existing file as it was.
int RunExport(Args args, std::ostream& out, std::ostream& err) {
    if (AsksForHelp(args)) {
        out << gis::kExportHelp;
        return 0;
    }
    std::string code, dir = ".", target;
    int db = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // An option counts only with a value after it; a trailing "--out" falls through to the
        // positional arguments. When an option is repeated, the last value wins.
        if ((a == "--out" || a == "--dir") && i + 1 < args.size()) {
            (a == "--out" ? target : dir) = std::string(args[++i]);
        } else if (code.empty()) {
            code = std::string(a);
        } else if (db < 0) {
            // A negative db means that none was given yet, so "-3" must be refused here although
            // it parses. The test on end refuses text such as "7x".
            const auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), db);
            if (ec != std::errc() || end != a.data() + a.size() || db < 0 || db > 25) {
                err << "tvx export: DB is a number from 0 to 25: " << a << "\n";
                return 2;
            }
        } else {
            err << "tvx export: unexpected " << a << " (see tvx export --help)\n";
            return 2;
        }
    }
    if (code.empty() || db < 0 || target.empty()) {
        err << "tvx export: give CODE, DB and --out FILE (see tvx export --help)\n";
        return 2;
    }
    // The code becomes part of file names below, so it is checked before any path is built from
    // it.
    if (const std::string mistake = MapCodeMistake(code); !mistake.empty()) {
        err << "tvx export: " << mistake << "\n";
        return 2;
    }
    std::string error;
    // A replacement of the map's files that a killed tvx left half done is finished first.
    if (!FinishPendingCommit(dir, code, error)) {
        err << "tvx export: " << error << "\n";
        return 1;
    }
    const std::string setup = JoinPath(dir, mapdata::SetupFileName(code));
    // Opened only as a test, before the keys are read, so that a file that cannot be opened is
    // reported with its own error.
    if (!InputFile::Open(setup, error)) {
        err << "tvx export: " << error << "\n";
        return 1;
    }
    auto projection = gis::LoadProjection(setup, error);
    if (!projection) {
        err << "tvx export: " << error << "\n";
        return 1;
    }
    // Database 0 is the road network and is read as lines whatever the setup file says. For the
    // others, database 3 for instance looks up "type3"; 0, also the default for a missing key,
    // means single points.
    const bool single = db != 0 && platform::GetPrivateProfileInt(
                                       "dbtype", "type" + std::to_string(db), 0, setup) == 0;
    const std::string file = JoinPath(dir, mapdata::RecordFileName(code, db));
    if (!platform::FileExists(file)) {
        err << "tvx export: no record file " << file << "\n";
        return 1;
    }
    auto records = ReadRecordFileWhole(
        file, single ? mapdata::RecordType::SinglePoint : mapdata::RecordType::MultiPoint, error);
    std::optional<std::string> json;
    // When the records could not be read, json stays empty and the reader's error is printed by
    // the same branch as a failed conversion.
    if (records)
        json = gis::ToGeoJson(*records, single, projection->first, projection->second, error);
    if (!json) {
        err << "tvx export: " << error << "\n";
        return 1;
    }
    if (!platform::ReplaceFileContents(target, std::string_view(*json))) {
        err << "tvx export: cannot write " << target << "\n";
        return 1;
    }
    out << target << ": " << records->size() << " records of " << file << "\n";
    return 0;
}

}  // namespace tvx
