#include "tools/gis/index/indexbuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mapdata/record.h"
#include "tests/support/tempdir.h"
#include "tests/tools/toolsupport.h"
#include "tools/common/recordin.h"
#include "tools/common/recordout.h"

namespace {

using tvx::gis::index::RangeItem;

// The street records of an index file, read the way the Find Address dialog reads them: a
// name up to "||", a range list up to the next "||".
struct Street {
    std::string name;
    std::vector<RangeItem> items;
};

std::vector<Street> ParseIndex(const std::string& bytes) {
    std::vector<Street> streets;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto name_end = bytes.find("||", pos);
        if (name_end == std::string::npos)
            break;
        const auto list_end = bytes.find("||", name_end + 2);
        if (list_end == std::string::npos)
            break;
        Street s{bytes.substr(pos, name_end - pos), {}};
        const std::string list = bytes.substr(name_end + 2, list_end - name_end - 2);
        EXPECT_EQ(list.size() % 8, 0u) << s.name;
        for (std::size_t i = 0; i + 8 <= list.size(); i += 8) {
            std::int16_t v[4];
            std::memcpy(v, list.data() + i, 8);  // little-endian, as the index stores them
            s.items.push_back({v[0], v[1], v[2], v[3]});
        }
        streets.push_back(std::move(s));
        pos = list_end + 2;
    }
    return streets;
}

TEST(AddressIndex, PlacementFollowsTheFindRule) {
    // a = (100, 200), b = (160, 200); even 2 to 12, odd 1 to 11; a second item of even 14 to 20
    // and odd 13 to 13.
    const std::vector<mapdata::WorldPoint> road{{100, 200}, {160, 200}, {200, 200}};
    const std::vector<RangeItem> items{{2, 12, 1, 11}, {14, 20, 13, 13}};
    struct Case {
        int number;
        bool found;
        mapdata::WorldPoint at;
    };
    for (const Case& c :
         {Case{7, true, {124, 197}}, Case{8, true, {124, 203}}, Case{2, true, {160, 203}},
          Case{12, true, {100, 203}}, Case{1, true, {160, 197}}, Case{13, true, {200, 197}},
          Case{16, true, {187, 203}}, Case{21, false, {}}, Case{0, false, {}}}) {
        mapdata::WorldPoint at{};
        EXPECT_EQ(tvx::gis::index::PlaceNumber(road, items, c.number, at), c.found) << c.number;
        if (c.found) {
            EXPECT_EQ(at, c.at) << c.number;
        }
    }
    // A number is looked up in the range of its own parity only: 14 lies inside the first
    // item's odd range 1 to 15 but is found on the second item.
    const std::vector<RangeItem> wide{{2, 12, 1, 15}, {14, 20, 17, 19}};
    mapdata::WorldPoint at{};
    ASSERT_TRUE(tvx::gis::index::PlaceNumber(road, wide, 14, at));
    EXPECT_EQ(at, (mapdata::WorldPoint{200, 203}));
}

// A street running west from x = 1000 to x = 100 in three blocks of 300 units; numbering from
// its last point, 100 a block, from 100.
const std::vector<mapdata::WorldPoint> kStreet{{1000, 100}, {700, 100}, {400, 100}, {100, 100}};

TEST(AddressIndex, TheRuleNumbersEachSegment) {
    const auto items = tvx::gis::index::NumberRoad(kStreet, {100, 100, 300});
    ASSERT_EQ(items.size(), kStreet.size() - 1);  // one item a segment
    EXPECT_EQ(items[0], (RangeItem{300, 400, 301, 399}));
    EXPECT_EQ(items[1], (RangeItem{200, 298, 201, 299}));
    EXPECT_EQ(items[2], (RangeItem{100, 198, 101, 199}));
}

