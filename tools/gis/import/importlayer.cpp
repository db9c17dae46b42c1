/*
 * Turns the features of one source layer into drafts with fitted names, and projects their
 * coordinates in a separate step. ReadLayer gathers the attributes the plan mentions into one list
 * of fields, and that list is the key by which later values are looked up. A layer then goes one
 * of two ways: its polygons become the lines between them, named after their owners, or its
 * features become drafts one by one. ProjectDrafts changes the drafts in place and must run once,
 * since a second run would take projected coordinates for source ones.
 */
#include "tools/gis/import/importlayer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "mapdata/mapfiles.h"
#include "tools/common/recordout.h"
#include "tools/gis/common/ogrsource.h"
#include "tools/gis/import/boundaries.h"

namespace tvx::gis::import {

namespace {

// The carriage return is in the set because std::getline leaves it at the end of each line of a
// file with CRLF endings.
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
        // The split is at the first comma, so a long name cannot hold one but a short name can. A
        // long name given twice keeps its last short form.
        names[Trimmed(line.substr(0, comma))] = Trimmed(line.substr(comma + 1));
    }
    return names;
}

std::string ValueOf(const FieldSource& f, const SourceFeature& feature,
                    const std::vector<std::string>& fields) {
    if (f.attribute.empty())
        return f.text;
    // A feature's values are read in the order of `fields`, so the attribute's place there is the
    // index of its value; a feature with too few values gives an empty string.
    const auto at = std::find(fields.begin(), fields.end(), f.attribute) - fields.begin();
    return static_cast<std::size_t>(at) < feature.values.size()
               ? feature.values[static_cast<std::size_t>(at)]
               : "";
}

// A name (or text, `fit` says which) that fits a record, its short form where the whole one
// does not.
std::string FitName(const std::string& name, const std::map<std::string, std::string>& shorts,
                    std::string (*fit)(std::string_view, std::size_t) = NameFit) {
    // The fit with the wide limit of 1000 measures the name before it is cut down. The short form
    // is looked up by the unfitted name and then goes through the same fit.
    if (fit(name, 1000).size() > kNameBytes) {
        if (auto it = shorts.find(name); it != shorts.end())
            return fit(it->second, kNameBytes);
    }
    return fit(name, kNameBytes);
}

// The name of a boundary: the names of the polygons on either side, joined by "/", in
// alphabetical order; their short forms when the whole would not fit.
std::string BoundaryName(const std::vector<int>& owners, const std::vector<std::string>& names,
                         const std::map<std::string, std::string>& shorts) {
    std::vector<std::string> parts;
    for (int o : owners)
        parts.push_back(FieldFit(names[static_cast<std::size_t>(o)], 1000));
    // Sorting gives one pair of neighbours the same name whatever the order of the owners: "Kent"
    // and "Essex" always make "Essex/Kent". Empty names sort first, so they leave no stray slash.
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
    std::string whole = join(false);
    // The second join replaces every part that has a short form, not just enough of them to fit;
    // the order stays that of the long names.
    if (whole.size() > kNameBytes && !shorts.empty())
        whole = join(true);
    return NameFit(whole, kNameBytes);
}

}  // namespace

