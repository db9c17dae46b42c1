/*
 * Works out where a region of projected coordinates lies on the map and at what scale. The region
 * is an Extent, gathered either from projected drafts or from a longitude and latitude box, and
 * PlaceRegion turns it into a Placement. With a scale given, the size follows from it; with a size
 * given, the largest whole scale that fits is chosen, in a longer unit if need be. Both ways end
 * in the same centring step, and failures return nothing with the reason in `error`.
 */
#include "tools/gis/import/mapfit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace tvx::gis::import {

namespace {

// A unit's name after "per": "world units per metre", "per foot"; other names stay as given.
std::string UnitSingular(const std::string& unit) {
    static constexpr std::pair<std::string_view, std::string_view> kPlurals[] = {
        {"metres", "metre"},
        {"meters", "meter"},
        {"kilometres", "kilometre"},
        {"kilometers", "kilometer"},
        {"miles", "mile"},
        {"nautical miles", "nautical mile"},
        {"feet", "foot"},
        {"yards", "yard"},
    };
    for (const auto& [plural, singular] : kPlurals) {
        if (unit == plural)
            return std::string(singular);
    }
    return unit;
}

}  // namespace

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

std::optional<Extent> BoxExtent(const Box& lonlat, const Projection& projection) {
    Extent e;
    // A straight edge in longitude and latitude may bulge once projected, so 65 points along each
    // edge are tried and not just the corners. Points that do not project are passed over; the box
    // fails only when none do.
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

namespace {

std::optional<Placement> TooLarge(double width, double height, std::string& error) {
    std::ostringstream s;
    // The default precision of 6 would print a large size as 1.2e+06.
    s.precision(15);
    s << "the map would be " << width << " x " << height << " world units; at most "
      << kMaxCoordinate << " fit the record files: choose a smaller scale";
    error = s.str();
    return std::nullopt;
}

// The unit `times` as long: "100 km" from "km", "1000 km" from "10 km".
std::string UnitTimes(const std::string& unit, double times) {
    double count = 1;
    std::string_view name = unit;
    if (const auto space = unit.find(' '); space != std::string::npos) {
        const auto [end, ec] = std::from_chars(unit.data(), unit.data() + space, count);
        // The number must reach right up to the space. "nautical miles" has none, so it stays
        // whole with a count of 1, and "10x km" is not taken for 10.
        if (ec == std::errc() && end == unit.data() + space && count > 0 &&
            unit.find_first_not_of(' ', space) != std::string::npos) {
            name = std::string_view(unit).substr(unit.find_first_not_of(' ', space));
        } else {
            count = 1;
        }
    }
    std::ostringstream s;
    s.precision(12);
    s << count * times << " " << name;
    return s.str();
}

// The unit's name in the map setup file has room for 19 bytes.
constexpr std::size_t kUnitBytes = 19;

}  // namespace

std::optional<Placement> PlaceRegion(const ImportPlan& plan, const Extent& region,
                                     double unit_metres, const Projection& projection,
                                     std::string& error) {
    // The floor keeps the divisions below defined when the region is a single point or a straight
    // north-south or east-west line.
    const double dx = std::max(region.max_x - region.min_x, 1e-9);
    const double dy = std::max(region.max_y - region.min_y, 1e-9);
    // World units per projected unit for one world unit per map unit.
    const double per_unit = projection.metres_per_unit() / unit_metres;
    Placement p;
    if (plan.scale) {
        p.scale = *plan.scale;
        // For a projection in metres and a unit of 1000 metres, per_unit is 0.001, so scale 50
        // gives k = 0.05; a region 20000 metres wide takes 1000 world units, plus the margins.
        p.fit.k = *plan.scale * per_unit;
        // The size is worked out in floating point: a large region at a large scale goes far
        // beyond the range of int.
        const double width = std::ceil(dx * p.fit.k) + 2.0 * plan.margin;
        const double height = std::ceil(dy * p.fit.k) + 2.0 * plan.margin;
        // Written as a negation so that NaN fails too. It must come before the casts, as
        // converting a double beyond the range of int is undefined.
        if (!(width <= kMaxCoordinate && height <= kMaxCoordinate))
            return TooLarge(width, height, error);
        p.width = static_cast<int>(width);
        p.height = static_cast<int>(height);
    } else {
        p.width = plan.width;
        p.height = plan.height;
        const double inner_w = plan.width - 2.0 * plan.margin;
        const double inner_h = plan.height - 2.0 * plan.margin;
        if (inner_w <= 0 || inner_h <= 0) {
            error = "the margin leaves no room in the map";
            return std::nullopt;
        }
        // The tighter of the two directions decides, so the region fits in both.
        const double largest_k = std::min(inner_w / dx, inner_h / dy);
        double per = per_unit;
        double exact = largest_k / per;
        // A scale of at least 10 keeps what is lost to the whole number below a tenth.
        for (double times = 10; exact < 1 && times <= 1e9; times *= 10) {
            // At 0.05 world units per km, 10 and 100 times give 0.5 and 5, still under 10; 1000
            // times gives 50, so the unit becomes "1000 km" and the loop ends.
            if (largest_k / (per_unit / times) >= 10) {
                per = per_unit / times;
                exact = largest_k / per;
                p.unit = UnitTimes(plan.unit, times);
            }
        }
        if (!(exact >= 1 && exact < kMaxScale + 1) || p.unit.size() > kUnitBytes) {
            std::ostringstream s;
            s << "the scale would be " << exact << " world units per " << UnitSingular(plan.unit)
              << (exact < 1 ? ", below 1: make the map larger or the unit longer"
                            : ", above " + std::to_string(kMaxScale) +
                                  ": make the map smaller or the unit shorter");
            error = s.str();
            return std::nullopt;
        }
        // The small addition keeps a scale such as 24.9999999999, short only by rounding, from
        // dropping to 24.
        p.scale = static_cast<int>(std::floor(exact + 1e-9));
        // k is worked out again from the whole scale, so the two agree exactly. An exact scale of
        // 12.5 becomes 12, and fill is 0.96.
        p.fit.k = p.scale * per;
        p.fill = p.fit.k / largest_k;
        if (p.width > kMaxCoordinate || p.height > kMaxCoordinate)
            return TooLarge(p.width, p.height, error);
    }
    // The region sits in the middle of the map.
    p.fit.east0 = region.min_x - (p.width - dx * p.fit.k) / (2 * p.fit.k);
    p.fit.north0 = region.max_y + (p.height - dy * p.fit.k) / (2 * p.fit.k);
    return p;
}

}  // namespace tvx::gis::import
