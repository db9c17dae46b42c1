/*
 * Turns the command line of tvx import into an ImportPlan and holds the help text. ParseImportArgs
 * takes the map code and then the options from left to right, with small helpers that fetch,
 * convert and check values. An option for the whole map may stand anywhere after the code, while a
 * layer's option changes the layer begun last, so the order of arguments counts there. Checks that
 * need the whole plan, such as scale against size, wait until the last argument has been read. The
 * first problem ends parsing with a message in `error`.
 */
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "mapdata/catalogue.h"
#include "tools/common/mapdir.h"
#include "tools/gis/import/importplan.h"

namespace tvx::gis::import {

// RunImport prints this text as it stands. The limits in it are written out by hand, so a change
// to a range checked below, such as 1 to 24 for --db or 1 to 8 for --symbol, has to be made here
// as well. Being a raw string, it takes quotes and backslashes unescaped but ends at the first
// closing parenthesis directly followed by a double quote.
const char* const kImportHelp =
    R"(usage: tvx import CODE MAP-OPTIONS LAYER...

Makes the map CODE (2 or 3 characters) from vector sources that GDAL/OGR reads
(GeoJSON, TopoJSON, shapefile, CSV with coordinates, OpenStreetMap XML and PBF,
GeoPackage ...): the road file CODE0.fil, databases CODE1.fil to CODE24.fil and
the map setup file CODE.ini. Every source is projected with PROJ into world
units: the region (see --fit) fills the map, x to the right, y downwards.

Map options:
  --proj DEF        the projection: a PROJ string or a code such as EPSG:5070;
                    best an equal-area or conformal one centred on the region
  --name TEXT       the map's name (default: the code)
  --unit TEXT       the distance unit (default: metres); known: miles, feet,
                    yards, km, metres, nautical miles, each also with a count
                    before it ("100 km", "10 miles")
  --unit-metres M   metres in one unit, for a unit of another name
  --scale N         world units per unit, a whole number; the map's width and
                    height follow from the region
  --width W --height H
                    the map's size in world units; the scale follows, the
                    whole number that lets the region fit (so distances stay
                    true); where that would be below 1, the unit becomes 10,
                    100, ... of the unit given ("100 km"), which is reported
  --fit WHAT        the region that fills the map: roads (the default when there
                    is a road layer), all (every layer), or W,S,E,N in degrees
  --margin N        world units kept free around the region (default 10)
  --zoom N          the zoom factor the map opens with, 1 to 5 (default 1)
  --tolerance T     the first simplification tolerance in world units (default
                    0); it grows until the lines fit the record files' limits
  --join-gap D      lines of one name whose ends lie up to D world units apart
                    (away from the map's edge) are joined into one line, so a
                    street broken at a crossing stays one record (default: only
                    ends that touch); see --no-join
  --spacing D       after simplifying, points are added along segments longer
                    than D world units (0 adds none). Without it, points are
                    added along the roads so that one of a road's points lies
                    within 2 pixels of any click on it at every zoom from 1, or
                    from the least zoom the record and file limits allow, which
                    tvx reports (Terravex itself names a road clicked anywhere
                    along its drawn line); along a database's lines every 3 x the
                    zoom factor, widened to keep within the limits
  --dir DIR         where the map's files go (default: the working directory)
  --overwrite       replaces an existing map of the code: without it, tvx import
                    refuses to write over one. Files of the old map that the new
                    one does not have (databases, CODE.idx, overlays, the
                    scratch file CODE25.fil, CODEmap.bmp) are removed. The new
                    files replace the old ones in one step: a failure or a kill
                    leaves the old map or the new one, never a mix
  --catalogue NAME  adds "NAME:CODE" to the catalogue guide.ini in the folder
                    (made when missing; an entry already there is not added
                    again), so Change Map lists the map

A layer starts with one of:
  --roads SOURCE    the road file: lines (or polygon outlines) of the source
  --db N SOURCE     database N (1 to 24)
and takes these options until the next layer:
  --layer NAME      the source's layer (default: its first; of an OpenStreetMap
                    file: lines, or points for a single-point database)
  --where EXPR      keeps the features that pass an attribute filter (OGR SQL)
  --sql STATEMENT   reads the result of a statement instead of a layer
  --dialect D       the statement's dialect: OGRSQL (default) or SQLITE
  --oo KEY=VALUE    an open option for GDAL's driver (repeatable); a .csv source
                    finds its coordinates in lon/lat or x/y columns by itself
  --type T          a database's type: single (one point a record: name, three
                    texts, a map code) or multi (a line a record); default single
  --title TEXT      the database's name (default: "Roads" for the road file)
  --label FIELD     the record name
  --text1 FIELD --text2 FIELD --text3 FIELD
                    a single-point record's three texts
  --link FIELD      a single-point record's linked map code (up to 5 characters)
                    A FIELD is an attribute's name, or =TEXT for a fixed text.
  --unnamed TEXT    the name of features whose name is empty (default: such
                    features are left out)
  --short-names CSV a file of "long,short" lines: a name longer than 19 bytes
                    is replaced by its short form
  --boundaries      polygons become the lines between them, each stretch once,
                    named by the polygon or polygons on either side ("A/B")
  --no-join         keeps lines of one name apart (by default lines of one name
                    that meet end to end become one line)
  --split-names     (road file) lets the lines of one name take records of
                    their own, up to 200 points each, for a map without an
                    address index (state lines, coastlines): see below
  --symbol N        the database's symbol, 1 to 8 (default 1)
  --color R,G,B     the database's colour (default: none, drawn red)

