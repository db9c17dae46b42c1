/*
 * Runs the import, export, check and dump commands end to end on small maps and tests two helpers
 * for unit names and tags directly. A typical test writes GeoJSON or OpenStreetMap text into a
 * TempDir of its own, calls a command through RunTool, and then judges the exit status, the
 * captured out and err texts and the record, setup and catalogue files left in the folder.
 * Positions are given in metres east and north of one origin, so the expected world units can be
 * worked out by hand. Status 0 is success, 2 a mistake in the arguments, 1 a source or map that
 * cannot be handled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "mapdata/dib.h"
#include "mapdata/record.h"
#include "platform/base/profile.h"
#include "tests/support/tempdir.h"
#include "tests/tools/toolsupport.h"
#include "tools/common/recordin.h"
#include "tools/gis/common/ogrsource.h"
#include "tools/gis/common/projection.h"

namespace {

// A transverse Mercator projection on 10 E 50 N: one world unit a metre at --scale 1.
const std::string kProj = "+proj=tmerc +lon_0=10 +lat_0=50 +datum=WGS84 +units=m";
// Both factors hold at the projection's origin. Moving kProj to another latitude means changing
// them too, the one for longitude above all, since degrees of longitude shrink towards the pole.
constexpr double kMetresPerDegreeLat = 111229.0;  // at 50 N
constexpr double kMetresPerDegreeLon = 71696.0;

// Turns metres from the origin into degrees, longitude first as GeoJSON wants it. The conversion
// is linear, so it drifts from the real projection with distance; the tests that compare positions
// allow for that or project both sides. LonLat(71696, 0) is 11 E 50 N.
std::pair<double, double> LonLat(double east_m, double north_m) {
    return {10 + east_m / kMetresPerDegreeLon, 50 + north_m / kMetresPerDegreeLat};
}

// Reads a record file that an import left in the test's folder. A file that cannot be read fails
// the test but still returns, with an empty vector, so callers assert the size before they index.
std::vector<tvx::OutRecord> Records(const TempDir& dir, const std::string& file,
                                    mapdata::RecordType type) {
    std::string error;
    auto r = tvx::ReadRecordFileWhole(dir.File(file), type, error);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns a vector.
    EXPECT_TRUE(r) << error;
    return r ? *r : std::vector<tvx::OutRecord>{};
}

// Checks the points against the width and height that the import wrote into the map's setup file,
// edges included. An ASSERT that fails here leaves this function and not the test that called it.
void ExpectInsideMap(const std::vector<tvx::OutRecord>& records, const TempDir& dir,
                     const std::string& code) {
    const std::string setup = dir.File(code + ".ini");
    // The default of -1 makes a missing width fail the test for a positive one below.
    const int width = platform::GetPrivateProfileInt("setup", "width", -1, setup);
    const int height = platform::GetPrivateProfileInt("setup", "height", -1, setup);
    ASSERT_GT(width, 0);
    // 0x7C00 is 31744, so 31743 is the largest size that passes; it is the number the refusal
    // message names in MapsBeyondWhatTheFilesHoldAreRefused.
    ASSERT_LT(width, 0x7C00);
    ASSERT_LT(height, 0x7C00);
    for (const auto& r : records) {
        for (const mapdata::WorldPoint& p : r.points) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, width);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, height);
        }
    }
}

// Imports one road of 450 points twice under the same map code, first as a single record and then
// split, and compares what is left of the points. The road runs 449 steps of 7 m, about 3143 m,
// and swings 11 m north at each odd point, so that dropping points changes its shape measurably.
TEST(Import, ALongRoadIsSimplifiedIntoOneRecordOrSplitWhenAsked) {
    TempDir dir;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 450; ++i)
        pts.push_back(LonLat(i * 7.0, (i % 2) * 11.0));
    WriteText(dir.File("long.geojson"), FeatureCollection({LineFeature("High Street", pts)}));
    // Appends the extra words after the --roads layer, so an option in them applies to that layer
    // unless a new --db comes first. The calls share the code tt, hence --overwrite.
    auto import = [&](std::vector<std::string> extra) {
        std::vector<std::string> words{"tt",
                                       "--dir",
                                       dir.path().string(),
                                       "--proj",
                                       kProj,
                                       "--unit",
                                       "metres",
                                       "--scale",
                                       "1",
                                       "--spacing",
                                       "0",
                                       "--overwrite",
                                       "--roads",
                                       dir.File("long.geojson"),
                                       "--label",
                                       "name"};
        words.insert(words.end(), extra.begin(), extra.end());
        return RunTool(tvx::RunImport, words);
    };
    // A road name is one record of at most 199 points: the zigzag is simplified away.
    auto run = import({});
    ASSERT_EQ(run.status, 0) << run.err;
    auto records = Records(dir, "tt0.fil", mapdata::RecordType::MultiPoint);
    // The size is asserted and not just expected, because the next line indexes the record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_LE(records[0].points.size(), 199u);
    EXPECT_NE(run.out.find("1 roads simplified further to fit one record of 199 points (their "
                           "tolerance in world units): High Street ("),
              std::string::npos)
        << run.out;
    // With --split-names the line keeps every point in records of 200 of the same name, each
    // starting where the one before ended.
    run = import({"--split-names"});
    ASSERT_EQ(run.status, 0) << run.err;
    records = Records(dir, "tt0.fil", mapdata::RecordType::MultiPoint);
    ASSERT_EQ(records.size(), 3u);
    // Records share their joint point: the first holds points 0 to 199, the second 199 to 398, the
    // third 398 to 449, which makes 200, 200 and 52.
    EXPECT_EQ(records[0].points.size(), 200u);
    EXPECT_EQ(records[1].points.size(), 200u);
    EXPECT_EQ(records[2].points.size(), 52u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].name, "High Street");
        if (i > 0) {
            // A joint is stored in both records with equal coordinates, so the drawn line shows no
            // gap.
            EXPECT_EQ(records[i].points.front(), records[i - 1].points.back());
        }
    }
    // One world unit a metre: the 7 m steps and 11 m zigzag survive rounding.
    EXPECT_NEAR(records[0].points[1].x - records[0].points[0].x, 7, 1);
    EXPECT_NEAR(std::abs(records[0].points[1].y - records[0].points[0].y), 11, 1);
    ExpectInsideMap(records, dir, "tt");
    // 452 is the 450 points of the source plus the two joints that are stored twice.
    EXPECT_NE(run.out.find("3 records, 452 points"), std::string::npos) << run.out;
    // A database's lines are split as well.
    EXPECT_EQ(import({"--db", "1", dir.File("long.geojson"), "--type", "multi", "--label", "name",
                      "--split-names"})
                  .status,
              2);
}

// Follows a street of three pieces through import, check, dump, export and a second import. The
// pieces must end up in one record without a line being drawn across the gaps between them.
TEST(Import, PiecesOfOneNameBecomeOneRecordStartingEachWithAMove) {
    // Two carriageways 20 m apart and a piece 600 m away, all "Main Street"; "Side Street"
    // between them.
    TempDir dir;
    // The third line runs from east to west and Side Street stands between the pieces in the file,
    // so neither the direction of a piece nor its place in the file may keep it out of the
    // street's record.
    WriteText(dir.File("pieces.geojson"),
              FeatureCollection({LineFeature("Main Street", {LonLat(0, 0), LonLat(300, 0)}),
                                 LineFeature("Side Street", {LonLat(150, -50), LonLat(150, 50)}),
                                 LineFeature("Main Street", {LonLat(300, 20), LonLat(0, 20)}),
                                 LineFeature("Main Street", {LonLat(900, 0), LonLat(1000, 0)})}));
    const auto run = RunTool(
        tvx::RunImport, {"pc", "--dir", dir.path().string(), "--proj", kProj, "--unit", "metres",
                         "--scale", "1", "--roads", dir.File("pieces.geojson"), "--label", "name"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto records = Records(dir, "pc0.fil", mapdata::RecordType::MultiPoint);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "Main Street");
    EXPECT_EQ(records[1].name, "Side Street");
    const auto pieces = tvx::PiecesOf(records[0]);
    // Three pieces need two moves: the first piece begins with the record itself, and each later
    // one is marked by a move.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(records[0].moves.size(), 2u);
    EXPECT_TRUE(records[1].moves.empty());
    // Each piece keeps its own line: the first from x = 10 to 310, the second back along
    // y - 20, the third 600 m on.
    const mapdata::WorldPoint first = records[0].points[pieces[0].first];
    const mapdata::WorldPoint second = records[0].points[pieces[1].first];
    const mapdata::WorldPoint third = records[0].points[pieces[2].first];
    // The second piece starts at its eastern end, (300, 20), as the source drew it: 300 units
    // right of the first start and 20 above, which is a smaller y. Two rounded ends can be off by
    // half a unit each, hence the tolerance of 1.
    EXPECT_NEAR(second.x - first.x, 300, 1);
    EXPECT_NEAR(first.y - second.y, 20, 1);
    EXPECT_NEAR(third.x - first.x, 900, 1);
    EXPECT_NE(run.out.find("1 road names of pieces apart, each one record whose pieces start with "
                           "a move: Main Street"),
              std::string::npos)
        << run.out;
    // The check accepts the moves, and the dump shows them.
    EXPECT_EQ(RunTool(tvx::RunCheck, {"pc", "--dir", dir.path().string()}).status, 0);
    const auto dump = RunTool(tvx::RunDump, {"pc0.fil", "--dir", dir.path().string()});
    // This counts each capital M in the whole output and not just the marks of the moves, so a
    // change to the dump's wording or to the names of the streets can change the number.
    EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), 'M'), 5) << dump.out;
    // Exported, the street is one feature of three lines, and comes back as it was.
    const auto exported = RunTool(tvx::RunExport, {"pc", "0", "--dir", dir.path().string(), "--out",
                                                   dir.File("back.geojson")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string json = ReadText(dir.File("back.geojson"));
    EXPECT_NE(json.find("\"MultiLineString\""), std::string::npos) << json;
    // Imports the exported file under a second code, pd, in the same folder, so the first map
    // stays in place and --overwrite is not needed.
    const auto again = RunTool(
        tvx::RunImport, {"pd", "--dir", dir.path().string(), "--proj", kProj, "--unit", "metres",
                         "--scale", "1", "--roads", dir.File("back.geojson"), "--label", "name"});
    ASSERT_EQ(again.status, 0) << again.err;
    const auto back = Records(dir, "pd0.fil", mapdata::RecordType::MultiPoint);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(tvx::PiecesOf(back[0]).size(), 3u);
}

// Imports four points with awkward attribute values into database 3 and checks how each value is
// stored, then how the layer's options reach the setup file.
TEST(Import, APointLayerFillsNameTextsAndLink) {
    TempDir dir;
    // Takes the properties as ready JSON, so that a case can pass a number, a null or an empty
    // string. std::to_string writes six decimals, which is about a tenth of a metre and well
    // within the tolerances below.
    auto point = [](const std::string& props, double e, double n) {
        const auto [lon, lat] = LonLat(e, n);
        return R"({"type":"Feature","properties":{)" + props +
               R"(},"geometry":{"type":"Point","coordinates":[)" + std::to_string(lon) + "," +
               std::to_string(lat) + "]}}";
    };
    // Alpha is the plain case, Beta has a separator in its name and a path as its code, the third
    // has no name, and Gamma has an empty text, a null and a code that is too long.
    WriteText(dir.File("pts.geojson"),
              FeatureCollection({
                  point(R"("name":"Alpha","st":"AA","pop":1200,"code":"oak")", 0, 0),
                  point(R"("name":"Be|ta","st":"BB","pop":5,"code":"../x")", 500, 300),
                  point(R"("name":"","st":"CC","pop":7,"code":"")", 100, 100),
                  point(R"("name":"Gamma","st":"","pop":null,"code":"toolong")", 250, 800),
              }));
    // The texts st and pop name attributes of the source, while the leading "=" in =town makes it
    // a fixed text that is the same for the records of the layer.
    const auto run = RunTool(tvx::RunImport, {"pt",       "--dir",   dir.path().string(),
                                              "--proj",   kProj,     "--unit",
                                              "metres",   "--scale", "1",
                                              "--db",     "3",       dir.File("pts.geojson"),
                                              "--label",  "name",    "--text1",
                                              "st",       "--text2", "pop",
                                              "--text3",  "=town",   "--link",
                                              "code",     "--title", "Towns",
                                              "--symbol", "5",       "--color",
                                              "1,2,3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto records = Records(dir, "pt3.fil", mapdata::RecordType::SinglePoint);
    ASSERT_EQ(records.size(), 3u);  // the nameless one is left out
    EXPECT_EQ(records[0].name, "Alpha");
    EXPECT_EQ(records[0].texts[0], "AA");
    // The source holds pop as a JSON number; it arrives as its plain digits, without a decimal
    // point.
    EXPECT_EQ(records[0].texts[1], "1200");
    EXPECT_EQ(records[0].texts[2], "town");
    EXPECT_EQ(records[0].link, "oak");
    EXPECT_EQ(records[1].name, "Be/ta");  // no "|" in any text
    EXPECT_EQ(records[1].link, " ");      // a code that names a path is no map code
    EXPECT_EQ(records[2].texts[0], " ");  // empty fields are stored as one blank
    EXPECT_EQ(records[2].link, "toolo");  // cut to 5 bytes
    for (const auto& r : records)
        EXPECT_EQ(r.points.size(), 1u);
    // Alpha at the origin lies 500 units left of Beta and 300 below it (y grows downwards).
    EXPECT_NEAR(records[1].points[0].x - records[0].points[0].x, 500, 2);
    EXPECT_NEAR(records[0].points[0].y - records[1].points[0].y, 300, 2);
    ExpectInsideMap(records, dir, "pt");

    // Keys of a database carry its number, so those of --db 3 end in 3.
    const std::string setup = dir.File("pt.ini");
    EXPECT_EQ(platform::GetPrivateProfileString("DataBase", "db3", "", setup), "Towns");
    // No --type was given, and the layer became a single-point database, which the setup file
    // records as type 0.
    EXPECT_EQ(platform::GetPrivateProfileInt("dbtype", "type3", -1, setup), 0);
    EXPECT_EQ(platform::GetPrivateProfileInt("dbSymbol", "symbol3", -1, setup), 5);
    // Blue is the third number of --color 1,2,3; the value also happens to equal the database
    // number, which does not come into it.
    EXPECT_EQ(platform::GetPrivateProfileInt("dbColor", "blue3", -1, setup), 3);
    EXPECT_EQ(platform::GetPrivateProfileInt("setup", "bitmap", -1, setup), 0);
    EXPECT_EQ(platform::GetPrivateProfileInt("setup", "scale", -1, setup), 1);
    EXPECT_EQ(platform::GetPrivateProfileInt("setup", "Zoom", -1, setup), 1);
    // Without --name the map is named after its code.
    EXPECT_EQ(platform::GetPrivateProfileString("setup", "name", "", setup), "pt");
}

// Names are held to 19 bytes, and a cut must not leave part of a UTF-8 character behind. In each
// of these names byte 19 is the first byte of a longer character, so the cut falls back to 18
// bytes.
TEST(Import, NamesAreCutOnACharacterBoundary) {
    TempDir dir;
    // 19 bytes would end inside the two-byte "ü" or the three-byte "–".
    const std::vector<std::string> names{"Zürich Hauptbahnhöf", "Bahnhofstraße–Süd", "ÄÖÜÄÖÜÄÖÜÄÖÜ",
                                         "日本橋日本橋日本橋"};
    std::vector<std::string> features;
    // The roads lie 50 m apart so that they stay separate lines; the position in the loop is also
    // the position expected in the record file.
    for (std::size_t i = 0; i < names.size(); ++i) {
        features.push_back(LineFeature(names[i], {LonLat(0, 50.0 * static_cast<double>(i)),
                                                  LonLat(300, 50.0 * static_cast<double>(i))}));
    }
    WriteText(dir.File("names.geojson"), FeatureCollection(features));
    const auto run = RunTool(
        tvx::RunImport, {"nm", "--dir", dir.path().string(), "--proj", kProj, "--scale", "1",
                         "--roads", dir.File("names.geojson"), "--label", "name", "--no-join"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto records = Records(dir, "nm0.fil", mapdata::RecordType::MultiPoint);
    ASSERT_EQ(records.size(), names.size());
    // Counted out: "Zürich Hauptbahnh" is 17 characters, one of them of two bytes, so 18 bytes;
    // nine umlauts of two bytes and six Japanese characters of three bytes come to 18 as well.
    const std::vector<std::string> expected{"Zürich Hauptbahnh", "Bahnhofstraße–S", "ÄÖÜÄÖÜÄÖÜ",
                                            "日本橋日本橋"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(records[i].name, expected[i]);
        EXPECT_LE(records[i].name.size(), 19u);
        // rfind with position 0 can match at the start alone, which makes it a test for a prefix.
        EXPECT_EQ(names[i].rfind(records[i].name, 0), 0u);  // a prefix of the whole name
    }
}

// Checks the limit on the whole road file, where the first test checks the one on a single record.
// The import has to choose a tolerance by itself and say so.
TEST(Import, TooManyRoadPointsAreSimplifiedUnderTheLimit) {
    TempDir dir;
    std::vector<std::string> features;
    // 100 streets of 200 points each, zigzagging 3 m: 20000 points, more than the road file
    // takes.
    for (int j = 0; j < 100; ++j) {
        std::vector<std::pair<double, double>> pts;
        for (int i = 0; i < 200; ++i)
            pts.push_back(LonLat(i * 5.0, j * 10.0 + (i % 2) * 3.0));
        features.push_back(LineFeature("Street " + std::to_string(j), pts));
    }
    WriteText(dir.File("many.geojson"), FeatureCollection(features));
    const auto run =
        RunTool(tvx::RunImport, {"mn", "--dir", dir.path().string(), "--proj", kProj, "--scale",
                                 "1", "--roads", dir.File("many.geojson"), "--label", "name"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto records = Records(dir, "mn0.fil", mapdata::RecordType::MultiPoint);
    std::size_t points = 0;
    for (const auto& r : records)
        points += r.points.size();
    // The sum runs over all records because the limit of 18299 holds for the file as a whole; the
    // 20000 points of the source are about 1700 too many.
    EXPECT_LE(points, 18299u);
    // Points may be dropped to get under the limit, but no street may vanish.
    EXPECT_GE(records.size(), 100u);
    EXPECT_NE(run.out.find("simplified with a tolerance of"), std::string::npos) << run.out;
    ExpectInsideMap(records, dir, "mn");
}

// Two squares of 1 km side by side share the edge at x = 1000. With --boundaries the shared edge
// becomes a line of its own, named after both squares, and is not stored once for each.
TEST(Import, PolygonsBecomeTheLinesBetweenThem) {
    TempDir dir;
    // Builds a square from x0 to x0 + 1000. The ring repeats its first corner as its fifth point,
    // as GeoJSON asks of a closed polygon.
    auto square = [](const std::string& name, double x0) {
        std::string s = R"({"type":"Feature","properties":{"name":")" + name +
                        R"("},"geometry":{"type":"Polygon","coordinates":[[)";
        const double xs[] = {x0, x0 + 1000, x0 + 1000, x0, x0};
        const double ys[] = {0, 0, 1000, 1000, 0};
        for (int i = 0; i < 5; ++i) {
            // Both squares compute their common corners from the same numbers, West as 0 + 1000
            // and East as 1000, so the coordinates are written with the same digits and the edges
            // match exactly.
            const auto [lon, lat] = LonLat(xs[i], ys[i]);
            // The std::string in the middle is needed: two character literals cannot be added to
            // each other.
            s += (i ? "," : "") + std::string("[") + std::to_string(lon) + "," +
                 std::to_string(lat) + "]";
        }
        return s + "]]}}";
    };
    WriteText(dir.File("sq.geojson"), FeatureCollection({square("West", 0), square("East", 1000)}));
    const auto run = RunTool(
        tvx::RunImport, {"bd", "--dir", dir.path().string(), "--proj", kProj, "--scale", "1",
                         "--roads", dir.File("sq.geojson"), "--boundaries", "--label", "name"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto records = Records(dir, "bd0.fil", mapdata::RecordType::MultiPoint);
    std::vector<std::string> names;
    for (const auto& r : records)
        names.push_back(r.name);
    // Sorting leaves the test independent of the order in which the import writes the lines.
    std::sort(names.begin(), names.end());
    // The shared line is named East/West although West comes first in the source.
    EXPECT_EQ(names, (std::vector<std::string>{"East", "East/West", "West"}));
}

// Sends a line through import and export and measures how far its points have moved. A scale of 2
// world units a yard makes one world unit 0.4572 m, so a unit or scale that is lost on the way
// shows up at once.
TEST(Import, ExportGivesBackTheCoordinatesWithinAWorldUnit) {
    TempDir dir;
    const std::vector<std::pair<double, double>> line{LonLat(0, 0), LonLat(123.4, 56.7),
                                                      LonLat(400.2, -80.9), LonLat(950, 10)};
    std::vector<std::string> features{LineFeature("Ring Road", line)};
    WriteText(dir.File("rt.geojson"), FeatureCollection(features));
    // The same file serves as the roads and as database 1, so both kinds of layer are read from
    // one source in one run; the export below takes number 0, the roads.
    auto run = RunTool(tvx::RunImport, {"rt",
                                        "--dir",
                                        dir.path().string(),
                                        "--proj",
                                        kProj,
                                        "--unit",
                                        "yards",
                                        "--scale",
                                        "2",
                                        "--spacing",
                                        "0",
                                        "--roads",
                                        dir.File("rt.geojson"),
                                        "--label",
                                        "name",
                                        "--db",
                                        "1",
                                        dir.File("rt.geojson"),
                                        "--type",
                                        "multi",
                                        "--label",
                                        "name"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(platform::GetPrivateProfileInt("setup", "scale", -1, dir.File("rt.ini")), 2);
    run = RunTool(tvx::RunExport,
                  {"rt", "0", "--dir", dir.path().string(), "--out", dir.File("out.geojson")});
    ASSERT_EQ(run.status, 0) << run.err;

    std::string error;
    std::ostringstream progress;
    // ReadSource gives the values in the order of the fields asked for, so values[0] is the name.
    const std::string fields[] = {"name"};
    tvx::gis::SourceRequest request;
    request.path = dir.File("out.geojson");
    auto back = tvx::gis::ReadSource(request, fields, progress, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->features.size(), 1u);
    EXPECT_EQ(back->features[0].values[0], "Ring Road");
    ASSERT_EQ(back->features[0].lines.size(), 1u);
    const auto& got = back->features[0].lines[0];
    // With --spacing 0 the four points must all come back; the loop below pairs them by index.
    ASSERT_EQ(got.size(), line.size());
    // Half a world unit of rounding in each direction: 0.5 world units is a quarter yard.
    const double allowed = std::sqrt(2.0) * 0.5 * 0.9144 / 2 + 0.01;
    auto projection = tvx::gis::Projection::Create(kProj, error);
    ASSERT_TRUE(projection) << error;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The original and the returned point go through the same projection, so they are compared
        // in metres and the rough factors of LonLat drop out.
        const auto a = projection->Forward({line[i].first, line[i].second});
        const auto b = projection->Forward(got[i]);
        ASSERT_TRUE(a && b);
        EXPECT_LE(std::hypot(a->x - b->x, a->y - b->y), allowed) << i;
    }
}

// Each case holds one mistake, and the message must name it. The sources a and b need not exist: a
// source that cannot be opened ends with status 1, so a status of 2 shows that the arguments are
// judged first.
TEST(Import, MistakesInTheArgumentsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // A map takes either a --scale or a size to fit; neither and both are refused with the same
    // mention of --scale. An option such as --label counts for the layer before it, so without a
    // layer it belongs to nothing.
    const std::vector<Case> cases{
        {{}, "no map code"},
        {{"../x", "--proj", kProj, "--scale", "1", "--roads", "a", "--label", "n"}, "map code"},
        {{"x", "--proj", kProj, "--scale", "1", "--roads", "a", "--label", "n"}, "map code"},
        {{"ab", "--scale", "1", "--roads", "a", "--label", "n"}, "projection"},
        {{"ab", "--proj", kProj, "--roads", "a", "--label", "n"}, "--scale"},
        {{"ab", "--proj", kProj, "--scale", "1", "--width", "9", "--height", "9", "--roads", "a",
          "--label", "n"},
         "--scale"},
        {{"ab", "--proj", kProj, "--scale", "1"}, "no layer"},
        {{"ab", "--proj", kProj, "--scale", "1", "--roads", "a"}, "--label"},
        {{"ab", "--proj", kProj, "--scale", "1", "--label", "n"}, "belongs to a layer"},
        {{"ab", "--proj", kProj, "--scale", "1", "--db", "25", "a", "--label", "n"}, "1 to 24"},
        {{"ab", "--proj", kProj, "--scale", "1", "--roads", "a", "--label", "n", "--bogus"},
         "unknown option --bogus"},
        {{"ab", "--proj", kProj, "--scale", "1", "--roads", "a", "--label", "n", "--symbol", "9"},
         "1 to 8"},
        {{"ab", "--proj", kProj, "--scale", "1", "--db", "2", "a", "--label", "n", "--db", "2", "b",
          "--label", "n"},
         "twice"},
    };
    for (const Case& c : cases) {
        const auto run = RunTool(tvx::RunImport, c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        // The message is a part of the expected text, so the wording around it may change without
        // breaking the test.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// Maps whose world units the record files or the setup file cannot hold: exit status 1, a
// message that names the limit, and no file written.
TEST(Import, MapsBeyondWhatTheFilesHoldAreRefused) {
    struct Case {
        const char* what;
        const char* code;
        std::vector<std::pair<double, double>> line;
        std::vector<std::string> options;
        const char* message;
    };
    // The first two cases break the limit on the map's size, the third the one on the scale. In
    // the second, 100000 m times 30000 is 3,000,000,000, more than a signed 32-bit integer holds,
    // so a size cut down to one before the comparison could slip past it. In the third, 0.1 m is
    // 0.0001 km, and 1600 / 0.0001 is 16,000,000.
    const Case cases[] = {
        {"40 km at a world unit a metre: too large for the record files",
         "wd",
         {LonLat(0, 0), LonLat(40000, 0)},
         {"--scale", "1"},
         "31743"},
        {"100 km by 110 km at 30000 world units a metre: billions of world units each way",
         "hg",
         {LonLat(0, 0), LonLat(100000, 110000)},
         {"--scale", "30000"},
         "31743"},
        {"a road of 10 cm filling 1600 world units in kilometres: 16 million world units a unit",
         "tn",
         {LonLat(0, 0), LonLat(0.1, 0.05)},
         {"--unit", "km", "--width", "1620", "--height", "1000"},
         "above 30000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so that the checks for missing files cannot be misled by
        // another case.
        TempDir dir;
        WriteText(dir.File("line.geojson"), FeatureCollection({LineFeature("Road", c.line)}));
        // The map code comes first, then the options for the whole map, then the layer with its
        // label; the case's own options go in between.
        std::vector<std::string> args = {c.code, "--dir", dir.path().string(), "--proj", kProj};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"--roads", dir.File("line.geojson"), "--label", "name"});
        const auto run = RunTool(tvx::RunImport, args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Neither the record file nor the setup file may exist: the limits have to be checked
        // before the first file is written.
        EXPECT_FALSE(std::filesystem::exists(dir.File(std::string(c.code) + "0.fil")));
        EXPECT_FALSE(std::filesystem::exists(dir.File(std::string(c.code) + ".ini")));
    }
}

// Gives the size of the map and lets the import find the scale. The smaller of the two possible
// scales must win: the width allows 1600 units for 1 km, the height 980 units for 0.5 km, which
// would be 1960 a kilometre and too wide.
TEST(Import, AFittedMapReportsItsRoundedScale) {
    TempDir dir;
    WriteText(dir.File("fit.geojson"),
              FeatureCollection({LineFeature("Road", {LonLat(0, 0), LonLat(1000, 500)})}));
    const auto run = RunTool(
        tvx::RunImport, {"ft", "--dir", dir.path().string(), "--proj", kProj, "--unit", "km",
                         "--width", "1620", "--height", "1000", "--margin", "10", "--spacing", "0",
                         "--roads", dir.File("fit.geojson"), "--label", "name"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string setup = dir.File("ft.ini");
    // 1000 m fill 1600 world units: 1600 world units a kilometre.
    EXPECT_NEAR(platform::GetPrivateProfileInt("setup", "scale", -1, setup), 1600, 2);
    EXPECT_EQ(platform::GetPrivateProfileInt("setup", "width", -1, setup), 1620);
    // The road needs about 800 units of height, but the map keeps the 1000 that were asked for.
    EXPECT_EQ(platform::GetPrivateProfileInt("setup", "height", -1, setup), 1000);
    const auto records = Records(dir, "ft0.fil", mapdata::RecordType::MultiPoint);
    ASSERT_EQ(records.size(), 1u);
    // The road starts at the margin of 10 and ends 1600 units on, at 1610, which leaves 10 at the
    // right.
    EXPECT_NEAR(records[0].points[0].x, 10, 1);
    EXPECT_NEAR(records[0].points[1].x, 1610, 1);
}

// The setup file stores the scale as a whole number, so a scale of 0.4 would be lost. The unit
// grows until the number is usable, and the unit's name carries the factor.
TEST(Import, AUnitTooShortForAWholeScaleGrowsByTens) {
    // 200 km from west to east on a map 100 world units wide: in kilometres the scale would be
    // 0.4, so the unit becomes 100 km at a scale of 40.
    TempDir dir;
    WriteText(
        dir.File("far.geojson"),
        FeatureCollection({LineFeature("Long Road", {LonLat(-100000, 0), LonLat(100000, 0)})}));
    const auto run =
        RunTool(tvx::RunImport,
                {"fr", "--dir", dir.path().string(), "--proj", kProj, "--unit", "km", "--width",
                 "100", "--height", "100", "--roads", dir.File("far.geojson"), "--label", "name"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string setup = dir.File("fr.ini");
    EXPECT_EQ(platform::GetPrivateProfileString("setup", "unit", "", setup), "100 km");
    // The map is 100 wide with 10 left free at each side, so 80 units hold 200 km. That is 0.4 a
    // kilometre, 4 for 10 km and 40 for 100 km; the growth does not stop at 4.
    EXPECT_EQ(platform::GetPrivateProfileInt("setup", "scale", -1, setup), 40);
    EXPECT_NE(run.out.find("the unit is 100 km, since in km the scale would be below 1"),
              std::string::npos)
        << run.out;
    const auto records = Records(dir, "fr0.fil", mapdata::RecordType::MultiPoint);
    // front() on an empty vector is undefined, so the test must stop here if nothing was read.
    ASSERT_FALSE(records.empty());
    const auto& p = records.front().points;
    // 200 km are 2 units of 100 km, 80 world units.
    EXPECT_NEAR(p.back().x - p.front().x, 80, 1);
}

// Calls MetresPerUnitName directly. Names such as "100 km" have to be understood because the
// import itself writes them into the setup file when a unit grows.
TEST(Import, UnitNamesMayCarryACount) {
    struct Case {
        const char* unit;
        // Zero can stand for "refused" because a count of zero is itself refused.
        double metres;  // 0: not a unit
    } cases[] = {{"km", 1000},
                 {"100 km", 100000},
                 {"100 feet", 30.48},
                 {"2.5 miles", 4023.36},
                 {"10  Miles", 16093.44},
                 {"0 km", 0},
                 {"-5 km", 0},
                 {"100 ", 0},
                 {"100", 0},
                 {"1e400 km", 0},
                 {"x km", 0},
                 {"100 furlongs", 0}};
    for (const Case& c : cases) {
        const auto m = tvx::gis::MetresPerUnitName(c.unit);
        if (c.metres == 0) {
            EXPECT_FALSE(m) << c.unit;
        } else {
            // Asserted, since the next line reads the value out of the optional.
            ASSERT_TRUE(m) << c.unit;
            // The tolerance is relative: a billionth of the expected length, so short and long
            // units are held to the same precision.
            EXPECT_NEAR(*m, c.metres, 1e-9 * c.metres) << c.unit;
        }
    }
}

// The tags arrive as one text of "key"=>"value" pairs in which a backslash protects a quote or
// another backslash. The value of note also holds a comma, which must not be taken for the end of
// its pair.
TEST(Import, OpenStreetMapTagsAreReadFromTheirHstoreText) {
    const std::string tags =
        R"("addr:street"=>"Richard-Wagner-Straße","note"=>"say \"hi\", \\ ok","k"=>"")";
    EXPECT_EQ(tvx::gis::TagValue(tags, "addr:street"), "Richard-Wagner-Straße");
    EXPECT_EQ(tvx::gis::TagValue(tags, "note"), R"(say "hi", \ ok)");
    // A key with an empty value is present and gives an empty string; a key that is missing gives
    // nullopt.
    EXPECT_EQ(tvx::gis::TagValue(tags, "k"), "");
    // The whole key has to match: addr is just the beginning of addr:street.
    EXPECT_EQ(tvx::gis::TagValue(tags, "addr"), std::nullopt);
    // Broken texts end the search without reading past their end.
    for (const char* broken : {R"("a"=>"unclosed)", R"("a"=)", R"("a")", R"(")", "", "a=>b"})
        EXPECT_EQ(tvx::gis::TagValue(broken, "a"), std::nullopt) << broken;
}

// The catalogue, guide.ini, is one line of name:code entries separated by commas. The test takes
// it from missing, through a file edited by hand, to an entry that is there already, and ends with
// names it cannot hold.
TEST(Import, TheCatalogueEntryIsAddedOnce) {
    TempDir dir;
    WriteText(dir.File("c.geojson"),
              FeatureCollection({LineFeature("Road", {LonLat(0, 0), LonLat(100, 0)})}));
    // The code kb is imported twice, so the lambda passes --overwrite; without it the second run
    // could be stopped by the map's own files and not reach the catalogue.
    auto import = [&](const std::string& code, const std::string& name) {
        return RunTool(tvx::RunImport, {code, "--dir", dir.path().string(), "--proj", kProj,
                                        "--scale", "1", "--overwrite", "--catalogue", name,
                                        "--roads", dir.File("c.geojson"), "--label", "name"});
    };
    // No catalogue yet: it is made.
    auto run = import("ka", "Kirchberg");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadText(dir.File("guide.ini")), "Kirchberg:ka");
    // Written by hand with a line break at its end, as an editor leaves it.
    WriteText(dir.File("guide.ini"), "Kirchberg:ka\n");
    run = import("kb", "My Town");
    ASSERT_EQ(run.status, 0) << run.err;
    // The line break must go before the new entry is added, or the catalogue would break into two
    // lines in the middle.
    EXPECT_EQ(ReadText(dir.File("guide.ini")), "Kirchberg:ka,My Town:kb");
    run = import("kb", "My Town");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("has My Town:kb already"), std::string::npos) << run.out;
    EXPECT_EQ(ReadText(dir.File("guide.ini")), "Kirchberg:ka,My Town:kb");
    // A comma or a colon would split the entry, a line break would split the file, and the last
    // name, at 40 characters, is too long.
    for (const char* bad :
         {"A,B", "A:B", "Line\nBreak", "0123456789012345678901234567890123456789"}) {
        run = import("kc", bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.err.find("--catalogue takes a name"), std::string::npos) << run.err;
    }
    // The refused names must leave the catalogue as it was, down to the byte.
    EXPECT_EQ(ReadText(dir.File("guide.ini")), "Kirchberg:ka,My Town:kb");
}

// Puts a good road layer before a database whose source cannot be read. Not even the road file may
// appear, so the sources have to be read before anything is written.
TEST(Import, AFailingSourceWritesNoFile) {
    TempDir dir;
    WriteText(dir.File("good.geojson"),
              FeatureCollection({LineFeature("Road", {LonLat(0, 0), LonLat(100, 0)})}));
    // The length of 21 covers the whole text, two control bytes and 19 characters; it has to
    // follow any change to the literal.
    WriteText(dir.File("junk.geojson"), std::string("\x01\x02{{{ not json at all", 21));
    for (const std::string& bad : {dir.File("junk.geojson"), dir.File("missing.geojson")}) {
        const auto run =
            RunTool(tvx::RunImport, {"fl", "--dir", dir.path().string(), "--proj", kProj, "--scale",
                                     "1", "--roads", dir.File("good.geojson"), "--label", "name",
                                     "--db", "1", bad, "--label", "name"});
        EXPECT_EQ(run.status, 1) << bad;
        EXPECT_NE(run.err.find("cannot open"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("fl0.fil")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("fl.ini")));
    // An attribute the source lacks is named with the ones it has.
    const auto run =
        RunTool(tvx::RunImport, {"fl", "--dir", dir.path().string(), "--proj", kProj, "--scale",
                                 "1", "--roads", dir.File("good.geojson"), "--label", "title"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no attribute title (attributes: name)"), std::string::npos) << run.err;
}

// An OpenStreetMap file's first layer is its points: without --layer, the road file and line
// databases read its lines and single-point databases its points, and tvx says which it read.
TEST(Import, AnOpenStreetMapSourceIsReadFromTheLayerThatFits) {
    TempDir dir;
    WriteText(dir.File("town.osm"), R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="test">
  <node id="1" version="1" lat="50.0" lon="10.0"/>
  <node id="2" version="1" lat="50.001" lon="10.01"/>
  <node id="3" version="1" lat="50.0005" lon="10.005"><tag k="name" v="Mill"/></node>
  <way id="10" version="1">
    <nd ref="1"/><nd ref="2"/><tag k="highway" v="residential"/><tag k="name" v="Elm Street"/>
  </way>
</osm>
)");
    const std::string osm = dir.File("town.osm");
    const auto run = RunTool(tvx::RunImport, {"tw",      "--dir",   dir.path().string(),
                                              "--proj",  kProj,     "--scale",
                                              "1",       "--roads", osm,
                                              "--label", "name",    "--db",
                                              "1",       osm,       "--label",
                                              "name",    "--db",    "2",
                                              osm,       "--type",  "multi",
                                              "--label", "name"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The progress lines go to err and not to out. Comparing them as one text also fixes their
    // order, which is that of the layers: roads, the single points of database 1, the lines of
    // database 2.
    EXPECT_NE(run.err.find("reading " + osm + " layer lines\nreading " + osm +
                           " layer points\nreading " + osm + " layer lines\n"),
              std::string::npos)
        << run.err;
    const auto roads = Records(dir, "tw0.fil", mapdata::RecordType::MultiPoint);
    ASSERT_EQ(roads.size(), 1u);
    EXPECT_EQ(roads[0].name, "Elm Street");
    const auto places = Records(dir, "tw1.fil", mapdata::RecordType::SinglePoint);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].name, "Mill");
    // Database 2 was given --type multi, so it holds Elm Street as a line and not Mill.
    EXPECT_EQ(Records(dir, "tw2.fil", mapdata::RecordType::MultiPoint).size(), 1u);
}

// The first import into an empty folder also makes the catalogue and the title picture, without
// --catalogue being given. A later import must leave them alone, since they may have been changed
// by hand.
TEST(Import, AFolderTvxMakesAMapInHasATitlePictureAndACatalogue) {
    TempDir dir;
    WriteText(dir.File("c.geojson"),
              FeatureCollection({LineFeature("Road", {LonLat(0, 0), LonLat(100, 0)})}));
    // No --overwrite here: the two calls use different codes, and what the second finds in the
    // folder is part of the test.
    auto import = [&](const std::string& code, const std::string& name) {
        return RunTool(tvx::RunImport,
                       {code, "--dir", dir.path().string(), "--proj", kProj, "--name", name,
                        "--scale", "1", "--roads", dir.File("c.geojson"), "--label", "name"});
    };
    auto run = import("ka", "Kirchberg, Iller");
    ASSERT_EQ(run.status, 0) << run.err;
    // The catalogue lists the map under its name (a "," would split the entry); the title
    // picture is the program's, the map's name beneath the program's name.
    EXPECT_EQ(ReadText(dir.File("guide.ini")), "Kirchberg  Iller:ka");
    EXPECT_NE(run.out.find("title.bmp: made, with Kirchberg, Iller"), std::string::npos) << run.out;
    const auto title = mapdata::LoadBitmapFile(dir.File("title.bmp"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->width(), 470);
    EXPECT_EQ(title->height(), 370);
    const auto sample = mapdata::LoadBitmapFile(
        (std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data" / "title.bmp").string());
    ASSERT_TRUE(sample);
    // The picture has the size of the program's own one but other pixels, which shows that
    // something was drawn on it.
    EXPECT_FALSE(std::ranges::equal(title->block(), sample->block()));
    // A second map in the folder leaves both as they are.
    const std::string picture = ReadText(dir.File("title.bmp"));
    run = import("kb", "Other Town");
    ASSERT_EQ(run.status, 0) << run.err;
    // Other Town is not added: once a catalogue exists, a map enters it when --catalogue asks for
    // it, as in TheCatalogueEntryIsAddedOnce.
    EXPECT_EQ(ReadText(dir.File("guide.ini")), "Kirchberg  Iller:ka");
    EXPECT_EQ(ReadText(dir.File("title.bmp")), picture);
    // The second run must not mention the picture at all, so it neither made one nor claims to
    // have.
    EXPECT_EQ(run.out.find("title.bmp"), std::string::npos) << run.out;
}

// First checks the messages of runs that fail, then the two notes of runs that succeed: a place
// outside the map and an entry that the catalogue has already. The way has no name on purpose, and
// Far Mill lies about 2.2 km north of the origin while the road ends after some 110 m.
TEST(Import, MessagesSayWhatToDo) {
    TempDir dir;
    WriteText(dir.File("town.osm"), R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="test">
  <node id="1" version="1" lat="50.0" lon="10.0"/>
  <node id="2" version="1" lat="50.001" lon="10.01"/>
  <node id="3" version="1" lat="50.02" lon="10.02"><tag k="name" v="Far Mill"/></node>
  <node id="4" version="1" lat="50.0005" lon="10.005"><tag k="name" v="Mill"/></node>
  <way id="10" version="1">
    <nd ref="1"/><nd ref="2"/><tag k="highway" v="residential"/><tag k="surface" v="asphalt"/>
  </way>
</osm>
)");
    // The same town with its nodes out of order, which GDAL cannot read.
    std::string broken = ReadText(dir.File("town.osm"));
    // The numbers 12 and 13 are the lengths of the texts being replaced and must follow them. The
    // ids now run 9, 2, 3, 4, and the way points to node 9, so the order is the one thing wrong
    // with the file.
    broken.replace(broken.find("<node id=\"1\""), 12, "<node id=\"9\"");
    broken.replace(broken.find("<nd ref=\"1\"/>"), 13, "<nd ref=\"9\"/>");
    WriteText(dir.File("broken.osm"), broken);
    const std::string osm = dir.File("town.osm");
    struct Case {
        std::vector<std::string> layer;
        std::string says;
    } cases[] = {
        {{"--roads", osm, "--label", "nosuchattr"},
         "has no field nosuchattr: its attributes are osm_id, name, highway"},
        {{"--roads", osm, "--label", "nosuchattr"}, "tags of its features: surface"},
        {{"--roads", osm, "--label", "name"},
         "none of the 1 features of " + osm +
             " (layer lines) has a name in name: give --unnamed TEXT to name the features "
             "without one, or --label =TEXT for one name for all"},
        {{"--roads", dir.File("broken.osm"), "--label", "name"},
         "cannot read " + dir.File("broken.osm") + ": Non increasing node id"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words{"ms",      "--dir", dir.path().string(), "--proj", kProj,
                                       "--scale", "1"};
        words.insert(words.end(), c.layer.begin(), c.layer.end());
        const auto run = RunTool(tvx::RunImport, words);
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // The failed runs left no road file, which is why the next import under the same code can do
    // without --overwrite.
    EXPECT_FALSE(std::filesystem::exists(dir.File("ms0.fil")));
    // Named, the roads give a map; a place beyond the roads' extent is left out, and tvx says
    // how to keep it.
    auto run = RunTool(tvx::RunImport, {"ms",      "--dir",       dir.path().string(),
                                        "--proj",  kProj,         "--scale",
                                        "1",       "--catalogue", "  Bav B ",
                                        "--roads", osm,           "--unnamed",
                                        "Lane",    "--label",     "name",
                                        "--db",    "1",           osm,
                                        "--label", "name"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("1 features outside the map, left out: the map fits the roads (--fit "
                           "all fits every layer)"),
              std::string::npos)
        << run.out;
    // The catalogue's names are compared without the blanks around them.
    EXPECT_EQ(ReadText(dir.File("guide.ini")), "Bav B:ms");
    run = RunTool(tvx::RunImport, {"ms",      "--dir",       dir.path().string(),
                                   "--proj",  kProj,         "--scale",
                                   "1",       "--overwrite", "--fit",
                                   "all",     "--catalogue", " Bav B",
                                   "--roads", osm,           "--unnamed",
                                   "Lane",    "--label",     "name",
                                   "--db",    "1",           osm,
                                   "--label", "name"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("has Bav B:ms already"), std::string::npos) << run.out;
    // With --fit all the map also covers Far Mill, so the note about features left out must be
    // gone.
    EXPECT_EQ(run.out.find("outside the map"), std::string::npos) << run.out;
    EXPECT_EQ(ReadText(dir.File("guide.ini")), "Bav B:ms");
}

// The message speaks of world units "per foot", which cannot be had from "feet" by dropping a
// letter; the three units check the singular for each.
TEST(Import, AScaleOutOfRangeIsNamedPerUnitInTheSingular) {
    // A scale below 1 makes the unit grow instead (AUnitTooShortForAWholeScaleGrowsByTens); one
    // above 30000 is refused: a road of under a metre on a map 31000 units wide.
    TempDir dir;
    WriteText(dir.File("tiny.geojson"),
              FeatureCollection({LineFeature("Road", {LonLat(0, 0), LonLat(0.1, 0.04)})}));
    // With the margins off, 30980 units for 0.1 m are 309,800 a metre, about 94,400 a foot and
    // 283,300 a yard, so each is well above 30000. The map's width of 31000 is itself within the
    // 31743 allowed, which leaves the scale as the only reason to refuse.
    for (const auto& [unit, per] :
         {std::pair{"metres", "per metre,"}, std::pair{"feet", "per foot,"},
          std::pair{"yards", "per yard,"}}) {
        const auto run =
            RunTool(tvx::RunImport, {"wd", "--dir", dir.path().string(), "--proj", kProj, "--unit",
                                     unit, "--width", "31000", "--height", "31000", "--roads",
                                     dir.File("tiny.geojson"), "--label", "name"});
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.err.find(std::string("world units ") + per), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("above 30000"), std::string::npos) << run.err;
    }
}

// The counterpart for points of ExportGivesBackTheCoordinatesWithinAWorldUnit, with the texts and
// the link checked as well. The places include one west of the origin and fractions of a metre, so
// rounding has something to do.
TEST(Export, PointsComeBackWithTheirTexts) {
    TempDir dir;
    std::vector<std::string> features;
    const std::vector<std::pair<double, double>> places{{0, 0}, {333.3, 77.7}, {-120.6, 940.2}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto [lon, lat] = LonLat(places[i].first, places[i].second);
        features.push_back(R"({"type":"Feature","properties":{"name":"Place )" + std::to_string(i) +
                           R"(","kind":"café"},"geometry":{"type":"Point","coordinates":[)" +
                           std::to_string(lon) + "," + std::to_string(lat) + "]}}");
    }
    WriteText(dir.File("p.geojson"), FeatureCollection(features));
    // The text kind comes from the source, while =oak gives the same link to each record.
    auto run = RunTool(tvx::RunImport, {"ex", "--dir", dir.path().string(), "--proj", kProj,
                                        "--scale", "1", "--db", "1", dir.File("p.geojson"),
                                        "--label", "name", "--text1", "kind", "--link", "=oak"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool(tvx::RunExport,
                  {"ex", "1", "--dir", dir.path().string(), "--out", dir.File("back.geojson")});
    ASSERT_EQ(run.status, 0) << run.err;

    std::string error;
    std::ostringstream progress;
    tvx::gis::SourceRequest request;
    request.path = dir.File("back.geojson");
    // Export names the texts by their position, text1 and text2, and the link map_code, whatever
    // the attributes were called in the first source.
    const std::string fields[] = {"name", "text1", "text2", "map_code"};
    auto back = tvx::gis::ReadSource(request, fields, progress, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->features.size(), places.size());
    auto projection = tvx::gis::Projection::Create(kProj, error);
    ASSERT_TRUE(projection) << error;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto& f = back->features[i];
        EXPECT_EQ(f.values[0], "Place " + std::to_string(i));
        EXPECT_EQ(f.values[1], "café");
        EXPECT_EQ(f.values[2], "");  // stored as one blank, given back empty
        EXPECT_EQ(f.values[3], "oak");
        ASSERT_EQ(f.points.size(), 1u);
        const auto [lon, lat] = LonLat(places[i].first, places[i].second);
        const auto a = projection->Forward({lon, lat});
        const auto b = projection->Forward(f.points[0]);
        ASSERT_TRUE(a && b);
        // Half a metre off in both directions is a diagonal of 0.707 m.
        EXPECT_LE(std::hypot(a->x - b->x, a->y - b->y), 0.71) << i;  // half a metre each way
    }
}

// Wrong arguments give status 2, a map that cannot be exported gives 1. The setup file here has no
// [tvx] section, from which AFitThatIsNoNumberIsRefused shows the export takes the projection.
TEST(Export, RefusesWhatItCannotExport) {
    TempDir dir;
    WriteText(dir.File("hd.ini"), "[setup]\nscale=1\n");  // a map not made by tvx import
    // The record contains zero bytes, at which a plain C string would end, so the length is given:
    // 7 for "default", 2, 1 for the M, 4 bytes and 2 more make 16.
    WriteText(dir.File("hd0.fil"), std::string("default||M\x01\x00\x01\x00||", 16));
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const std::string d = dir.path().string();
    const std::string out = dir.File("o.geojson");
    // The 0 to 25 of the export is wider than the 1 to 24 that --db accepts on import; number 0 is
    // the road file.
    for (const Case& c : std::vector<Case>{
             {{"hd", "0", "--dir", d}, 2, "--out"},
             {{"../etc", "0", "--dir", d, "--out", out}, 2, "map code"},
             {{"hd", "26", "--dir", d, "--out", out}, 2, "0 to 25"},
             {{"hd", "0", "--dir", d, "--out", out}, 1, "holds no projection"},
         }) {
        const auto run = RunTool(tvx::RunExport, c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Refusals must not leave an empty or half-written output file behind.
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Besides the projection the [tvx] section holds the numbers k, east0 and north0. With infinity or
// a value that is not a number in them, the positions would come out as nonsense, so the export
// must stop.
TEST(Export, AFitThatIsNoNumberIsRefused) {
    TempDir dir;
    WriteText(dir.File("nf0.fil"), std::string("default||M\x01\x00\x01\x00||", 16));
    const std::string out = dir.File("o.geojson");
    // Each text spoils one of the three numbers and leaves the others valid, so each needs its own
    // check. The last, 1e400, looks like a number but is too large for a double.
    for (const std::string fit : {"k=inf\neast0=0\nnorth0=0", "k=1\neast0=nan\nnorth0=0",
                                  "k=1\neast0=0\nnorth0=-inf", "k=1e400\neast0=0\nnorth0=0"}) {
        WriteText(dir.File("nf.ini"), "[tvx]\nprojection=" + kProj + "\n" + fit + "\n");
        const auto run =
            RunTool(tvx::RunExport, {"nf", "0", "--dir", dir.path().string(), "--out", out});
        EXPECT_EQ(run.status, 1) << fit;
        // The projection string itself is valid here; a map whose fit is unusable gets the same
        // message as one without a projection.
        EXPECT_NE(run.err.find("holds no projection"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