TEST(AddressIndex, NumbersAreFoundWhereTheRulePutsThem) {
    const auto items = tvx::gis::index::NumberRoad(kStreet, {100, 100, 300});
    struct Case {
        int number;
        int x;  // where the rule puts it: 3 units a number from x = 100
    };
    for (const Case& c : {Case{100, 100}, Case{150, 250}, Case{151, 253}, Case{222, 466},
                          Case{299, 697}, Case{300, 700}, Case{399, 997}, Case{400, 1000}}) {
        mapdata::WorldPoint at{};
        ASSERT_TRUE(tvx::gis::index::PlaceNumber(kStreet, items, c.number, at)) << c.number;
        EXPECT_NEAR(at.x, c.x, 4) << c.number;
        EXPECT_EQ(at.y, c.number % 2 == 0 ? 103 : 97) << c.number;  // sides by parity
    }
    mapdata::WorldPoint at{};
    EXPECT_FALSE(tvx::gis::index::PlaceNumber(kStreet, items, 99, at));
    EXPECT_FALSE(tvx::gis::index::PlaceNumber(kStreet, items, 401, at));
}

TEST(AddressIndex, ShortSegmentsHoldOneNumberOfAParityAndPlaceItWhereItIs) {
    // Segments of 1 and 2 units hold at most one number of a parity; numbered one a unit from
    // 10 at x = 50, number N lies at x = 60 - N: found within a step of its parity.
    const std::vector<mapdata::WorldPoint> road{{0, 0}, {1, 0}, {3, 0}, {4, 0}, {50, 0}};
    const auto items = tvx::gis::index::NumberRoad(road, {10, 1, 1});
    for (const RangeItem& item : items) {
        EXPECT_NE(item.even_low, item.even_high);
        EXPECT_NE(item.odd_low, item.odd_high);
    }
    for (int n = 10; n <= 60; ++n) {
        mapdata::WorldPoint at{};
        ASSERT_TRUE(tvx::gis::index::PlaceNumber(road, items, n, at)) << n;
        EXPECT_NEAR(at.x, 60 - n, 2) << n;
    }
}

