#pragma once
// Reading a vector source through GDAL/OGR: any format it reads (GeoJSON, TopoJSON, shapefile,
// CSV with coordinates, OpenStreetMap XML and PBF, GeoPackage ...), one layer or the result of
// an SQL statement, with the wanted attributes and the geometry in longitude / latitude.

#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/gis/common/geometry.h"

namespace tvx::gis {

struct SourceRequest {
    std::string path;
    std::string layer;                      // empty: the first layer
    std::string where;                      // an attribute filter in OGR SQL
    std::string sql;                        // a statement whose result is read instead of a layer
    std::string dialect;                    // of the statement: "" (OGR SQL) or "SQLITE"
    std::vector<std::string> open_options;  // KEY=VALUE, for the driver
    // The layer read from an OpenStreetMap file when neither `layer` nor `sql` is given (its
    // first layer, "points", rarely holds what a line layer wants).
    std::string osm_layer;
};

struct SourceFeature {
    std::vector<std::string> values;  // the wanted attributes in the order asked, "" when unset
    std::vector<XY> points;           // of point geometries
    std::vector<Polyline> lines;      // of line geometries, one a part
    std::vector<Polyline> rings;      // of polygons, outer and inner rings
    std::optional<XY> anchor;         // one point that stands for the feature
};

struct SourceData {
    std::vector<SourceFeature> features;
    std::size_t vertices = 0;
    // For each field asked for: whether the layer has it as an attribute or at least one
    // feature has it among its tags ("other_tags").
    std::vector<bool> field_found;
    // What the layer offers, for a message about a field it lacks: "its attributes are a, b;
    // tags of its features: c, d, ..." (the tags most common first).
    std::string offered;
    std::string layer_name;  // the layer read, or "the statement's result"
};

// The most vertices and features one source may bring; a larger one is refused rather than
// exhausting memory.
inline constexpr std::size_t kMaxSourceVertices = 20'000'000;

// Reads every feature of the source. `fields` names the attributes wanted; a name the layer
// lacks is an error that lists the attributes it has, unless the layer keeps further tags in
// "other_tags" (OpenStreetMap), where it is looked up (field_found tells whether any feature
// had it). An error of the driver while the features are read (a damaged file) is an error
// with the driver's message. Progress lines go to `progress`, the first of them naming the
// layer read.
std::optional<SourceData> ReadSource(const SourceRequest& request,
                                     std::span<const std::string> fields, std::ostream& progress,
                                     std::string& error);

// The value of `key` in an hstore text of tags ("key"=>"value",...); empty when it has none.
std::optional<std::string> TagValue(std::string_view tags, std::string_view key);

// True for an OpenStreetMap file (.osm, .pbf), whose driver reads points and areas as layers.
bool IsOpenStreetMapFile(std::string_view path);

// Makes sure GDAL's drivers are registered and its messages go to tvx, not to the terminal.
void InitialiseGdal();

}  // namespace tvx::gis
