// A small OpenStreetMap town made here, as a map maker would import it: house numbers on
// streets that run either way, a name longer than a record holds, buildings as points and as
// areas. Every known house number is found at its building, distances keep their length, and
// a click anywhere along a drawn road names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "mapdata/record.h"
#include "platform/base/profile.h"
#include "tests/support/tempdir.h"
#include "tests/tools/toolsupport.h"
#include "tools/common/recordin.h"
#include "tools/gis/common/projection.h"
#include "tools/gis/index/indexbuild.h"

namespace {

constexpr double kLat0 = 50.0;
constexpr double kMetresPerDegreeLat = 111229.0;  // at 50 N
constexpr double kMetresPerDegreeLon = 71696.0;
const std::string kProj = "+proj=tmerc +lon_0=10.003 +lat_0=50.001 +datum=WGS84 +units=m";

struct House {
    int number;
    std::string street;  // as OpenStreetMap has it
    double lon, lat;
};

struct Town {
    std::string osm;
    std::vector<House> houses;
};

// Two streets 430 m long, 220 m apart: "Richard-Wagner-Straße" drawn from west to east with its
// numbers growing eastwards (along the way), "Lindenallee" drawn from east to west with its
// numbers growing eastwards too (against the way). Even numbers on the north side, odd on the
// south, 10 m off the street; every third house a building outline, the others address points.
// Beside them a road named "!Exit 12".
Town MakeTown() {
    Town town;
    std::ostringstream osm;
    osm.precision(10);
    osm << "<?xml version=\"1.0\"?>\n<osm version=\"0.6\">\n";
    int id = 1;
    auto node = [&](double lon, double lat, const std::string& tags = "") {
        osm << "<node id=\"" << id << "\" version=\"1\" lat=\"" << lat << "\" lon=\"" << lon
            << "\">" << tags << "</node>\n";
        return id++;
    };
    auto way = [&](const std::vector<int>& nodes, const std::string& tags) {
        osm << "<way id=\"" << id++ << "\" version=\"1\">";
        for (int n : nodes)
            osm << "<nd ref=\"" << n << "\"/>";
        osm << tags << "</way>\n";
    };
    auto tag = [](const std::string& k, const std::string& v) {
        return "<tag k=\"" + k + "\" v=\"" + v + "\"/>";
    };
    struct Street {
        std::string name;
        double lat;
        bool west_to_east;
    } streets[] = {{"Richard-Wagner-Straße", kLat0, true},
                   {"Lindenallee", kLat0 + 220 / kMetresPerDegreeLat, false}};
    const double west = 10.0, east = 10.0 + 430 / kMetresPerDegreeLon;
    for (const Street& s : streets) {
        std::vector<int> nodes;
        for (int i = 0; i <= 4; ++i) {
            const double t = s.west_to_east ? i / 4.0 : 1 - i / 4.0;
            nodes.push_back(node(west + (east - west) * t, s.lat));
        }
        way(nodes, tag("highway", "residential") + tag("name", s.name));
        for (int n = 1; n <= 40; ++n) {
            const double along = 15 + (n - 1) / 2 * 20.0;  // metres from the west end
            const double side = (n % 2 == 0 ? 10 : -10) / kMetresPerDegreeLat;
            const double lon = west + along / kMetresPerDegreeLon;
            const double lat = s.lat + side;
            const std::string address =
                tag("addr:housenumber", std::to_string(n)) + tag("addr:street", s.name);
            if (n % 3 == 0) {
                const double dx = 3 / kMetresPerDegreeLon, dy = 3 / kMetresPerDegreeLat;
                const int a = node(lon - dx, lat - dy), b = node(lon + dx, lat - dy),
                          c = node(lon + dx, lat + dy), d = node(lon - dx, lat + dy);
                way({a, b, c, d, a}, tag("building", "yes") + address);
            } else {
                node(lon, lat, address);
            }
            town.houses.push_back({n, s.name, lon, lat});
        }
    }
    const int a = node(west, kLat0 + 110 / kMetresPerDegreeLat);
    const int b = node(east, kLat0 + 110 / kMetresPerDegreeLat);
    way({a, b}, tag("highway", "primary") + tag("name", "!Exit 12"));
    osm << "</osm>\n";
    town.osm = osm.str();
    return town;
}

struct ImportedTown {
    TempDir dir;
    Town town;
    CommandRun import, index;
    std::vector<tvx::OutRecord> roads;
    ImportedTown(std::vector<std::string> map_options) {
        town = MakeTown();
        WriteText(dir.File("town.osm"), town.osm);
        std::vector<std::string> args{"twn", "--dir", dir.path().string(), "--proj", kProj};
        args.insert(args.end(), map_options.begin(), map_options.end());
        args.insert(args.end(), {"--roads", dir.File("town.osm"), "--layer", "lines", "--where",
                                 "highway IS NOT NULL", "--label", "name"});
        import = RunTool(tvx::RunImport, args);
        index = RunTool(tvx::RunIndex, {"twn", "--dir", dir.path().string(), "--numbers",
                                        dir.File("town.osm"), "--block", "100"});
        std::string error;
        if (auto r = tvx::ReadRecordFileWhole(dir.File("twn0.fil"), mapdata::RecordType::MultiPoint,
                                              error)) {
            roads = *r;
        }
    }
    const tvx::OutRecord* Road(const std::string& name) const {
        for (const auto& r : roads) {
            if (r.name == name)
                return &r;
        }
        return nullptr;
    }
};

TEST(Town, EveryHouseNumberIsFoundAtItsBuilding) {
    ImportedTown t({"--unit", "metres", "--scale", "2"});
    ASSERT_EQ(t.import.status, 0) << t.import.err;
    ASSERT_EQ(t.index.status, 0) << t.index.err;
    EXPECT_NE(t.index.out.find("3 streets, 2 of them through known house numbers"),
              std::string::npos)
        << t.index.out;
    EXPECT_EQ(t.index.out.find("without a street nearby"), std::string::npos) << t.index.out;
    EXPECT_EQ(t.index.out.find("against the road's direction"), std::string::npos) << t.index.out;
    EXPECT_NE(t.index.out.find("1 roads turned round"), std::string::npos) << t.index.out;
    std::string error;
    const auto projection = tvx::gis::LoadProjection(t.dir.File("twn.ini"), error);
    ASSERT_TRUE(projection) << error;
    // The index as Find Address reads it: the first street record of the road's name.
    const std::string index = ReadText(t.dir.File("twn.idx"));
    auto items_of = [&](const std::string& name) {
        std::vector<tvx::gis::index::RangeItem> items;
        const auto at = index.find(name + "||");
        EXPECT_NE(at, std::string::npos) << name;
        const auto list = at + name.size() + 2;
        const auto end = index.find("||", list);
        for (std::size_t i = list; i + 8 <= end; i += 8) {
            std::int16_t v[4];
            std::memcpy(v, index.data() + i, 8);
            items.push_back({v[0], v[1], v[2], v[3]});
        }
        return items;
    };
    const double feet_50 = 50 * 0.3048 * 2;  // world units at 2 a metre
    for (const House& h : t.town.houses) {
        // A record holds 19 bytes of the name: "Richard-Wagner-Stra", as the index has it.
        const std::string name = h.street.substr(0, 19);
        const tvx::OutRecord* road = t.Road(name);
        ASSERT_NE(road, nullptr) << name;
        mapdata::WorldPoint at{};
        ASSERT_TRUE(tvx::gis::index::PlaceNumber(road->points, items_of(name), h.number, at))
            << h.number << " " << name;
        const tvx::gis::XY house =
            projection->second.ToWorld(*projection->first.Forward({h.lon, h.lat}));
        EXPECT_LT(std::hypot(at.x - house.x, at.y - house.y), feet_50)
            << h.number << " " << name << " placed at " << at.x << "," << at.y << ", house at "
            << house.x << "," << house.y;
    }
}

TEST(Town, ANameStartingWithTheDeletionMarkLosesIt) {
    ImportedTown t({"--unit", "metres", "--scale", "1"});
    ASSERT_EQ(t.import.status, 0) << t.import.err;
    EXPECT_NE(t.Road("Exit 12"), nullptr);
    for (const auto& r : t.roads)
        EXPECT_NE(r.name.front(), '!') << r.name;
}

TEST(Town, AFittedMapKeepsDistancesTrue) {
    // 430 m across: the fit to 1000 world units would be 2.3 a metre without a whole scale.
    struct Case {
        std::vector<std::string> options;
        std::string unit;
        int scale;
    } cases[] = {
        {{"--unit", "metres", "--width", "1000", "--height", "800"}, "metres", 2},
        {{"--unit", "feet", "--width", "3000", "--height", "2400"}, "feet", 2},
        {{"--unit", "km", "--width", "1000", "--height", "800"}, "km", 2279},
        {{"--unit", "100 km", "--width", "60", "--height", "60"}, "100 km", 9302},
        {{"--unit", "10 miles", "--width", "60", "--height", "60"}, "10 miles", 1497},
    };
    for (const Case& c : cases) {
        ImportedTown t(c.options);
        ASSERT_EQ(t.import.status, 0) << t.import.err;
        const std::string setup = t.dir.File("twn.ini");
        EXPECT_EQ(platform::GetPrivateProfileString("setup", "unit", "", setup), c.unit);
        const int scale = platform::GetPrivateProfileInt("setup", "scale", -1, setup);
        EXPECT_NEAR(scale, c.scale, c.scale / 500 + 1) << c.unit;
        const tvx::OutRecord* road = t.Road("Lindenallee");
        ASSERT_NE(road, nullptr);
        double length = 0;
        for (std::size_t i = 1; i < road->points.size(); ++i) {
            length += std::hypot(road->points[i].x - road->points[i - 1].x,
                                 road->points[i].y - road->points[i - 1].y);
        }
        // Its length in the map's unit, as the program shows a distance: world units / scale.
        const double metres = length / scale * *tvx::gis::MetresPerUnitName(c.unit);
        const double geodesic = 430;  // east-west along the parallel, as drawn
        EXPECT_NEAR(metres, geodesic, geodesic / 100) << c.unit << " scale " << scale;
    }
}

TEST(Town, AClickAnywhereAlongADrawnRoadNamesIt) {
    // The road window names a road when one of its points lies in the 4 x 4 pixel square
    // around the click (from 2 left of it to 1 right), at the zoom factor the map opens with.
    for (const char* zoom : {"1", "3"}) {
        ImportedTown t({"--unit", "metres", "--scale", "1", "--zoom", zoom});
        ASSERT_EQ(t.import.status, 0) << t.import.err;
        const int z = std::stoi(zoom);
        for (const char* name : {"Exit 12", "Lindenallee"}) {
            const tvx::OutRecord* road = t.Road(name);
            ASSERT_NE(road, nullptr) << name;
            const auto& p = road->points;
            for (std::size_t i = 1; i < p.size(); ++i) {
                for (double f = 0; f <= 1; f += 0.05) {
                    const int cx = static_cast<int>(p[i - 1].x + (p[i].x - p[i - 1].x) * f) / z;
                    const int cy = static_cast<int>(p[i - 1].y + (p[i].y - p[i - 1].y) * f) / z;
                    const int px = cx * z, py = cy * z, h = 2 * z;
                    bool hit = false;
                    for (const mapdata::WorldPoint& q : p)
                        hit =
                            hit || (px - h <= q.x && q.x < px + h && py - h <= q.y && q.y < py + h);
                    EXPECT_TRUE(hit) << name << " at zoom " << z << ": click " << px << "," << py;
                }
            }
            EXPECT_EQ(std::count_if(t.roads.begin(), t.roads.end(),
                                    [&](const tvx::OutRecord& r) { return r.name == name; }),
                      1)
                << name << " stays one record";
        }
    }
}

}  // namespace
