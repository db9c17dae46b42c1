/*
 * Reads the features of one vector layer through GDAL into plain points, lines, rings and text
 * values in longitude / latitude. ReadSource opens the file, picks a layer, matches the wanted
 * fields to columns or to tags packed in one text column, and sets up the transformation. For each
 * feature it then fetches the values, moves the geometry, lets Flattener split it into parts and
 * has AnchorOf choose one representative point. Errors are found through GDAL's last-error state,
 * which is therefore cleared at chosen moments.
 */
#include "tools/gis/common/ogrsource.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace tvx::gis {

namespace {

// A dataset is given back through GDALClose, and every pointer to one of its layers ends with it.
struct DatasetCloser {
    void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

struct TransformDeleter {
    void operator()(OGRCoordinateTransformation* t) const {
        OGRCoordinateTransformation::DestroyCT(t);
    }
};

// Copies the message, because GDAL's own buffer is overwritten by later errors.
std::string LastGdalError(std::string_view fallback) {
    const char* msg = CPLGetLastErrorMsg();
    return (msg != nullptr && *msg != '\0') ? std::string(msg) : std::string(fallback);
}

bool EndsWith(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char a = s[s.size() - tail.size() + i];
        // Setting bit 0x20 folds ASCII letters to lower case and leaves "." (0x2E) as it is, so
        // "MAP.OSM" ends with ".osm". It suits tails made of letters and dots.
        if ((a | 0x20) != (tail[i] | 0x20))
            return false;
    }
    return true;
}

// Collects the parts of one geometry.
class Flattener {
public:
    // Both references must outlive the object. `vertices` is a running total over the whole
    // source, not the count of this geometry.
    Flattener(SourceFeature& out, std::size_t& vertices) : out_(out), vertices_(vertices) {}

    // Calls itself for nested parts. Null is accepted, which ReadSource relies on when a geometry
    // could not be transformed.
    void Add(const OGRGeometry* g) {
        if (g == nullptr || g->IsEmpty())
            return;
        // Curves are replaced by straight segments first, since the switch below has cases for
        // straight types only. The converted copy is owned here and freed after its points are
        // taken.
        if (g->hasCurveGeometry()) {
            std::unique_ptr<OGRGeometry> linear(g->getLinearGeometry());
            Add(linear.get());
            return;
        }
        // Flattening the type drops its Z and M variants, so a 3D line takes the same case as a 2D
        // one.
        switch (wkbFlatten(g->getGeometryType())) {
            case wkbPoint: {
                const auto* p = g->toPoint();
                out_.points.push_back({p->getX(), p->getY()});
                ++vertices_;
                break;
            }
            case wkbLineString:
            case wkbLinearRing:
                out_.lines.push_back(Points(g->toSimpleCurve()));
                break;
            case wkbPolygon:
                // Outer and inner rings go into one list without a mark. A polygon with one hole
                // followed by a plain polygon gives three rings.
                for (const auto* ring : *g->toPolygon())
                    out_.rings.push_back(Points(ring));
                break;
            case wkbMultiPoint:
            case wkbMultiLineString:
            case wkbMultiPolygon:
            case wkbGeometryCollection:
                for (const auto* part : *g->toGeometryCollection())
                    Add(part);
                break;
            // Other types add nothing; the feature itself is still kept with its values.
            default:
                break;
        }
    }

private:
    Polyline Points(const OGRSimpleCurve* c) {
        Polyline line;
        line.reserve(static_cast<std::size_t>(c->getNumPoints()));
        for (int i = 0; i < c->getNumPoints(); ++i)
            line.push_back({c->getX(i), c->getY(i)});
        vertices_ += line.size();
        return line;
    }

    SourceFeature& out_;
    std::size_t& vertices_;
};

// Prefers a point, then a place for the area, then a line's middle vertex. `f` must already hold
// the parts of this same `g`, because the parts decide which way is taken.
std::optional<XY> AnchorOf(const OGRGeometry* g, const SourceFeature& f) {
    if (!f.points.empty())
        return f.points.front();
    if (!f.rings.empty()) {
        OGRPoint p;
        const auto flat = wkbFlatten(g->getGeometryType());
        CPLErrorReset();
        // Starts as a failure so that an area of another type, such as a polygon inside a
        // collection, goes straight on to the centroid.
        OGRErr got = OGRERR_FAILURE;
        if (flat == wkbPolygon)
            got = g->toPolygon()->PointOnSurface(&p);
        if (flat == wkbMultiPolygon)
            got = g->toMultiPolygon()->PointOnSurface(&p);
        // A point on the surface comes first because the centroid of a U-shaped area can lie
        // outside it.
        if (got == OGRERR_NONE && !p.IsEmpty())
            return XY{p.getX(), p.getY()};
        if (g->Centroid(&p) == OGRERR_NONE && !p.IsEmpty())
            return XY{p.getX(), p.getY()};
        // Last resort for areas: the vertex at the middle index, so r[2] of a closed square with
        // five points.
        const Polyline& r = f.rings.front();
        if (!r.empty())
            return r[r.size() / 2];
    }
    for (const Polyline& l : f.lines) {
        // The middle by count, not by length; a line of two points gives its second one.
        if (!l.empty())
            return l[l.size() / 2];
    }
    return std::nullopt;
}

}  // namespace

