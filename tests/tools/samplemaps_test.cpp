// The sample maps in data/ as scripts/make-sample-maps.sh builds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapdata/dib.h"
#include "mapdata/record.h"
#include "platform/base/profile.h"
#include "tests/support/tempdir.h"
#include "tests/tools/toolsupport.h"
#include "tools/common/recordin.h"

namespace {

// Checks the sample maps that ship in the source tree against the limits and links the program
// depends on, without writing to them. Catalogue takes the map list from guide.ini, and most tests
// walk that list, opening the setup and record files that belong to each code. The later tests
// deal with single maps: the link from the city file to oak, and the painted map, which is drawn
// again with the render command and compared with the stored picture.
const std::filesystem::path kData = std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data";

struct Entry {
    std::string name;
    std::string code;
};

// Splits the text at commas and each part at its first colon, so "A:x,B:y" gives A with x and B
// with y. Nothing is trimmed, so a line break in the file would become part of a code. A part
// without a colon gets an empty code.
std::vector<Entry> Catalogue() {
    const std::string text = ReadText((kData / "guide.ini").string());
    std::vector<Entry> entries;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        // The last entry has no comma after it, so the end of the text stands in. pos then becomes
        // size + 1, which ends the loop.
        const auto comma = std::min(text.find(',', pos), text.size());
        const std::string entry = text.substr(pos, comma - pos);
        const auto colon = entry.find(':');
        entries.push_back(
            {entry.substr(0, colon), colon == std::string::npos ? "" : entry.substr(colon + 1)});
        pos = comma + 1;
    }
    return entries;
}

TEST(SampleMaps, TheCatalogueListsTheMapsThatExist) {
    const std::string text = ReadText((kData / "guide.ini").string());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);  // one run of text
    const auto entries = Catalogue();
    // Has to stop the test when it fails, since the entries are indexed below.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "United States");
    EXPECT_EQ(entries[0].code, "usc");
    EXPECT_EQ(entries[1].name, "West Oakland");
    EXPECT_EQ(entries[1].code, "oak");
    EXPECT_EQ(entries[2].name, "US Painted Map");
    EXPECT_EQ(entries[2].code, "usp");
    for (const Entry& e : entries) {
        EXPECT_TRUE(std::filesystem::exists(kData / (e.code + ".ini"))) << e.code;
        EXPECT_TRUE(std::filesystem::exists(kData / (e.code + "0.fil"))) << e.code;
        // The name in the catalogue and the name in the map's own setup file are kept by hand in
        // two places and must match exactly.
        EXPECT_EQ(platform::GetPrivateProfileString("setup", "name", "",
                                                    (kData / (e.code + ".ini")).string()),
                  e.name);
    }
}

TEST(SampleMaps, EveryMapPassesTheCheck) {
    // check looks for its files in the working directory, so the data is copied and the command
    // runs on the copy.
    TempDir dir;
    for (const auto& f : std::filesystem::directory_iterator(kData)) {
        if (f.is_regular_file())
            std::filesystem::copy(f.path(), dir.path() / f.path().filename());
    }
    ScopedWorkingDir here(dir.path());
    // The catalogue is read through kData after the working directory has changed, so
    // TERRAVEX_SOURCE_DIR has to be an absolute path.
    for (const Entry& e : Catalogue()) {
        const auto run = RunTool(tvx::RunCheck, {e.code});
        EXPECT_EQ(run.status, 0) << e.code << "\n" << run.out << run.err;
    }
}

TEST(SampleMaps, RecordsStayInsideTheirMaps) {
    for (const Entry& e : Catalogue()) {
        const std::string setup = (kData / (e.code + ".ini")).string();
        int width = platform::GetPrivateProfileInt("setup", "width", 0, setup);
        int height = platform::GetPrivateProfileInt("setup", "height", 0, setup);
        if (platform::GetPrivateProfileInt("setup", "bitmap", 0, setup) != 0) {
            // A painted map is as large as its picture.
            const auto picture = mapdata::LoadBitmapFile((kData / (e.code + "map.bmp")).string());
            ASSERT_TRUE(picture) << e.code;
            // The bounds test below includes both ends, so the limit is the last pixel, one less
            // than the picture's width.
            width = picture->width() - 1;
            height = picture->height() - 1;
        }
        // The default of 0 makes a missing scale fail as well.
        EXPECT_GE(platform::GetPrivateProfileInt("setup", "scale", 0, setup), 1);
        EXPECT_EQ(platform::GetPrivateProfileInt("dbtype", "type0", 0, setup), 1);
        std::size_t road_points = 0;
        for (int db = 0; db <= 24; ++db) {
            const auto file = kData / (e.code + std::to_string(db) + ".fil");
            if (!std::filesystem::exists(file))
                continue;
            // The same rule that ReadDatabaseTypes follows: database 0 is multi-point, and the
            // others are single-point unless their type is set to something other than 0. With the
            // wrong layout the records would be split in the wrong places.
            const bool single =
                db != 0 && platform::GetPrivateProfileInt("dbtype", "type" + std::to_string(db), 0,
                                                          setup) == 0;
            EXPECT_NE(
                platform::GetPrivateProfileString("DataBase", "db" + std::to_string(db), "", setup),
                "")
                << file;
            std::string error;
            const auto records = tvx::ReadRecordFileWhole(
                file.string(),
                single ? mapdata::RecordType::SinglePoint : mapdata::RecordType::MultiPoint, error);
            ASSERT_TRUE(records) << error;
            EXPECT_FALSE(records->empty()) << file;
            std::size_t points = 0;
            for (const auto& r : *records) {
                // The same limit of 200 points a record that the check command reports.
                EXPECT_LE(r.points.size(), 200u);
                EXPECT_LE(r.name.size(), 19u);
                points += r.points.size();
                for (const mapdata::WorldPoint& p : r.points) {
                    EXPECT_TRUE(p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height)
                        << file << " " << r.name;
                }
            }
            EXPECT_LE(points, 18300u) << file;
            if (db == 0)
                road_points = points;
        }
        // One less than the limit for the other files: the check command already reports the
        // 18300th road point. road_points starts at 0, so a map without a road file fails the next
        // line.
        EXPECT_LE(road_points, 18299u) << e.code;
        EXPECT_GT(road_points, 0u) << e.code;
    }
}

