/*
 * Converts between longitude / latitude and projected coordinates through a pair of OGR
 * transformations, reads distance units, and keeps a projection with its fit in the map setup
 * file. Create checks a definition and builds both directions at once, so Forward and Inverse only
 * have to apply them. StoreProjection writes the definition text and the three numbers of the fit;
 * LoadProjection reads them back and passes the text through Create again, so a stored projection
 * meets the same checks as a fresh one.
 */
#include "tools/gis/common/projection.h"

#include <ogr_spatialref.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/base/profile.h"

namespace tvx::gis {

namespace {

// OGR's factory hands out transformations that must go back through DestroyCT, not a plain delete.
struct TransformDeleter {
    void operator()(OGRCoordinateTransformation* t) const {
        OGRCoordinateTransformation::DestroyCT(t);
    }
};
using Transform = std::unique_ptr<OGRCoordinateTransformation, TransformDeleter>;

std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Seventeen significant digits bring a double back exactly when it is read again, so the fit does
// not drift between store and load.
std::string Number(double v) {
    std::array<char, 64> buf{};
    std::snprintf(buf.data(), buf.size(), "%.17g", v);
    return buf.data();
}

// The whole text must be a number: "" and "1.5x" both give empty. "inf" and "nan" do parse, so the
// caller has to test for finite values itself.
std::optional<double> ParseNumber(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

}  // namespace

struct Projection::Impl {
    Transform forward;
    Transform inverse;
};

Projection::Projection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// These are defaulted here, where Impl is complete, as unique_ptr needs to destroy it. A
// moved-from Projection has no Impl, so Forward and Inverse must not be called on it.
Projection::Projection(Projection&&) noexcept = default;
Projection& Projection::operator=(Projection&&) noexcept = default;
Projection::~Projection() = default;

std::optional<Projection> Projection::Create(std::string_view definition, std::string& error) {
    OGRSpatialReference geographic;
    geographic.SetWellKnownGeogCS("WGS84");
    // Keeps x as longitude and y as latitude; by its own axis order WGS 84 would put latitude
    // first and swap the coordinates.
    geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRSpatialReference target;
    const std::string text(definition);
    if (text.empty() || target.SetFromUserInput(text.c_str()) != OGRERR_NONE) {
        error = "not a projection: " + text;
        return std::nullopt;
    }
    target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    // A geographic system is refused here: its units are degrees, which have no fixed length in
    // metres.
    if (!target.IsProjected()) {
        error = "not a projection with linear units (a projected system is needed): " + text;
        return std::nullopt;
    }
    auto impl = std::make_unique<Impl>();
    impl->forward.reset(OGRCreateCoordinateTransformation(&geographic, &target));
    impl->inverse.reset(OGRCreateCoordinateTransformation(&target, &geographic));
    if (!impl->forward || !impl->inverse) {
        error = "PROJ cannot transform to " + text;
        return std::nullopt;
    }
    Projection p(std::move(impl));
    p.definition_ = text;
    p.metres_per_unit_ = target.GetLinearUnits();
    // Written as a negation so that a NaN falls back to 1 as well as zero or a negative number.
    if (!(p.metres_per_unit_ > 0))
        p.metres_per_unit_ = 1;
    return p;
}

namespace {

// The transformation overwrites its arguments, so it works on the by-value copy and the caller's
// point stays as it was.
std::optional<XY> Apply(OGRCoordinateTransformation& transform, XY p) {
    if (!transform.Transform(1, &p.x, &p.y))
        return std::nullopt;
    return p;
}

}  // namespace

std::optional<XY> Projection::Forward(XY lonlat) const {
    return Apply(*impl_->forward, lonlat);
}

std::optional<XY> Projection::Inverse(XY projected) const {
    return Apply(*impl_->inverse, projected);
}

std::optional<double> MetresPerUnitName(std::string_view unit) {
    struct Known {
        const char* name;
        double metres;
    };
    static constexpr Known kKnown[] = {
        {"mile", 1609.344},
        {"miles", 1609.344},
        {"mi", 1609.344},
        {"foot", 0.3048},
        {"feet", 0.3048},
        {"ft", 0.3048},
        {"yard", 0.9144},
        {"yards", 0.9144},
        {"yd", 0.9144},
        {"km", 1000},
        {"kilometre", 1000},
        {"kilometres", 1000},
        {"kilometer", 1000},
        {"kilometers", 1000},
        {"m", 1},
        {"metre", 1},
        {"metres", 1},
        {"meter", 1},
        {"meters", 1},
        {"nautical miles", 1852},
        {"nm", 1852},
    };
    // A count before the name: "100 km" is a unit of 100 kilometres.
    double count = 1;
    // Only a leading digit starts a count, so "nautical miles" keeps its space and is looked up
    // whole. The search for a space comes first, which keeps front() off an empty text.
    if (const auto space = unit.find(' ');
        space != std::string_view::npos && unit.front() >= '0' && unit.front() <= '9') {
        const auto [end, ec] = std::from_chars(unit.data(), unit.data() + space, count);
        // The count must fill all the text before the space and be above zero: "0 km" and "1x km"
        // are refused.
        if (ec != std::errc() || end != unit.data() + space || !(count > 0) ||
            !std::isfinite(count)) {
            return std::nullopt;
        }
        const auto name = unit.find_first_not_of(' ', space);
        if (name == std::string_view::npos)
            return std::nullopt;
        unit.remove_prefix(name);
    }
    const std::string lowered = Lowered(unit);
    for (const Known& k : kKnown) {
        // For "100 km" the name left is "km", giving 100 * 1000 = 100000 metres; without a count
        // the factor is 1.
        if (lowered == k.name)
            return count * k.metres;
    }
    return std::nullopt;
}

bool StoreProjection(std::string_view path, const Projection& projection, const Fit& fit) {
    const std::string section(kImportSection);
    // The keys are written in turn and the first failure ends the chain, so the later ones are not
    // tried.
    return platform::WritePrivateProfileString(section, "projection", projection.definition(),
                                               path) &&
           platform::WritePrivateProfileString(section, "k", Number(fit.k), path) &&
           platform::WritePrivateProfileString(section, "east0", Number(fit.east0), path) &&
           platform::WritePrivateProfileString(section, "north0", Number(fit.north0), path);
}

std::optional<std::pair<Projection, Fit>> LoadProjection(std::string_view path,
                                                         std::string& error) {
    const std::string section(kImportSection);
    const std::string definition =
        platform::GetPrivateProfileString(section, "projection", "", path);
    const auto k = ParseNumber(platform::GetPrivateProfileString(section, "k", "", path));
    const auto e0 = ParseNumber(platform::GetPrivateProfileString(section, "east0", "", path));
    const auto n0 = ParseNumber(platform::GetPrivateProfileString(section, "north0", "", path));
    const auto finite = [](std::optional<double> v) { return v && std::isfinite(*v); };
    // A missing key reads as "" and fails to parse, so it ends here too. k must be above zero
    // because Fit::FromWorld divides by it.
    if (definition.empty() || !finite(k) || !finite(e0) || !finite(n0) || !(*k > 0)) {
        error = std::string(path) + " holds no projection (section [" + section +
                "] with projection, k, east0, north0): was the map made by tvx import?";
        return std::nullopt;
    }
    auto projection = Projection::Create(definition, error);
    if (!projection)
        return std::nullopt;
    return std::pair<Projection, Fit>{std::move(*projection), Fit{*k, *e0, *n0}};
}

}  // namespace tvx::gis
