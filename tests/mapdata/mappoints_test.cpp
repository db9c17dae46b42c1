/*
 * Checks the table of map points that loading a road file produces: the tag, the position and the
 * offset of the record each point came from. Expected tables come from two sides: RoadFile notes
 * the points while it builds the bytes, and PointsBySplitting walks finished bytes with
 * SplitRecord. Some tests go through LoadMapPoints, which fills the shared table and whose
 * messages reach the fixture's recorder. Others call LoadRoadFile with their own vector and block
 * size, to show that the cuts between blocks don't change the result.
 */
#include "mapdata/mappoints.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "mapdata/record.h"
#include "mapdata/session.h"
#include "tests/mapdata/map_fixture.h"
#include "tests/support/record_bytes.h"

void PrintTo(const mapdata::MapPoint& p, std::ostream* out) {
    *out << p.tag << "(" << p.point.x << "," << p.point.y << ")@" << p.record;
}

namespace {

using namespace testbytes;

// A road file built record by record, with the map points it must load to.
struct RoadFile {
    std::string bytes;
    std::vector<mapdata::MapPoint> points;
    void Add(const std::string& name, const std::vector<mapdata::WorldPoint>& line,
             bool deleted = false) {
        // Taken before the record is appended, because a record starts where the bytes so far end.
        const auto offset = static_cast<std::uint32_t>(bytes.size());
        std::string record = Road(name, line);
        // The mark replaces the first byte, so the length and all later offsets stay as they were.
        // The points are still added below, since the loader returns those of deleted records too.
        if (deleted)
            record[0] = '!';
        bytes += record;
        // An empty line adds bytes but no points, so only the offsets of later records show that
        // it is there.
        for (std::size_t i = 0; i < line.size(); ++i) {
            points.push_back({i == 0 ? 'M' : 'L', line[i], offset});
        }
    }
};

// The map points of a road file found by walking it with the record splitter.
std::vector<mapdata::MapPoint> PointsBySplitting(const std::string& file) {
    std::vector<mapdata::MapPoint> points;
    auto rest = std::as_bytes(std::span(file));
    std::size_t offset = 0;
    while (!rest.empty()) {
        const auto record = mapdata::SplitRecord(rest, mapdata::RecordType::MultiPoint);
        // An incomplete record ends the walk and gives no points, which is also what the loader
        // does with a cut-off tail.
        if (!record.complete())
            break;
        for (std::size_t i = 0; i < record.point_count(); ++i) {
            const auto p = mapdata::PointAt(record.point_list, i);
            points.push_back(
                {std::to_integer<char>(p.tag), p.point, static_cast<std::uint32_t>(offset)});
        }
        offset += record.length;
        rest = rest.subspan(record.length);
    }
    return points;
}

class MapPointsTest : public MapFixture {
protected:
    void Load(const RoadFile& file) {
        WriteFile(Path("usc0.fil"), file.bytes);
        mapdata::LoadMapPoints();
    }
};

TEST_F(MapPointsTest, NewMapRoadFileIsOnePoint) {
    // Seven bytes of name, a separator, one 5-byte point and the final separator make 16. The
    // length is passed because the coordinates contain zero bytes, which would end the literal
    // early.
    WriteFile(Path("usc0.fil"),
              std::string("\x64\x65\x66\x61\x75\x6C\x74\x7C\x7C\x4D\x01\x00\x01\x00\x7C\x7C", 16));
    mapdata::LoadMapPoints();
    ASSERT_TRUE(mapdata::MapPoints().loaded);
    ASSERT_EQ(mapdata::MapPoints().points.size(), 1u);
    EXPECT_EQ(mapdata::MapPoints().points[0], (mapdata::MapPoint{'M', {1, 1}, 0}));
    EXPECT_EQ(reports_.status, (std::vector<std::pair<int, std::string>>{{1, "Map Pts Loaded"}}));
    EXPECT_TRUE(reports_.fatals.empty());
}

TEST_F(MapPointsTest, RecordOffsetsFollowTheRecords) {
    RoadFile file;
    file.Add("A name of 21 letters.", {{1, 2}});  // 21 + 2 + 5 + 2 = 30 bytes
    file.Add("Second", {{3, 4}, {5, 6}});
    file.Add("Gone", {{7, 8}}, /*deleted=*/true);
    file.Add("Empty", {});
    file.Add("Last", {{9, 10}});
    ASSERT_EQ(file.points[1].record, 30u);
    Load(file);
    EXPECT_EQ(mapdata::MapPoints().points, file.points);
    // The empty record yields nothing but still moves the offset on.
    EXPECT_EQ(mapdata::MapPoints().points.back().record,
              file.bytes.size() - Road("Last", {{9, 10}}).size());
}

TEST_F(MapPointsTest, MissingRoadFileIsCreatedAndGivesNoTable) {
    // Starts from a table that looks loaded, so the checks below show that the load clears it even
    // when there is nothing to read.
    mapdata::MapPoints().loaded = true;
    mapdata::MapPoints().points.assign(3, mapdata::MapPoint{});
    mapdata::LoadMapPoints();
    EXPECT_FALSE(mapdata::MapPoints().loaded);
    EXPECT_TRUE(mapdata::MapPoints().points.empty());
    EXPECT_TRUE(std::filesystem::exists(Path("usc0.fil")));
    EXPECT_TRUE(reports_.status.empty());
    EXPECT_TRUE(reports_.fatals.empty());
}

TEST_F(MapPointsTest, RoadFileThatCannotBeOpenedIsFatal) {
    // A directory under the road file's name makes the first load fail; the second fails on a map
    // code with a slash in it.
    std::filesystem::create_directory(Path("usc0.fil"));
    mapdata::LoadMapPoints();
    mapdata::Session().code = "a/b";
    mapdata::LoadMapPoints();
    EXPECT_EQ(reports_.fatals, (std::vector<std::string>{"Cant Open Roads", "Cant Open Roads"}));
    EXPECT_FALSE(mapdata::MapPoints().loaded);
}

// A road file longer than the format allows (a sparse file of 4 GiB) is refused from its size
// with one message, before a byte of it is read: the map is shown without roads. One of the
// largest size that can be a road file is still read.
TEST_F(MapPointsTest, ARoadFileLongerThanTheFormatAllowsIsRefusedAtOnce) {
    WriteFile(Path("usc0.fil"), "");
    std::filesystem::resize_file(Path("usc0.fil"), std::uintmax_t{4} << 30);
    mapdata::LoadMapPoints();
    EXPECT_FALSE(mapdata::MapPoints().loaded);
    EXPECT_TRUE(mapdata::MapPoints().points.empty());
    EXPECT_TRUE(reports_.fatals.empty());
    EXPECT_EQ(reports_.notices,
              std::vector<std::string>{"usc0.fil is larger than a road file can be (4294967296 "
                                       "bytes, at most 36600000): the map is shown without its "
                                       "roads."});
    RoadFile file;
    file.Add("Longest", {{1, 2}, {3, 4}});
    WriteFile(Path("usc0.fil"), file.bytes);
    // Growing the file fills it with zero bytes. They contain no separator, so what follows the
    // first record is one incomplete record without points.
    std::filesystem::resize_file(Path("usc0.fil"),
                                 static_cast<std::uintmax_t>(mapdata::kMaxRoadFileBytes));
    mapdata::LoadMapPoints();
    EXPECT_TRUE(mapdata::MapPoints().loaded);
    EXPECT_EQ(mapdata::MapPoints().points, file.points);
    EXPECT_EQ(reports_.notices.size(), 1u);
}

TEST_F(MapPointsTest, LargeFileLoadsLikeItsRecords) {
    RoadFile file;
    for (int i = 0; file.bytes.size() < 150000; ++i) {
        // Lengths that vary so that records straddle every refill at a different place.
        file.Add("Road " + std::to_string(i) + std::string(20 + i % 37, 'x'),
                 Line(1 + i * 7 % 13, i, i), i % 11 == 0);
    }
    // The file must span more than two default blocks for refills to happen, and stay below the
    // point limit so that the load isn't cut short.
    ASSERT_GT(file.bytes.size(), 2 * mapdata::kRoadBlockBytes);
    ASSERT_LT(file.points.size(), std::size_t{mapdata::kMaxMapPoints});
    Load(file);
    EXPECT_EQ(mapdata::MapPoints().points, file.points);
    EXPECT_EQ(mapdata::MapPoints().points, PointsBySplitting(file.bytes));
    // A block of 1 byte splits each separator, and blocks below 5 bytes can't hold a whole point,
    // so both have to be joined across reads.
    for (const std::size_t block : {1u, 2u, 3u, 5u, 7u, 64u, 4099u}) {
        std::vector<mapdata::MapPoint> points;
        EXPECT_EQ(mapdata::LoadRoadFile(Path("usc0.fil"), points, block),
                  mapdata::RoadLoad::Loaded);
        EXPECT_EQ(points, file.points) << "blocks of " << block;
    }
}

// Bytes of any kind load to the same points as walking them record by record, however the
// file is cut into blocks.
TEST_F(MapPointsTest, BrokenFilesLoadLikeTheRecordSplitterReadsThem) {
    // The fixed seed gives the same files on each run, so a reported round can be repeated.
    std::mt19937 random(7);
    // '|' and '\x7C' are the same byte: four of the ten entries are bars, which makes separators
    // frequent.
    const char alphabet[] = {'|', '|', '|', 'M', 'L', 'a', '\0', '\x7C', '\xFF', '!'};
    for (int round = 0; round < 300; ++round) {
        std::string bytes(random() % 400, ' ');
        for (char& c : bytes)
            c = alphabet[random() % sizeof alphabet];
        WriteFile(Path("usc0.fil"), bytes);
        std::vector<mapdata::MapPoint> points;
        const std::size_t block = 1 + random() % 50;
        const auto load = mapdata::LoadRoadFile(Path("usc0.fil"), points, block);
        // Only a file of no bytes counts as Empty; one without a single complete record is still
        // Loaded.
        EXPECT_EQ(load, bytes.empty() ? mapdata::RoadLoad::Empty : mapdata::RoadLoad::Loaded);
        ASSERT_EQ(points, PointsBySplitting(bytes)) << "round " << round << ", block " << block;
    }
}

struct LimitCase {
    int complete_points;  // points in complete records
    bool cut_off_tail;    // a last record without its final separator, of 200 more points
    bool fatal;
    std::size_t stored;
};

TEST_F(MapPointsTest, TableHoldsFewerThan18300Points) {
    // The tail would take 18299 points to 18499, yet no error is expected, so only complete
    // records count towards the limit. At 18300 the table is full and the error is reported; 18500
    // stores the same 18300.
    const LimitCase cases[] = {
        {18299, false, false, 18299}, {18299, true, false, 18299}, {18300, false, true, 18300},
        {18500, false, true, 18300},  {100, true, false, 100},
    };
    for (const LimitCase& c : cases) {
        std::string bytes;
        // Splits the points into records of at most 150: 18299 gives 121 full records and one of
        // 149.
        for (int left = c.complete_points; left > 0; left -= 150) {
            bytes += Road("r", Line(std::min(left, 150)));
        }
        if (c.cut_off_tail)
            bytes += "tail||" + PointList(Line(200));
        WriteFile(Path("usc0.fil"), bytes);
        reports_.fatals.clear();
        mapdata::LoadMapPoints();
        EXPECT_EQ(mapdata::MapPoints().points.size(), c.stored) << c.complete_points;
        EXPECT_EQ(reports_.fatals, c.fatal ? std::vector<std::string>{"Too Many Map Points"}
                                           : std::vector<std::string>{});
    }
}

}  // namespace
