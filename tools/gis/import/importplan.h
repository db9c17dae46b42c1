#pragma once
// What `tvx import` is asked to make: the map's own settings and one layer plan for the road
// file and for each database, as parsed from the command line.

#include <optional>
#include <string>
#include <vector>

#include "tools/commands.h"
#include "tools/gis/common/geometry.h"
#include "tools/gis/common/ogrsource.h"

namespace tvx::gis::import {

// A record field taken from an attribute of the source, or a fixed text ("=text").
struct FieldSource {
    std::string attribute;  // empty: the fixed text
    std::string text;
    bool empty() const { return attribute.empty() && text.empty(); }
};

enum class LayerKind { Roads, SinglePoint, MultiPoint };

struct LayerPlan {
    LayerKind kind = LayerKind::SinglePoint;
    int db = 0;  // 0 the road file, 1 to 24 a database
    SourceRequest source;
    std::string title;  // the database's name in the map setup file
    FieldSource label;  // the record name
    FieldSource texts[3];
    FieldSource link;
    std::string unnamed;       // the name of features without one; empty: such features are skipped
    std::string short_names;   // CSV of long,short names for names that do not fit
    bool boundaries = false;   // polygons become the lines between them
    bool join = true;          // lines of one name that meet become one line
    bool split_names = false;  // road lines of one name may take several records
    int symbol = 1;
    int red = 0, green = 0, blue = 0;
};

// The region that fills the map.
struct FitRegion {
    enum class Kind { Roads, All, Box } kind = Kind::Roads;
    Box lonlat;  // for Kind::Box: left = west, right = east, top = north, bottom = south
};

// The largest scale, world units per unit: the program holds it in 16 bits.
inline constexpr int kMaxScale = 30000;

struct ImportPlan {
    std::string code;
    std::string dir = ".";
    std::string name;
    std::string unit = "metres";
    std::optional<double> unit_metres;
    std::string projection;
    std::optional<int> scale;   // world units per unit, exact; the size follows
    int width = 0, height = 0;  // the size; the scale follows
    FitRegion fit;
    bool fit_given = false;
    int margin = 10;
    int zoom = 1;
    double tolerance = 0;
    std::optional<double> spacing;  // the most world units between points; default: roads as
                                    // a click needs, databases 3 x zoom
    double join_gap = 0;            // world units across which lines of one name are joined
    bool overwrite = false;         // an existing map of the code may be replaced
    std::string catalogue;          // the map's name in guide.ini; empty: no entry
    std::vector<LayerPlan> layers;
};

// Parses the arguments of `tvx import`; false with `error` set on a mistake.
bool ParseImportArgs(Args args, ImportPlan& plan, std::string& error);

// The text of `tvx import --help`.
extern const char* const kImportHelp;

}  // namespace tvx::gis::import