namespace {

// Calls `visit(key, value)` for each tag of an hstore text ("key"=>"value",...), with \" and
// \\ inside the quotes, until it returns false or the text ends or breaks.
template <typename Visit>
void ForEachTag(std::string_view tags, Visit visit) {
    // Reads one quoted word at `at` and leaves `at` just behind the closing quote. False means
    // that no quote starts here or that the text ends before the closing one.
    auto quoted = [&](std::size_t& at, std::string& out) {
        if (at >= tags.size() || tags[at] != '"')
            return false;
        out.clear();
        for (++at; at < tags.size(); ++at) {
            const char c = tags[at];
            if (c == '"') {
                ++at;
                return true;
            }
            // The backslash is skipped and the character after it taken as it is, so an escaped
            // quote does not end the word.
            if (c == '\\' && at + 1 < tags.size())
                ++at;
            out += tags[at];
        }
        return false;
    };
    std::size_t at = 0;
    // Both strings are reused for each pair, so a visitor has to copy what it wants to keep.
    std::string k, v;
    while (at < tags.size()) {
        while (at < tags.size() && (tags[at] == ' ' || tags[at] == ','))
            ++at;
        if (at >= tags.size() || !quoted(at, k))
            break;
        while (at < tags.size() && tags[at] == ' ')
            ++at;
        // `at` is at most the size of the text here, so substr yields an empty piece at the end
        // and does not throw.
        if (tags.substr(at, 2) != "=>")
            break;
        at += 2;
        while (at < tags.size() && tags[at] == ' ')
            ++at;
        if (!quoted(at, v))
            break;
        if (!visit(k, v))
            break;
    }
}

// The attributes of the layer and the commonest tags of its features, for a message.
std::string Offered(const OGRFeatureDefn* defn, const std::map<std::string, std::size_t>& tags) {
    std::string text = "its attributes are";
    for (int j = 0; j < defn->GetFieldCount(); ++j)
        text += std::string(j == 0 ? " " : ", ") + defn->GetFieldDefn(j)->GetNameRef();
    if (tags.empty())
        return text;
    std::vector<std::pair<std::size_t, std::string>> common;
    for (const auto& [key, count] : tags)
        common.emplace_back(count, key);
    // The map hands out its keys in order and the sort is stable, so tags with equal counts stay
    // in key order and the message is the same on every run.
    std::stable_sort(common.begin(), common.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    constexpr std::size_t kShown = 20;
    text += "; tags of its features:";
    for (std::size_t i = 0; i < common.size() && i < kShown; ++i)
        text += std::string(i == 0 ? " " : ", ") + common[i].second;
    // With 25 different tags the list shows 20 and ends in "and 5 more".
    if (common.size() > kShown)
        text += " and " + std::to_string(common.size() - kShown) + " more";
    return text;
}

}  // namespace

// The first pair with the key wins and ends the scan. An empty result means no such tag, which
// differs from a tag whose value is the empty string.
std::optional<std::string> TagValue(std::string_view tags, std::string_view key) {
    std::optional<std::string> found;
    ForEachTag(tags, [&](const std::string& k, const std::string& v) {
        if (k != key)
            return true;
        found = v;
        return false;
    });
    return found;
}

bool IsOpenStreetMapFile(std::string_view path) {
    return EndsWith(path, ".osm") || EndsWith(path, ".pbf");
}

void InitialiseGdal() {
    // The static makes the set-up run once, however often this is called. The quiet handler prints
    // nothing, yet GDAL still records the last error, which LastGdalError reads.
    static const bool done = [] {
        GDALAllRegister();
        CPLSetErrorHandler(CPLQuietErrorHandler);
        return true;
    }();
    (void)done;
}

std::optional<SourceData> ReadSource(const SourceRequest& request,
                                     std::span<const std::string> fields, std::ostream& progress,
                                     std::string& error) {
    InitialiseGdal();
    // An error left from earlier calls would otherwise be reported as the reason for this one.
    CPLErrorReset();
    std::vector<std::string> options = request.open_options;
    // The defaults for CSV files apply only when the caller gives no options at all; a single
    // option of the caller replaces the whole set.
    if (options.empty() && EndsWith(request.path, ".csv")) {
        options = {"X_POSSIBLE_NAMES=lon,longitude,x", "Y_POSSIBLE_NAMES=lat,latitude,y",
                   "KEEP_GEOM_COLUMNS=NO", "AUTODETECT_TYPE=YES"};
    }
    // The pointers borrow from `options`, which must not change until the file is open, and the
    // list must end in null.
    std::vector<const char*> option_ptrs;
    for (const auto& o : options)
        option_ptrs.push_back(o.c_str());
    option_ptrs.push_back(nullptr);
    Dataset ds(GDALDataset::Open(request.path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
                                 option_ptrs.data(), nullptr));
    if (!ds) {
        // A file that is not there is named as such, not as one GDAL cannot read.
        struct stat st {};
        const bool missing = ::stat(request.path.c_str(), &st) != 0;
        error =
            "cannot open " + request.path + ": " +
            (missing ? std::string(std::strerror(errno)) : LastGdalError("not a vector source"));
        return std::nullopt;
    }
    const bool osm = std::string_view(ds->GetDriverName()) == "OSM";

    OGRLayer* layer = nullptr;
    // Declared after `ds` so that it is destroyed before it: a result set has to be released while
    // its dataset is open. It stays empty for ordinary layers, which the dataset owns.
    std::unique_ptr<OGRLayer, std::function<void(OGRLayer*)>> result_set(
        nullptr, [&ds](OGRLayer* l) { ds->ReleaseResultSet(l); });
    // A statement goes before a named layer, that before the preset for OpenStreetMap data, and
    // the first layer comes last.
    if (!request.sql.empty()) {
        layer = ds->ExecuteSQL(request.sql.c_str(), nullptr,
                               request.dialect.empty() ? nullptr : request.dialect.c_str());
        if (layer == nullptr) {
            error = "the statement failed on " + request.path + ": " + LastGdalError("no result");
            return std::nullopt;
        }
        result_set.reset(layer);
    } else if (!request.layer.empty()) {
        layer = ds->GetLayerByName(request.layer.c_str());
        if (layer == nullptr) {
            error = request.path + " has no layer " + request.layer + " (layers:";
            for (auto* l : ds->GetLayers())
                error += std::string(" ") + l->GetName();
            error += ")";
            return std::nullopt;
        }
    } else if (osm && !request.osm_layer.empty() &&
               ds->GetLayerByName(request.osm_layer.c_str()) != nullptr) {
        // Unlike a layer asked for by name, a missing preset is no error: the first layer is read.
        layer = ds->GetLayerByName(request.osm_layer.c_str());
    } else {
        if (ds->GetLayerCount() < 1) {
            error = request.path + " has no layers";
            return std::nullopt;
        }
        layer = ds->GetLayer(0);
    }
    if (request.sql.empty()) {
        progress << "reading " << request.path << " layer " << layer->GetName() << "\n";
    } else {
        progress << "reading " << request.path << " through a statement\n";
    }
    if (!request.where.empty() && layer->SetAttributeFilter(request.where.c_str()) != OGRERR_NONE) {
        error = "the filter failed: " + LastGdalError(request.where);
        return std::nullopt;
    }

    const OGRFeatureDefn* defn = layer->GetLayerDefn();
    // OpenStreetMap's driver keeps the tags it has no column for in "other_tags".
    const int other_tags = defn->GetFieldIndex("other_tags");
    // Runs parallel to `fields`; -1 marks a name without a column that is to be looked up among
    // the tags of each feature.
    std::vector<int> indexes;
    for (const std::string& name : fields) {
        const int i = defn->GetFieldIndex(name.c_str());
        if (i < 0 && other_tags >= 0) {
            indexes.push_back(-1);
            continue;
        }
        if (i < 0) {
            error = "the source has no attribute " + name + " (attributes:";
            for (int j = 0; j < defn->GetFieldCount(); ++j) {
                error += std::string(" ") + defn->GetFieldDefn(j)->GetNameRef();
            }
            error += ")";
            return std::nullopt;
        }
        indexes.push_back(i);
    }

    OGRSpatialReference wgs84;
    wgs84.SetWellKnownGeogCS("WGS84");
    // Keeps x as longitude and y as latitude; the axis order of the authority would put latitude
    // first.
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation, TransformDeleter> to_lonlat;
    if (const OGRSpatialReference* srs = layer->GetSpatialRef()) {
        // A copy, so that setting the axis order leaves the layer's own reference system
        // untouched.
        OGRSpatialReference source(*srs);
        source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        // Without a transformation the coordinates are taken as they stand; that holds for WGS84
        // and also for a layer that names no reference system.
        if (!source.IsSame(&wgs84)) {
            to_lonlat.reset(OGRCreateCoordinateTransformation(&source, &wgs84));
            if (!to_lonlat) {
                error = "cannot transform " + request.path +
                        " to longitude / latitude: " + LastGdalError("PROJ refused");
                return std::nullopt;
            }
        }
    }

    SourceData data;
    data.layer_name =
        request.sql.empty() ? "layer " + std::string(layer->GetName()) : "the statement's result";
    data.field_found.assign(fields.size(), false);
    // A column counts as found from the start, even if its values are empty; a tag does so once a
    // feature carries it.
    for (std::size_t n = 0; n < indexes.size(); ++n)
        data.field_found[n] = indexes[n] >= 0;
    const bool tags_wanted = std::find(indexes.begin(), indexes.end(), -1) != indexes.end();
    std::map<std::string, std::size_t> tag_counts;  // of the features, when a field is a tag
    layer->ResetReading();
    // From here on the error state belongs to the loop, whose end is judged by it.
    CPLErrorReset();
    std::size_t read = 0;
    for (auto& feature : *layer) {
        SourceFeature out;
        const char* tags = other_tags >= 0 && feature->IsFieldSetAndNotNull(other_tags)
                               ? feature->GetFieldAsString(other_tags)
                               : "";
        // Bounds the memory for the message. The size is checked before each feature, so one
        // feature may pass the limit, after which the counts stand still.
        if (tags_wanted && tag_counts.size() < 100000) {
            ForEachTag(tags, [&](const std::string& k, const std::string&) {
                ++tag_counts[k];
                return true;
            });
        }
        for (std::size_t n = 0; n < indexes.size(); ++n) {
            const int i = indexes[n];
            if (i < 0) {
                auto value = TagValue(tags, fields[n]);
                data.field_found[n] = data.field_found[n] || value.has_value();
                // Each wanted field adds exactly one value, even an empty one, so that values[n]
                // belongs to fields[n].
                out.values.push_back(value.value_or(""));
                continue;
            }
            out.values.emplace_back(feature->IsFieldSetAndNotNull(i) ? feature->GetFieldAsString(i)
                                                                     : "");
        }
        OGRGeometry* g = feature->GetGeometryRef();
        if (g != nullptr && to_lonlat) {
            // The geometry belongs to the feature and is changed in place. If that fails it is
            // dropped, and the feature stays with its values but without parts or anchor.
            if (g->transform(to_lonlat.get()) != OGRERR_NONE)
                g = nullptr;
        }
        // Must come before AnchorOf, which reads the parts collected here.
        Flattener(out, data.vertices).Add(g);
        if (g != nullptr)
            out.anchor = AnchorOf(g, out);
        // Features count as well as vertices, so a source of countless rows without geometry is
        // stopped too. The current feature's vertices are already in the sum, the feature itself
        // is not.
        if (data.vertices + data.features.size() > kMaxSourceVertices) {
            error = request.path + " holds more than " + std::to_string(kMaxSourceVertices) +
                    " vertices and features; filter it first";
            return std::nullopt;
        }
        data.features.push_back(std::move(out));
        if (++read % 10000 == 0)
            progress << "  " << read << " features read\n" << std::flush;
        // What went wrong with this feature (a geometry PROJ cannot place) was dealt with; an
        // error left after the loop is the reading's own.
        CPLErrorReset();
    }
    // A driver that fails midway ends the loop just as the end of the data does; only the error
    // state tells them apart. Warnings are let through.
    if (CPLGetLastErrorType() >= CE_Failure) {
        error = "cannot read " + request.path + ": " + LastGdalError("the driver failed") +
                " (after " + std::to_string(read) + " features)";
        return std::nullopt;
    }
    // `defn` belongs to the layer, so this has to run while the dataset and any result set are
    // still open.
    data.offered = Offered(defn, tag_counts);
    return data;
}

}  // namespace tvx::gis