std::optional<LayerDrafts> ReadLayer(const LayerPlan& layer, std::ostream& err,
                                     std::string& error) {
    std::vector<std::string> fields;
    for (const FieldSource* f :
         {&layer.label, &layer.texts[0], &layer.texts[1], &layer.texts[2], &layer.link}) {
        // An attribute used twice, say for the label and a text, is requested once, and both uses
        // read the same value.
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
    SourceRequest source = layer.source;
    source.osm_layer = layer.kind == LayerKind::SinglePoint ? "points" : "lines";
    auto data = ReadSource(source, fields, err, error);
    if (!data)
        return std::nullopt;
    // A field that no feature has is a mistake in the command, not a map without names.
    for (std::size_t n = 0; n < fields.size(); ++n) {
        if (!data->features.empty() && !data->field_found[n]) {
            error = source.path + " (" + data->layer_name + ") has no field " + fields[n] + ": " +
                    data->offered;
            return std::nullopt;
        }
    }

    LayerDrafts out;
    out.features = data->features.size();
    if (layer.boundaries) {
        // These three lists run in parallel and hold only features with rings, so an owner is an
        // index into them and not into the features. If feature 0 has no rings, owners 0 and 1 are
        // features 1 and 2, and feature_of leads back to them.
        std::vector<std::vector<Polyline>> polygons;
        std::vector<std::string> names;
        std::vector<std::size_t> feature_of;  // of each polygon
        for (std::size_t i = 0; i < data->features.size(); ++i) {
            auto& f = data->features[i];
            if (f.rings.empty())
                continue;
            feature_of.push_back(i);
            std::string name = ValueOf(layer.label, f, fields);
            if (FieldFit(name, kNameBytes).empty())
                name = layer.unnamed;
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
            for (int o : line.owners)
                d.sources.push_back(feature_of[static_cast<std::size_t>(o)]);
            out.drafts.push_back(std::move(d));
        }
        return out;
    }
    for (std::size_t i = 0; i < data->features.size(); ++i) {
        auto& f = data->features[i];
        Draft d;
        d.sources = {i};
        d.name = FitName(ValueOf(layer.label, f, fields), shorts);
        // The name is settled before the geometry is looked at, so a feature without a name counts
        // as unnamed even if it has no geometry either.
        if (d.name.empty())
            d.name = NameFit(layer.unnamed, kNameBytes);
        if (d.name.empty()) {
            ++out.unnamed;
            continue;
        }
        if (layer.kind == LayerKind::SinglePoint) {
            for (int t = 0; t < 3; ++t) {
                d.texts[static_cast<std::size_t>(t)] =
                    FitName(ValueOf(layer.texts[t], f, fields), shorts, FieldFit);
            }
            d.link = FieldFit(ValueOf(layer.link, f, fields), kLinkBytes);
            // A bad code costs the draft its link only; the feature itself is still kept.
            if (!d.link.empty() && !mapdata::IsValidMapCode(d.link, kLinkBytes)) {
                ++out.bad_links;
                d.link.clear();
            }
            d.point = f.anchor;
            if (!d.point)
                continue;
        } else {
            // Rings are added as plain lines, so a polygon in a layer without boundaries is drawn
            // as its outlines. The geometry is moved out of the feature, which is not read again.
            d.lines = std::move(f.lines);
            for (auto& ring : f.rings)
                d.lines.push_back(std::move(ring));
            if (d.lines.empty())
                continue;
        }
        out.drafts.push_back(std::move(d));
    }
    // This is an error only when missing names left the layer empty; a layer with no features, or
    // none with usable geometry, returns without drafts.
    if (out.drafts.empty() && out.unnamed > 0) {
        error = "none of the " + std::to_string(out.unnamed) +
                (layer.boundaries ? " boundary lines of " : " features of ") + source.path + " (" +
                data->layer_name + ") has a name in " +
                (layer.label.attribute.empty() ? "--label" : layer.label.attribute) +
                ": give --unnamed TEXT to name the features without one, or --label =TEXT for "
                "one name for all";
        return std::nullopt;
    }
    return out;
}

namespace {

std::optional<XY> ProjectPoint(XY p, const Projection& projection) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        return std::nullopt;
    }
    auto q = projection.Forward(p);
    // The result is tested as well as the input, so that no infinity or NaN gets into the drafts.
    if (!q || !std::isfinite(q->x) || !std::isfinite(q->y)) {
        return std::nullopt;
    }
    return q;
}

}  // namespace

void ProjectDrafts(std::vector<Draft>& drafts, const Projection& projection) {
    for (Draft& d : drafts) {
        if (d.point) {
            d.point = ProjectPoint(*d.point, projection);
        }
        for (Polyline& line : d.lines) {
            Polyline projected;
            projected.reserve(line.size());
            // A dropped point joins its two neighbours directly, and a line may end up empty.
            // Drafts are not removed here, so later code must accept one without a point or with
            // empty lines.
            for (XY p : line) {
                if (auto q = ProjectPoint(p, projection)) {
                    projected.push_back(*q);
                }
            }
            line = std::move(projected);
        }
    }
}

}  // namespace tvx::gis::import
