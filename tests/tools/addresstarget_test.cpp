// Real towns: every house number of an OpenStreetMap source whose street the map draws is
// found by the address index, near its house. The placement is Find Address's own: the
// program's lookup in the index (a number matched against the range of its parity) and its
// arithmetic on the first road record of the street as the program reads it (its first 199
// points); the distance is measured from the placed point to the house's projection onto its
// street, in metres: median at most 10 m, worst at most 30 m. tvx's own placement of the
// index it wrote is held to the same target. The figures are printed for each town.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "databases/addressindex.h"
#include "databases/addressplace.h"
#include "mapdata/record.h"
#include "tests/support/tempdir.h"
#include "tests/tools/toolsupport.h"
#include "tools/common/recordin.h"
#include "tools/gis/common/ogrsource.h"
#include "tools/gis/common/projection.h"
#include "tools/gis/import/importlayer.h"
#include "tools/gis/index/indexbuild.h"

namespace {

const std::filesystem::path kSource = TERRAVEX_SOURCE_DIR;

// How far Find Address may place a number from its street, in world units: 3 units aside on
// both axes (3 x sqrt 2) and up to one unit of cutting on each (sqrt 2).
constexpr double kBesideStreet = 4 * 1.41422;

struct House {
    std::string number;  // as the source has it
    std::string street;
    tvx::gis::XY lonlat;
};

// Every point and area of the OpenStreetMap file with a house number and a street.
std::vector<House> HousesOf(const std::string& osm) {
    std::vector<House> houses;
    const std::string fields[] = {"addr:housenumber", "addr:street"};
    for (const char* layer : {"points", "multipolygons"}) {
        tvx::gis::SourceRequest request;
        request.path = osm;
        request.layer = layer;
        std::ostringstream progress;
        std::string error;
        const auto data = tvx::gis::ReadSource(request, fields, progress, error);
        EXPECT_TRUE(data) << error;
        if (!data)
            continue;
        for (const auto& f : data->features) {
            if (!f.values[0].empty() && !f.values[1].empty() && f.anchor)
                houses.push_back({f.values[0], f.values[1], *f.anchor});
        }
    }
    return houses;
}

std::vector<tvx::gis::index::RangeItem> ItemsOf(const std::string& index, const std::string& name) {
    std::vector<tvx::gis::index::RangeItem> items;
    const auto at = index.find(name + "||");
    if (at == std::string::npos)
        return items;
    const auto list = at + name.size() + 2;
    const auto end = index.find("||", list);
    for (std::size_t i = list; i + 8 <= end; i += 8) {
        std::int16_t v[4];
        std::memcpy(v, index.data() + i, 8);
        items.push_back({v[0], v[1], v[2], v[3]});
    }
    return items;
}

// How many houses a placement found, and how far from their houses, in metres.
struct Placed {
    std::size_t found = 0;
    double median = 0;
    double worst = 0;
};

struct Figures {
    std::size_t houses = 0;  // whose street the map draws
    Placed program;          // by Find Address's lookup and arithmetic
    Placed tvx;              // by tvx's placement of the index it wrote
};

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

Placed Summary(const std::vector<double>& distances) {
    return {distances.size(), Median(distances),
            distances.empty() ? 0 : *std::max_element(distances.begin(), distances.end())};
}

// The figures for the map `code` in `dir`, whose index was made from `osm`.
Figures Measure(const std::filesystem::path& dir, const std::string& code, const std::string& osm,
                const std::string& town) {
    Figures f;
    std::string error;
    const auto projection = tvx::gis::LoadProjection((dir / (code + ".ini")).string(), error);
    EXPECT_TRUE(projection) << error;
    const auto roads = tvx::ReadRecordFileWhole((dir / (code + "0.fil")).string(),
                                                mapdata::RecordType::MultiPoint, error);
    EXPECT_TRUE(roads) << error;
    if (!projection || !roads)
        return f;
    const std::string index_path = (dir / (code + ".idx")).string();
    const std::string index = ReadText(index_path);
    const double per_metre = projection->second.k / projection->first.metres_per_unit();
    std::vector<double> program, by_tvx;
    for (const House& h : HousesOf(osm)) {
        int number = 0;
        const auto [end, ec] =
            std::from_chars(h.number.data(), h.number.data() + h.number.size(), number);
        if (ec != std::errc() || end == h.number.data())
            continue;
        const std::string name = tvx::NameFit(h.street, tvx::gis::import::kNameBytes);
        // The first road record of the name: the one the index describes.
        const auto road = std::find_if(roads->begin(), roads->end(),
                                       [&](const tvx::OutRecord& r) { return r.name == name; });
        if (road == roads->end())
            continue;  // a street the map does not draw
        ++f.houses;
        const tvx::gis::XY house = projection->second.ToWorld(*projection->first.Forward(h.lonlat));
        const auto on = tvx::gis::index::NearestOnRoad(*road, house, road->points.size());
        EXPECT_TRUE(on);
        if (!on)
            continue;
        const auto metres = [&](mapdata::WorldPoint at) {
            return std::hypot(at.x - on->point.x, at.y - on->point.y) / per_metre;
        };
        // The record as the program reads it.
        const std::vector<mapdata::WorldPoint> read(
            road->points.begin(),
            road->points.begin() +
                static_cast<std::ptrdiff_t>(std::min<std::size_t>(road->points.size(), 199)));
        const databases::address::Match match =
            databases::address::LookUpAddress(index_path, name, number);
        if (match.result == databases::address::Lookup::Found && match.item >= 1 &&
            match.item < read.size()) {
            const mapdata::WorldPoint placed = databases::address::PlaceAddress(
                read[match.item - 1], read[match.item], number, match.range);
            program.push_back(metres(placed));
            // Beside its street: the side offset of 3 units on each axis and the cut of each
            // coordinate to whole units.
            const auto street =
                tvx::gis::index::NearestOnRoad(*road, {double(placed.x), double(placed.y)});
            EXPECT_TRUE(street && street->distance <= kBesideStreet)
                << town << ": " << h.number << " " << h.street << " is placed "
                << (street ? street->distance : -1) << " units from its street";
            std::cout << town << ": " << h.number << " " << h.street << ": " << program.back()
                      << " m\n";
        } else {
            ADD_FAILURE() << town << ": Find Address does not find " << h.number << " " << h.street;
        }
        mapdata::WorldPoint at{};
        if (tvx::gis::index::PlaceNumber(read, ItemsOf(index, name), number, at)) {
            by_tvx.push_back(metres(at));
        } else {
            ADD_FAILURE() << town << ": tvx does not place " << h.number << " " << h.street;
        }
    }
    f.program = Summary(program);
    f.tvx = Summary(by_tvx);
    std::cout << town << ": " << f.houses << " house numbers on drawn streets; Find Address "
              << f.program.found << " found, median " << f.program.median << " m, worst "
              << f.program.worst << " m; tvx's placement " << f.tvx.found << " found, median "
              << f.tvx.median << " m, worst " << f.tvx.worst << " m\n";
    return f;
}

void ExpectTarget(const Figures& f) {
    EXPECT_GT(f.houses, 0u);
    for (const Placed& placed : {f.program, f.tvx}) {
        EXPECT_EQ(placed.found, f.houses);
        EXPECT_LE(placed.median, 10.0);
        EXPECT_LE(placed.worst, 30.0);
    }
}

TEST(AddressTarget, TheSampleMapOakFindsEveryHouseOfItsSource) {
    ExpectTarget(Measure(kSource / "data", "oak",
                         (kSource / "data/sources/west-oakland.osm").string(), "oak"));
}

TEST(AddressTarget, AGermanTownMadeAsTheReadmeSaysFindsEveryHouse) {
    // A few streets of a small town, imported and indexed as "Making maps" says.
    TempDir dir;
    const auto import = ImportGermanTown(dir.path().string());
    ASSERT_EQ(import.status, 0) << import.err;
    const std::string osm = GermanTownSource();
    const auto index =
        RunTool(tvx::RunIndex, {"gt", "--dir", dir.path().string(), "--numbers", osm});
    ASSERT_EQ(index.status, 0) << index.err;
    std::cout << import.out << index.out;
    ExpectTarget(Measure(dir.path(), "gt", osm, "town"));
}

}  // namespace
