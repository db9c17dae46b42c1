#pragma once
// The projection of a map: longitude / latitude to projected metres through PROJ (by way of
// OGR), and the fit that places the projected region into the map's world units, x to the
// right and y downwards. Both are kept in the map setup file so that export can invert them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tools/gis/common/geometry.h"

namespace tvx::gis {

class Projection {
public:
    // A projection from a PROJ string ("+proj=aea ...") or any definition OGR takes
    // ("EPSG:5070"); empty with `error` set when it is not one, or not in linear units.
    static std::optional<Projection> Create(std::string_view definition, std::string& error);

    Projection(Projection&&) noexcept;
    Projection& operator=(Projection&&) noexcept;
    ~Projection();

    // Longitude / latitude (degrees, WGS 84) to projected coordinates; empty when PROJ fails.
    std::optional<XY> Forward(XY lonlat) const;
    // Projected coordinates back to longitude / latitude.
    std::optional<XY> Inverse(XY projected) const;
    // Metres in one projected unit.
    double metres_per_unit() const { return metres_per_unit_; }
    const std::string& definition() const { return definition_; }

private:
    struct Impl;
    explicit Projection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::string definition_;
    double metres_per_unit_ = 1;
};

// World units from projected coordinates: x = (e - east0) * k, y = (north0 - n) * k.
struct Fit {
    double k = 1;       // world units per projected unit
    double east0 = 0;   // projected easting of world x = 0
    double north0 = 0;  // projected northing of world y = 0

    XY ToWorld(XY projected) const {
        return {(projected.x - east0) * k, (north0 - projected.y) * k};
    }
    XY FromWorld(XY world) const { return {world.x / k + east0, north0 - world.y / k}; }
};

// The metres in one unit of a distance unit name ("miles", "feet", "yards", "km", "metres"...),
// with a count before it where one is given ("100 km"), or empty when the name is not known.
std::optional<double> MetresPerUnitName(std::string_view unit);

// Where the projection and fit are kept: a section of the map setup file that the program does
// not read.
inline constexpr std::string_view kImportSection = "tvx";

// Writes the projection and fit into the map setup file at `path`; false when a write failed.
bool StoreProjection(std::string_view path, const Projection& projection, const Fit& fit);
// Reads them back; empty with `error` set when the file has none (a map not made by tvx import).
std::optional<std::pair<Projection, Fit>> LoadProjection(std::string_view path, std::string& error);

}  // namespace tvx::gis