// Every range holds only numbers of its parity: ends of the parity, or none at all.
::testing::AssertionResult OfTheirParity(const std::vector<RangeItem>& items) {
    for (std::size_t k = 0; k < items.size(); ++k) {
        const RangeItem& i = items[k];
        const bool even = i.even_low > i.even_high || (i.even_low % 2 == 0 && i.even_high % 2 == 0);
        const bool odd = i.odd_low > i.odd_high || (i.odd_low % 2 == 1 && i.odd_high % 2 == 1);
        if (!even || !odd) {
            return ::testing::AssertionFailure()
                   << "item " << k + 1 << ": " << i.even_low << "-" << i.even_high << ", "
                   << i.odd_low << "-" << i.odd_high;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(AddressIndex, NoNumberReachesTheSeparatorRange) {
    // A long street numbered far beyond what 16 bits below 0x7C00 hold.
    std::vector<mapdata::WorldPoint> road;
    for (int i = 0; i <= 100; ++i)
        road.push_back({static_cast<std::int16_t>(30000 - i * 300), 5});
    const auto items = tvx::gis::index::NumberRoad(road, {100, 1000, 300});
    std::vector<std::byte> bytes;
    tvx::gis::index::EncodeStreet("Long Road", items, bytes);
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The only "||" pairs are the two separators.
    EXPECT_EQ(text.find("||"), 9u);
    EXPECT_EQ(text.find("||", 11), text.size() - 2);
    for (const RangeItem& item : items) {
        for (std::int16_t v : {item.even_low, item.even_high, item.odd_low, item.odd_high}) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, tvx::gis::index::kMaxHouseNumber);
        }
    }
}

TEST(AddressIndex, KnownHousesAreFoundAtTheirBuildingsEvenOutOfOrder) {
    // 120 lies 60 units from the last point, 180 at 240: 1 number for 3 units between them;
    // 500 at 100 units runs against them and is found at its building all the same.
    // The street of kStreet with a point every 10 units, as tvx import adds them: each house
    // has a segment of its own.
    tvx::OutRecord road;
    for (int x = 1000; x >= 100; x -= 10)
        road.points.push_back({static_cast<std::int16_t>(x), 100});
    const std::vector<tvx::gis::index::KnownHouse> houses{
        {120, {160, 110}}, {180, {340, 90}}, {500, {200, 110}}};
    const tvx::gis::index::StreetIndex street =
        tvx::gis::index::IndexStreet(road, houses, {100, 100, 300});
    EXPECT_FALSE(street.relaid);
    EXPECT_EQ(street.out_of_order, 1u);
    EXPECT_EQ(street.unplaced, 0u);
    EXPECT_TRUE(OfTheirParity(street.items));
    for (const auto& c :
         {std::pair{120, 160}, std::pair{180, 340}, std::pair{150, 250}, std::pair{500, 200}}) {
        mapdata::WorldPoint at{};
        ASSERT_TRUE(tvx::gis::index::PlaceNumber(road.points, street.items, c.first, at))
            << c.first;
        EXPECT_NEAR(at.x, c.second, 6) << c.first;
    }
    // Odd numbers follow the even ones, one higher.
    mapdata::WorldPoint at{};
    ASSERT_TRUE(tvx::gis::index::PlaceNumber(road.points, street.items, 121, at));
    EXPECT_NEAR(at.x, 160, 6);
    // On a segment of many numbers, a number out of order cannot have a range of its own: it is
    // counted, not placed elsewhere.
    tvx::OutRecord coarse;
    coarse.points = kStreet;
    const tvx::gis::index::StreetIndex few =
        tvx::gis::index::IndexStreet(coarse, houses, {100, 100, 300});
    EXPECT_EQ(few.unplaced, 1u);
    mapdata::WorldPoint nowhere{};
    EXPECT_FALSE(tvx::gis::index::PlaceNumber(kStreet, few.items, 500, nowhere));
    ASSERT_TRUE(tvx::gis::index::PlaceNumber(kStreet, few.items, 180, at));
    EXPECT_NEAR(at.x, 340, 4);
}

TEST(AddressIndex, NeighbouringNumbersOfBothParitiesStayInTheirOwnRanges) {
    // Houses 10 to 13 a unit apart on short segments, as tvx import's added points make them:
    // no even range takes an odd number, and each number is found by its building.
    tvx::OutRecord road;
    for (int x = 40; x >= 0; --x)
        road.points.push_back({static_cast<std::int16_t>(x), 50});
    std::vector<tvx::gis::index::KnownHouse> houses;
    for (int n = 10; n <= 13; ++n)
        houses.push_back({n, {static_cast<double>(n), n % 2 == 0 ? 45.0 : 55.0}});
    const tvx::gis::index::StreetIndex street =
        tvx::gis::index::IndexStreet(road, houses, {100, 100, 300});
    EXPECT_TRUE(OfTheirParity(street.items));
    for (int n = 10; n <= 13; ++n) {
        mapdata::WorldPoint at{};
        ASSERT_TRUE(tvx::gis::index::PlaceNumber(road.points, street.items, n, at)) << n;
        EXPECT_NEAR(at.x, n, 1) << n;
    }
}

TEST(AddressIndex, AStreetOfPiecesIsNumberedOnEveryPieceAndNeverAcrossAMove) {
    // "Main Street" in one record of three pieces: a carriageway drawn west to east at y = 100
    // with the even numbers south of it, the other drawn east to west at y = 120 with the odd
    // numbers north of it, both growing eastwards, and a piece far east with 200 to 230.
    auto line = [](int x0, int x1, int y) {
        std::vector<mapdata::WorldPoint> p;
        for (int x = x0; x0 < x1 ? x <= x1 : x >= x1; x += x0 < x1 ? 8 : -8)
            p.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
        return p;
    };
    const std::vector<std::vector<mapdata::WorldPoint>> pieces{
        line(100, 500, 100), line(500, 100, 120), line(2000, 2300, 100)};
    const tvx::OutRecord road = tvx::RecordOfPieces("Main Street", pieces);
    ASSERT_LE(road.points.size(), 199u);
    std::vector<tvx::gis::index::KnownHouse> houses;
    for (int i = 0; i < 20; ++i) {
        const double x = 110 + 20.0 * i;
        houses.push_back({2 + 2 * i, {x, 90}});
        houses.push_back({1 + 2 * i, {x, 130}});
    }
    for (int i = 0; i < 16; ++i)
        houses.push_back({200 + 2 * i, {2010 + 18.0 * i, 92}});
    const tvx::gis::index::StreetIndex street =
        tvx::gis::index::IndexStreet(road, houses, {100, 100, 300});
    EXPECT_TRUE(street.relaid);  // the numbers grow towards each piece's first point
    EXPECT_EQ(street.road.points.size(), road.points.size());
    EXPECT_EQ(street.road.moves.size(), 2u);
    EXPECT_EQ(street.unplaced, 0u);
    EXPECT_EQ(street.out_of_order, 0u);
    EXPECT_TRUE(OfTheirParity(street.items));
    // The step to each move holds no number.
    for (std::size_t move : street.road.moves) {
        const RangeItem& step = street.items[move - 1];
        EXPECT_GT(step.even_low, step.even_high);
        EXPECT_GT(step.odd_low, step.odd_high);
    }
    for (const tvx::gis::index::KnownHouse& h : houses) {
        mapdata::WorldPoint at{};
        ASSERT_TRUE(tvx::gis::index::PlaceNumber(street.road.points, street.items, h.number, at))
            << h.number;
        const auto on = tvx::gis::index::NearestOnRoad(street.road, h.at);
        ASSERT_TRUE(on);
        // At its house's place on the street: within a segment and the side offset of 3.
        EXPECT_LT(std::hypot(at.x - on->point.x, at.y - on->point.y), 3 + 4 + 0.5) << h.number;
    }
    // The street's numbers between the known ones, every one of them, lie on a drawn segment.
    for (int n = 1; n <= 230; ++n) {
        mapdata::WorldPoint at{};
        if (!tvx::gis::index::PlaceNumber(street.road.points, street.items, n, at))
            continue;
        const auto on = tvx::gis::index::NearestOnRoad(street.road, {double(at.x), double(at.y)});
        ASSERT_TRUE(on);
        EXPECT_LE(on->distance, 3 * std::sqrt(2.0) + 0.01) << n;
    }
}

TEST(AddressIndex, ARecordIsIndexedAsFarAsTheProgramReadsIt) {
    // The program keeps 199 points of a record: 198 segments to place numbers on.
    tvx::OutRecord road;
    for (int i = 0; i < 200; ++i)
        road.points.push_back({static_cast<std::int16_t>(10 + 3 * i), 10});
    EXPECT_EQ(tvx::gis::index::IndexStreet(road, {}, {100, 100, 300}).items.size(), 198u);
}

TEST(AddressIndex, TheCommandIndexesTheFirstRecordOfEachName) {
    TempDir dir;
    std::vector<tvx::OutRecord> roads{
        {"Main Street", {}, "", kStreet, {}},
        {"Oak Avenue", {}, "", {{50, 50}, {50, 650}}, {}},
        {"Main Street", {}, "", {{2000, 2000}, {2100, 2000}}, {}},  // a second record: not indexed
        {"Dot", {}, "", {{5, 5}}, {}},                              // no segment: no street
    };
    std::string error;
    ASSERT_TRUE(
        tvx::WriteRecordFile(dir.File("ix0.fil"), mapdata::RecordType::MultiPoint, roads, error))
        << error;
    WriteText(dir.File("ix.ini"), "[setup]\nscale=3\n");
    const auto run = RunTool(tvx::RunIndex, {"ix", "--dir", dir.path().string(), "--block", "100",
                                             "--per-block", "100", "--first", "100"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = ReadText(dir.File("ix.idx"));
    const auto streets = ParseIndex(bytes);
    ASSERT_EQ(streets.size(), 2u);
    EXPECT_EQ(streets[0].name, "Main Street");
    EXPECT_EQ(streets[1].name, "Oak Avenue");
    // A block of 100 feet at 3 world units a foot is 300 world units.
    EXPECT_EQ(streets[0].items, tvx::gis::index::NumberRoad(kStreet, {100, 100, 300}));
    ASSERT_EQ(streets[1].items.size(), 1u);
    EXPECT_EQ(streets[1].items[0], (RangeItem{100, 300, 101, 299}));
    EXPECT_EQ(bytes.size(), (11 + 4 + 3 * 8) + (10 + 4 + 8));
    EXPECT_NE(run.out.find("\"Main Street\" has 2 road records; only the first is indexed"),
              std::string::npos)
        << run.out;
}

TEST(AddressIndex, HouseNumbersFromASourceAreUsed) {
    TempDir dir;
    // A street 900 m long running west at 10 E 50 N, one world unit a metre.
    const std::string proj = "+proj=tmerc +lon_0=10 +lat_0=50 +datum=WGS84 +units=m";
    auto lon = [](double east) { return std::to_string(10 + east / 71696.0); };
    WriteText(dir.File("street.geojson"),
              R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":)"
              R"({"name":"Elm Street"},"geometry":{"type":"LineString","coordinates":[[)" +
                  lon(900) + ",50],[" + lon(0) + ",50]]}}]}");
    auto number = [&](int n, double east) {
        return R"({"type":"Feature","properties":{"num":")" + std::to_string(n) +
               R"(a","street":"Elm Street"},"geometry":{"type":"Point","coordinates":[)" +
               lon(east) + ",50.00002]}}";
    };
    WriteText(dir.File("numbers.geojson"),
              FeatureCollection({number(1010, 100), number(1050, 500), number(1, 100000)}));
    auto run =
        RunTool(tvx::RunImport, {"hn", "--dir", dir.path().string(), "--proj", proj, "--scale", "1",
                                 "--roads", dir.File("street.geojson"), "--label", "name"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool(tvx::RunIndex,
                  {"hn", "--dir", dir.path().string(), "--numbers", dir.File("numbers.geojson"),
                   "--number-attr", "num", "--street-attr", "street"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("1 of them through known house numbers"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 of 3 house numbers without a street nearby: 1 farther than 200 "
                           "world units from their street\n"),
              std::string::npos)
        << run.out;
    const auto streets = ParseIndex(ReadText(dir.File("hn.idx")));
    ASSERT_EQ(streets.size(), 1u);
    std::string err;
    auto roads =
        tvx::ReadRecordFileWhole(dir.File("hn0.fil"), mapdata::RecordType::MultiPoint, err);
    ASSERT_TRUE(roads && roads->size() == 1u) << err;
    const auto& road = (*roads)[0].points;
    mapdata::WorldPoint at1010{}, at1030{};
    ASSERT_TRUE(tvx::gis::index::PlaceNumber(road, streets[0].items, 1010, at1010));
    ASSERT_TRUE(tvx::gis::index::PlaceNumber(road, streets[0].items, 1030, at1030));
    // 1010 lies by its point, 100 m from the west end; 1030 halfway to 1050: each within half
    // a segment (tvx import put a point every 8 units or closer) of where it is.
    EXPECT_NEAR(at1010.x - road.back().x, 100, 4);
    EXPECT_NEAR(at1030.x - road.back().x, 300, 4);
}

// An OpenStreetMap street with two address nodes joined by an interpolation way.
const char* const kOsm = R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="test">
  <node id="1" version="1" lat="50.0" lon="10.0"/>
  <node id="2" version="1" lat="50.0" lon="10.01"/>
  <node id="3" version="1" lat="50.00003" lon="10.001">
    <tag k="addr:housenumber" v="10"/><tag k="addr:street" v="Elm Street"/>
  </node>
  <node id="4" version="1" lat="50.00003" lon="10.005">
    <tag k="addr:housenumber" v="50"/><tag k="addr:street" v="Elm Street"/>
  </node>
  <way id="10" version="1">
    <nd ref="2"/><nd ref="1"/>
    <tag k="highway" v="residential"/><tag k="name" v="Elm Street"/>
  </way>
  <way id="11" version="1">
    <nd ref="3"/><nd ref="4"/><tag k="addr:interpolation" v="even"/>
  </way>
</osm>
)";

TEST(AddressIndex, OpenStreetMapHouseNumbersAndInterpolation) {
    TempDir dir;
    WriteText(dir.File("elm.osm"), kOsm);
    const std::string proj = "+proj=tmerc +lon_0=10 +lat_0=50 +datum=WGS84 +units=m";
    auto run =
        RunTool(tvx::RunImport, {"elm", "--dir", dir.path().string(), "--proj", proj, "--scale",
                                 "1", "--spacing", "0", "--roads", dir.File("elm.osm"), "--layer",
                                 "lines", "--where", "highway IS NOT NULL", "--label", "name"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool(tvx::RunIndex,
                  {"elm", "--dir", dir.path().string(), "--numbers", dir.File("elm.osm"),
                   "--dialect", "SQLITE", "--sql",
                   "SELECT hstore_get_value(other_tags, 'addr:housenumber') AS n, "
                   "hstore_get_value(other_tags, 'addr:street') AS s, GEOMETRY FROM points "
                   "WHERE n IS NOT NULL",
                   "--number-attr", "n", "--street-attr", "s"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("1 streets, 1 of them through known house numbers"), std::string::npos)
        << run.out;
    const auto streets = ParseIndex(ReadText(dir.File("elm.idx")));
    ASSERT_EQ(streets.size(), 1u);
    EXPECT_EQ(streets[0].name, "Elm Street");
    std::string err;
    auto roads =
        tvx::ReadRecordFileWhole(dir.File("elm0.fil"), mapdata::RecordType::MultiPoint, err);
    ASSERT_TRUE(roads && roads->size() == 1u) << err;
    const auto& road = (*roads)[0].points;
    const double metres_per_degree = 71696.0;
    // 10 at 0.001 degrees east of the street's west end, 50 at 0.005; 30 between them.
    for (const auto& [number, east] :
         {std::pair{10, 0.001}, std::pair{30, 0.003}, std::pair{50, 0.005}}) {
        mapdata::WorldPoint at{};
        ASSERT_TRUE(tvx::gis::index::PlaceNumber(road, streets[0].items, number, at)) << number;
        EXPECT_NEAR(at.x - road.back().x, east * metres_per_degree, 3) << number;
        EXPECT_EQ(at.y, road.back().y + 3) << number;  // even numbers
    }
}

TEST(AddressIndex, ANameWithABarIsNotIndexed) {
    TempDir dir;
    // Two hand-made roads of two points each: "A|b" and "Good".
    const std::string points("M\x01\x00\x01\x00L\x10\x00\x01\x00", 10);
    WriteText(dir.File("br0.fil"), "A|b||" + points + "||Good||" + points + "||");
    const auto run = RunTool(tvx::RunIndex, {"br", "--dir", dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto streets = ParseIndex(ReadText(dir.File("br.idx")));
    ASSERT_EQ(streets.size(), 1u);
    EXPECT_EQ(streets[0].name, "Good");
    EXPECT_NE(run.out.find("1 road names with \"|\""), std::string::npos) << run.out;
}

TEST(AddressIndex, TheCommandRefusesMistakenArguments) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string text;
    } cases[] = {
        {{}, 2, "no map code given"},
        {{"../x"}, 2, "a map code has 2 or 3 characters and no path: ../x"},
        {{"x"}, 2, "2 or 3 characters"},
        {{"abcd"}, 2, "2 or 3 characters"},
        {{"ab", "--first"}, 2, "--first needs a value"},
        {{"ab", "--per-block", "0"}, 2, "--per-block takes a number of at least 1"},
        {{"ab", "--colour", "1"}, 2, "unknown option --colour"},
    };
    for (const Case& c : cases) {
        const auto run = RunTool(tvx::RunIndex, c.args);
        EXPECT_EQ(run.status, c.status) << c.text;
        EXPECT_NE(run.err.find(c.text), std::string::npos) << run.err;
    }
    const auto help = RunTool(tvx::RunIndex, {"ab", "-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: tvx index CODE", 0), 0u) << help.out;
}

}  // namespace