TEST(SampleMaps, OaklandLinksToItsOwnMapAndHasAnIndex) {
    std::string error;
    const auto cities = tvx::ReadRecordFileWhole((kData / "usc1.fil").string(),
                                                 mapdata::RecordType::SinglePoint, error);
    ASSERT_TRUE(cities) << error;
    int links = 0;
    for (const auto& c : *cities) {
        // A single blank stands for no link. Counting the others shows that exactly one city leads
        // to another map.
        if (c.link != " ") {
            ++links;
            EXPECT_EQ(c.name, "Oakland");
            EXPECT_EQ(c.link, "oak");
        }
    }
    EXPECT_EQ(links, 1);
    // With an index present the check command also refuses a road name held by several records, so
    // the roads of oak must have unique names.
    EXPECT_TRUE(std::filesystem::exists(kData / "oak.idx"));
    EXPECT_FALSE(std::filesystem::exists(kData / "usc.idx"));
}

TEST(SampleMaps, ThePaintedMapIsUscAtZoomFactorTwo) {
    const std::string setup = (kData / "usp.ini").string();
    EXPECT_EQ(platform::GetPrivateProfileInt("setup", "bitmap", 0, setup), 1);
    EXPECT_LE(platform::GetPrivateProfileString("setup", "name", "", setup).size(), 19u);
    // One pixel is two miles: a unit of 100 miles is 50 pixels.
    EXPECT_EQ(platform::GetPrivateProfileString("setup", "unit", "", setup), "100 miles");
    // The picture is drawn at zoom 2, so a scale of 50 pixels covers 100 units of the usc map.
    EXPECT_EQ(platform::GetPrivateProfileInt("setup", "scale", 0, setup), 50);

    // The picture is what tvx render draws of usc's state lines and neighbours at zoom 2.
    TempDir dir;
    // The command reads usc from the working directory and the bare file names below depend on it
    // too. The drawn picture goes to the temporary directory, so data/ is left alone.
    ScopedWorkingDir here(kData);
    const std::string drawn = dir.File("usc.bmp");
    const auto run = RunTool(tvx::RunRender, {"usc", "--zoom", "2", "--db", "3", "--out", drawn});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto expected = mapdata::LoadBitmapFile(drawn);
    const auto picture = mapdata::LoadBitmapFile("uspmap.bmp");
    ASSERT_TRUE(expected && picture);
    // Ten is added to the map's width and height before the zoom divides them: 2896 / 2 = 1448
    // here, and 1835 / 2 = 917 for the height, with the half dropped.
    EXPECT_EQ(picture->width(), (2886 + 10) / 2);
    EXPECT_EQ(picture->height(), (1825 + 10) / 2);
    EXPECT_TRUE(std::ranges::equal(picture->block(), expected->block()));

    // The cities lie where the picture shows them: usc's, divided by the zoom factor.
    std::string error;
    const auto cities =
        tvx::ReadRecordFileWhole("usc1.fil", mapdata::RecordType::SinglePoint, error);
    const auto painted =
        tvx::ReadRecordFileWhole("usp1.fil", mapdata::RecordType::SinglePoint, error);
    ASSERT_TRUE(cities && painted) << error;
    // The loop uses one index for both lists, so differing lengths must end the test here.
    ASSERT_EQ(painted->size(), cities->size());
    for (std::size_t i = 0; i < cities->size(); ++i) {
        const auto& c = (*cities)[i];
        const auto& p = (*painted)[i];
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.link, c.link);
        ASSERT_EQ(p.points.size(), 1u);
        // Integer division rounds toward zero, as the shrink command does. The casts are needed
        // because the quotient is an int and the braces refuse a narrowing conversion.
        EXPECT_EQ(p.points[0], (mapdata::WorldPoint{static_cast<std::int16_t>(c.points[0].x / 2),
                                                    static_cast<std::int16_t>(c.points[0].y / 2)}));
    }
}

}  // namespace