Single-point databases take one point a feature (a point of a line or a
polygon's interior for other geometries). Line and polygon layers become
lines: clipped to the map and simplified (Douglas-Peucker in world units) until
the road file holds at most 18299 points and a database 18300. The road file
holds one record for each road name, so that the address index (tvx index),
which finds a street's numbers on its first record, covers the whole street:
the lines of a name (two carriageways, pieces broken at crossings, pieces far
apart) are pieces of that record, each starting with a move point, and a name
whose pieces do not fit the 199 points a record holds is simplified further,
which tvx reports. A database's lines, and the road file's with --split-names,
are split into records of at most 200 points of the same name. Names and texts are cut to 19
bytes on a character boundary, "|" becomes "/", a name loses a leading "!"
(the mark of a deleted record), and coordinates stay within
0 to 31743. The projection and fit are kept in the section [tvx] of CODE.ini,
which tvx export and tvx index read and Terravex ignores.

Example:
  tvx import usc --name "United States" --unit miles --scale 1 \
      --proj "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=37.5 +lon_0=-96" \
      --roads states.json --layer states --boundaries --label name \
      --db 1 cities.csv --where "population >= 100000" --label name \
          --text1 state --text2 population --title Cities --symbol 2
)";

namespace {

// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves `end` short and fails. Empty text, a leading blank or "+", and a value too large
// for int fail too. "-3" passes, so a range is the caller's to check.
bool ParseInt(std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Takes the same care for the end as ParseInt. from_chars ignores the locale, so the decimal sign
// is a point on any system, and "1e3" is read as 1000.
bool ParseDouble(std::string_view s, double& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Reads exactly `count` numbers split by commas. A comma has to follow each number but the last:
// with a count of 3, "1,2" fails at the second number, where the comma is missing, and "1,2,3,4"
// at the third, where one is left over. On failure `out` may be filled in part.
bool ParseList(std::string_view s, double* out, int count) {
    for (int i = 0; i < count; ++i) {
        const auto comma = s.find(',');
        if ((comma == std::string_view::npos) != (i == count - 1))
            return false;
        if (!ParseDouble(s.substr(0, comma), out[i]))
            return false;
        if (comma != std::string_view::npos)
            s.remove_prefix(comma + 1);
    }
    return true;
}

// The first part of the result is an attribute's name, the second a fixed text, and one of them
// stays empty: "state" gives the attribute state, "=USA" the text USA.
FieldSource FieldFrom(std::string_view s) {
    if (!s.empty() && s.front() == '=')
        return {"", std::string(s.substr(1))};
    return {std::string(s), ""};
}

}  // namespace

bool ParseImportArgs(Args args, ImportPlan& plan, std::string& error) {
    // The map code stands first, which is why the loop over the options starts at 1.
    if (!TakeMapCode(args, plan.code, error))
        return false;
    // Points at the layer begun last, inside plan.layers, and is null before the first one. Adding
    // a layer can move the vector's elements, so the pointer is set anew after push_back and must
    // not be kept across it.
    LayerPlan* layer = nullptr;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string_view opt = args[i];
        // "--option=value" is the same as "--option value".
        std::optional<std::string_view> inline_value;
        // Only the first "=" splits, so the value may hold more of them:
        // "--where=population>=100000" gives --where and "population>=100000", and "--label==USA"
        // hands on the fixed text "=USA".
        if (const auto eq = opt.find('='); opt.starts_with("--") && eq != std::string_view::npos) {
            inline_value = opt.substr(eq + 1);
            opt = opt.substr(0, eq);
        }
        // Uses up the inline value first and clears it, which is how the check at the end of the
        // loop knows that it was wanted. Otherwise it steps `i` on to the next argument and takes
        // that whatever it looks like: after --name, even "--unit" is the name.
        auto value = [&](std::string_view& v) {
            if (inline_value) {
                v = *inline_value;
                inline_value.reset();
                return true;
            }
            if (i + 1 >= args.size()) {
                error = std::string(opt) + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        // `n` may already hold the number when the range check fails. That does no harm, since a
        // false result ends the parsing.
        auto number = [&](int& n, int lo, int hi) {
            std::string_view v;
            if (!value(v))
                return false;
            if (!ParseInt(v, n) || n < lo || n > hi) {
                error = std::string(opt) + " takes a whole number from " + std::to_string(lo) +
                        " to " + std::to_string(hi) + ": " + std::string(v);
                return false;
            }
            return true;
        };
        // Guards the branches for layer options. Without a layer it fails, and the list serves
        // just to choose the message: a known option in the wrong place or an unknown one. A new
        // layer option belongs in the list as well as in a branch below.
        auto layer_only = [&]() {
            if (layer != nullptr)
                return true;
            static constexpr std::string_view kLayerOptions[] = {
                "--layer",   "--where",       "--sql",     "--dialect",     "--oo",
                "--type",    "--title",       "--label",   "--text1",       "--text2",
                "--text3",   "--link",        "--unnamed", "--short-names", "--boundaries",
                "--no-join", "--split-names", "--symbol",  "--color",       "--colour"};
            const bool known = std::find(std::begin(kLayerOptions), std::end(kLayerOptions), opt) !=
                               std::end(kLayerOptions);
            error = known ? std::string(opt) + " belongs to a layer: give --roads or --db first"
                          : "unknown option " + std::string(opt);
            return false;
        };
        std::string_view v;
        // --db takes two values, the number and then the source. In "--db=3 cities.csv" the number
        // comes from the inline value and the source from the next argument.
        if (opt == "--roads" || opt == "--db") {
            LayerPlan next;
            if (opt == "--roads") {
                next.kind = LayerKind::Roads;
                // The road file is database 0, which --db cannot give. The test for a number used
                // twice therefore also catches a second --roads.
                next.db = 0;
                next.title = "Roads";
            } else if (!number(next.db, 1, 24)) {
                return false;
            }
            if (!value(v))
                return false;
            next.source.path = std::string(v);
            for (const LayerPlan& l : plan.layers) {
                if (l.db == next.db) {
                    error = "database " + std::to_string(next.db) + " is given twice";
                    return false;
                }
            }
            plan.layers.push_back(std::move(next));
            layer = &plan.layers.back();
        } else if (opt == "--proj") {
            if (!value(v))
                return false;
            plan.projection = std::string(v);
        } else if (opt == "--name") {
            if (!value(v))
                return false;
            plan.name = std::string(v);
        } else if (opt == "--unit") {
            if (!value(v))
                return false;
            plan.unit = std::string(v);
        } else if (opt == "--unit-metres") {
            double m = 0;
            if (!value(v))
                return false;
            // Written as !(m > 0) so that a NaN, which compares false with everything, is turned
            // down together with zero and negative numbers.
            if (!ParseDouble(v, m) || !(m > 0)) {
                error = "--unit-metres takes a positive number";
                return false;
            }
            plan.unit_metres = m;
        } else if (opt == "--scale") {
            // Read into a local first, since plan.scale is optional and has to stay empty unless
            // --scale is given: the checks after the loop ask whether it is there.
            int s = 0;
            if (!number(s, 1, kMaxScale))
                return false;
            plan.scale = s;
        } else if (opt == "--width") {
            // The range starts at 1, so a width or height of 0 can stand for "not given" in the
            // checks after the loop.
            if (!number(plan.width, 1, 31000))
                return false;
        } else if (opt == "--height") {
            if (!number(plan.height, 1, 31000))
                return false;
        } else if (opt == "--margin") {
            if (!number(plan.margin, 0, 1000))
                return false;
        } else if (opt == "--zoom") {
            if (!number(plan.zoom, 1, 5))
                return false;
        } else if (opt == "--tolerance") {
            if (!value(v))
                return false;
            if (!ParseDouble(v, plan.tolerance) || plan.tolerance < 0) {
                error = "--tolerance takes a number of world units";
                return false;
            }
        } else if (opt == "--dir") {
            if (!value(v))
                return false;
            plan.dir = std::string(v);
        } else if (opt == "--join-gap") {
            if (!value(v))
                return false;
            if (!ParseDouble(v, plan.join_gap) || plan.join_gap < 0) {
                error = "--join-gap takes a number of world units";
                return false;
            }
        } else if (opt == "--overwrite") {
            plan.overwrite = true;
        } else if (opt == "--spacing") {
            // An absent spacing and a spacing of 0 differ: absent leaves the choice of points to
            // the import, 0 adds none. The optional is therefore set only here.
            double d = 0;
            if (!value(v))
                return false;
            if (!ParseDouble(v, d) || d < 0) {
                error = "--spacing takes a number of world units (0: no points added)";
                return false;
            }
            plan.spacing = d;
        } else if (opt == "--catalogue" || opt == "--catalog") {
            if (!value(v))
                return false;
            // Blanks around a name are no part of it, in guide.ini as here.
            const auto first = v.find_first_not_of(" \t");
            // A value of nothing but blanks becomes empty, which counts as no --catalogue at all.
            plan.catalogue =
                first == std::string_view::npos
                    ? std::string()
                    : std::string(v.substr(first, v.find_last_not_of(" \t") - first + 1));
        } else if (opt == "--fit") {
            if (!value(v))
                return false;
            plan.fit_given = true;
            if (v == "roads") {
                plan.fit.kind = FitRegion::Kind::Roads;
            } else if (v == "all") {
                plan.fit.kind = FitRegion::Kind::All;
            } else {
                double b[4];
                // The order is west, south, east, north. As west must be below east, a region
                // across the 180th meridian cannot be given with its east edge as a negative
                // longitude.
                if (!ParseList(v, b, 4) || b[0] >= b[2] || b[1] >= b[3]) {
                    error = "--fit takes roads, all or W,S,E,N (west < east, south < north)";
                    return false;
                }
                plan.fit.kind = FitRegion::Kind::Box;
                // A Box takes its corners as left, top, right, bottom, so north goes before south
                // here: "-125,24,-66,50" becomes {-125, 50, -66, 24}.
                plan.fit.lonlat = Box{b[0], b[3], b[2], b[1]};
            }
        } else if (!layer_only()) {
            // layer_only has set the error. The branches after this one are reached only when a
            // layer has been begun, so they use `layer` without a test for null; an option for the
            // map has to be handled above.
            return false;
        } else if (opt == "--layer") {
            if (!value(v))
                return false;
            layer->source.layer = std::string(v);
        } else if (opt == "--where") {
            if (!value(v))
                return false;
            layer->source.where = std::string(v);
        } else if (opt == "--sql") {
            if (!value(v))
                return false;
            layer->source.sql = std::string(v);
        } else if (opt == "--dialect") {
            if (!value(v))
                return false;
            layer->source.dialect = std::string(v);
        } else if (opt == "--oo") {
            if (!value(v))
                return false;
            // Added to a list and not replaced, since a source can take several open options.
            layer->source.open_options.emplace_back(v);
        } else if (opt == "--type") {
            if (!value(v))
                return false;
            // Checked before the value is looked at, so even "multi" is refused for the road file.
            // Its kind thus stays Roads, which the later checks build on.
            if (layer->kind == LayerKind::Roads) {
                error = "the road file is always a line database";
                return false;
            }
            if (v == "single") {
                layer->kind = LayerKind::SinglePoint;
            } else if (v == "multi") {
                layer->kind = LayerKind::MultiPoint;
            } else {
                error = "--type takes single or multi";
                return false;
            }
        } else if (opt == "--title") {
            if (!value(v))
                return false;
            layer->title = std::string(v);
        } else if (opt == "--label" || opt == "--text1" || opt == "--text2" || opt == "--text3" ||
                   opt == "--link") {
            if (!value(v))
                return false;
            // The five field options share one form, so the value is split once and the option
            // then picks its place.
            FieldSource f = FieldFrom(v);
            if (opt == "--label")
                layer->label = f;
            if (opt == "--text1")
                layer->texts[0] = f;
            if (opt == "--text2")
                layer->texts[1] = f;
            if (opt == "--text3")
                layer->texts[2] = f;
            if (opt == "--link")
                layer->link = f;
        } else if (opt == "--unnamed") {
            if (!value(v))
                return false;
            layer->unnamed = std::string(v);
        } else if (opt == "--short-names") {
            if (!value(v))
                return false;
            layer->short_names = std::string(v);
        } else if (opt == "--boundaries") {
            layer->boundaries = true;
        } else if (opt == "--no-join") {
            layer->join = false;
        } else if (opt == "--split-names") {
            // The kind is known as soon as the layer begins and --type cannot make a database the
            // road file, so this test does not depend on the order of the layer's options.
            if (layer->kind != LayerKind::Roads) {
                error =
                    "--split-names is for the road file (--roads): a database's lines of one "
                    "name always take records of their own";
                return false;
            }
            layer->split_names = true;
        } else if (opt == "--symbol") {
            if (!number(layer->symbol, 1, 8))
                return false;
        } else if (opt == "--color" || opt == "--colour") {
            double c[3];
            if (!value(v))
                return false;
            // The parts are read as doubles and checked before the conversion to int drops their
            // fractions: 127.9 becomes 127, while 255.5 is refused.
            if (!ParseList(v, c, 3) || c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] > 255 ||
                c[1] > 255 || c[2] > 255) {
                error = "--color takes R,G,B from 0 to 255";
                return false;
            }
            layer->red = static_cast<int>(c[0]);
            layer->green = static_cast<int>(c[1]);
            layer->blue = static_cast<int>(c[2]);
        } else {
            error = "unknown option " + std::string(opt);
            return false;
        }
        // A value still here was not asked for by the option: a switch such as --overwrite never
        // calls `value`, so "--overwrite=yes" ends here.
        if (inline_value) {
            error = std::string(opt) + " takes no value";
            return false;
        }
    }
    if (plan.projection.empty()) {
        error = "no projection given (--proj)";
        return false;
    }
    if (plan.layers.empty()) {
        error = "no layer given (--roads or --db)";
        return false;
    }
    // The two sides are equal when both a scale and a size are given, or neither is, and both
    // cases are wrong. A width alone counts as a size here and is caught by the next check.
    if (plan.scale.has_value() == (plan.width > 0 || plan.height > 0)) {
        error = "give either --scale or --width and --height";
        return false;
    }
    if (!plan.scale && (plan.width <= 0 || plan.height <= 0)) {
        error = "--width and --height go together";
        return false;
    }
    if (plan.name.empty())
        plan.name = plan.code;
    // Blanks at the ends were removed when the option was read, so they do not count towards the
    // length. The cast to unsigned matters where char is signed: the bytes of a letter beyond
    // ASCII would be negative there and pass for control characters. A tab within the name is
    // refused like a line break.
    if (!plan.catalogue.empty() &&
        (!mapdata::catalogue::FitsInEntry(plan.catalogue) ||
         plan.catalogue.size() > mapdata::catalogue::kMaxNameBytes ||
         std::any_of(plan.catalogue.begin(), plan.catalogue.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; }))) {
        error = "--catalogue takes a name of at most " +
                std::to_string(mapdata::catalogue::kMaxNameBytes) +
                " bytes without \",\", \":\" or line breaks";
        return false;
    }
    // Database 0 can come only from --roads, so finding it means that there is a road layer,
    // wherever it stands in the list.
    const bool has_roads = plan.layers.front().kind == LayerKind::Roads ||
                           std::any_of(plan.layers.begin(), plan.layers.end(),
                                       [](const LayerPlan& l) { return l.db == 0; });
    // The default depends on the layers, so it can be chosen only now that all of them are known.
    // The check that follows can then fail only for a "--fit roads" that was asked for.
    if (!plan.fit_given)
        plan.fit.kind = has_roads ? FitRegion::Kind::Roads : FitRegion::Kind::All;
    if (plan.fit.kind == FitRegion::Kind::Roads && !has_roads) {
        error = "--fit roads needs a road layer (--roads)";
        return false;
    }
    // A layer's options may come in any order, so its names can be checked only at the end.
    // --unnamed alone is enough: without a label a feature has no name of its own, and the fixed
    // one serves for all.
    for (const LayerPlan& l : plan.layers) {
        if (l.label.empty() && l.unnamed.empty()) {
            error = "layer " + l.source.path + " needs --label (or --unnamed for a fixed name)";
            return false;
        }
    }
    return true;
}

}  // namespace tvx::gis::import
