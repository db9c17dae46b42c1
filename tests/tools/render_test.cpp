// tvx render and tvx shrink on a tiny map made in the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapdata/dibdraw.h"
#include "platform/imagefile.h"
#include "tests/support/record_bytes.h"
#include "tests/support/tempdir.h"
#include "tests/tools/toolsupport.h"
#include "tools/common/recordin.h"

namespace {

using namespace testbytes;
using platform::Rgb;

// Draws a tiny map with the render command and checks single pixels, so an error of one pixel in
// position, size or colour fails. The fixture writes a setup file, a road file and a site file
// into a temporary working directory. Render then runs the command there and loads the picture it
// wrote, and AllOf compares a rectangle with one colour. Other tests change the files or the
// options first, feed damaged overlays, or run the shrink command and read its records back.
constexpr Rgb kWhite{255, 255, 255};
// The setup file of the fixture gives no colour for the roads, so this is the colour they get by
// default.
constexpr Rgb kRoad{100, 100, 0};
constexpr Rgb kSites{0, 0, 255};

// Map "ab": 40 x 30 world units, one road from (4, 4) to (24, 4), database 1 a single-point
// database in blue with symbol 1 (a 5 x 5 square) and one site at (10, 16).
class TvxRender : public ::testing::Test {
protected:
    // The setup file says 30 x 20 and the picture comes out as 40 x 30, ten more each way. Tests
    // that compare sizes rely on this.
    TvxRender() : cwd_(dir_.path()) {
        WriteText("ab.ini",
                  "[setup]\nname=Tiny\nwidth=30\nheight=20\n"
                  "[DataBase]\ndb1=Sites\n[dbtype]\ntype1=0\n[dbSymbol]\nsymbol1=1\n"
                  "[dbColor]\nred1=0\ngreen1=0\nblue1=255\n");
        WriteFile("ab0.fil", Road("Main", {{4, 4}, {24, 4}}));
        WriteFile("ab1.fil", Site("Ab", " ", " ", " ", " ", {{10, 16}}));
    }

    // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that returns one. The caller therefore has to test the result before using it. Each call
    // writes map.png again, so the picture is the one of the latest run.
    std::optional<platform::Surface> Render(std::vector<std::string> extra) {
        std::vector<std::string> words{"ab", "--out", "map.png"};
        words.insert(words.end(), extra.begin(), extra.end());
        const CommandRun run = RunTool(tvx::RunRender, words);
        EXPECT_EQ(run.status, 0) << run.err;
        return platform::LoadPng("map.png");
    }

    TempDir dir_;
    ScopedWorkingDir cwd_;
};

// Every pixel of the rectangle [left, right) x [top, bottom) has the colour.
::testing::AssertionResult AllOf(const platform::Surface& s, platform::Rect r, Rgb color) {
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (s.Color(x, y) != color)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(TvxRender, DrawsRoadsAndSymbolsAtTheZoomFactor) {
    struct Case {
        int zoom;
        platform::Size size;
        int road_from, road_to, road_y;  // the road covers road_from .. road_to - 1
        platform::Point site;
    };
    // Zoom 2 halves the size and the positions: the road from 4 to 24 becomes 2 to 12 and the site
    // (10, 16) becomes (5, 8). The symbol is not scaled and stays 5 x 5.
    for (const Case c :
         {Case{1, {40, 30}, 4, 24, 4, {10, 16}}, Case{2, {20, 15}, 2, 12, 2, {5, 8}}}) {
        SCOPED_TRACE(c.zoom);
        const auto picture = Render({"--zoom", std::to_string(c.zoom)});
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), c.size);
        EXPECT_TRUE(AllOf(*picture, {c.road_from, c.road_y, c.road_to, c.road_y + 1}, kRoad));
        EXPECT_EQ(picture->Color(c.road_to, c.road_y), kWhite);  // a line ends before its end
        // The row below the road is white, so the line is one pixel thick at both zooms.
        EXPECT_EQ(picture->Color(c.road_from, c.road_y + 1), kWhite);
        const platform::Point s = c.site;
        EXPECT_TRUE(AllOf(*picture, {s.x - 2, s.y - 2, s.x + 3, s.y + 3}, kSites));
        // With the square of two pixels either side of the site, white at a distance of three
        // fixes its width at exactly five.
        EXPECT_EQ(picture->Color(s.x - 3, s.y), kWhite);
        EXPECT_EQ(picture->Color(s.x + 3, s.y), kWhite);
        EXPECT_EQ(picture->Color(0, 0), kWhite);
    }
}

// A map of databases only: drawn on white at the size its setup file gives, the symbols in
// place; without its setup file either there is no map.
TEST_F(TvxRender, AMapWithoutRoadsIsDrawnWithItsDatabases) {
    std::filesystem::remove("ab0.fil");
    const auto picture = Render({});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (platform::Size{40, 30}));
    // The square around (10, 16): 10-2 to 10+2 and 16-2 to 16+2, with the far edges not included.
    EXPECT_TRUE(AllOf(*picture, {8, 14, 13, 19}, kSites));
    // These rows hold the road at y 4 when ab0.fil exists, so white here shows that no road was
    // drawn.
    EXPECT_TRUE(AllOf(*picture, {0, 0, 40, 14}, kWhite));
    EXPECT_FALSE(std::filesystem::exists("ab0.fil"));  // the folder is left as it was
    std::filesystem::remove("ab.ini");
    const CommandRun none = RunTool(tvx::RunRender, {"ab", "--out", "none.png"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "tvx render: no map 'ab' here (no ab.ini or ab0.fil)\n");
}

TEST_F(TvxRender, DatabasesCanBeLeftOutAndNamesShown) {
    const auto bare = Render({"--db", "none"});
    ASSERT_TRUE(bare);
    EXPECT_TRUE(AllOf(*bare, {8, 14, 13, 19}, kWhite));

    const auto named = Render({"--names"});
    ASSERT_TRUE(named);
    // The name stands 5 pixels right of and below the site, in the database's colour.
    int inked = 0;
    // Starts at (10+5, 16+5) and lies clear of the symbol, which ends before (13, 19), so ink here
    // can only be the name. The count is loose, which keeps the test free of the exact letter
    // shapes.
    for (int y = 21; y < 30; ++y) {
        for (int x = 15; x < 40; ++x)
            inked += named->Color(x, y) != kWhite;
    }
    EXPECT_GT(inked, 5);
}

TEST_F(TvxRender, TheBitmapFileReadsBackAsTheSamePicture) {
    // The ending of the output name picks the format; the other picture below goes through
    // map.png.
    const CommandRun run = RunTool(tvx::RunRender, {"ab", "--out", "map.bmp", "--zoom", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto png = Render({"--zoom", "2"});
    ASSERT_TRUE(png);
    const auto dib = mapdata::LoadBitmapFile("map.bmp");
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->bits_per_pixel(), 24);
    const auto bmp = mapdata::DecodeBitmap(*dib);
    ASSERT_TRUE(bmp);
    // The sizes must agree before the pixels are compared: std::equal is given no end for the
    // second range and would read past it if the bitmap were larger.
    ASSERT_EQ(bmp->size(), png->size());
    EXPECT_TRUE(std::equal(bmp->Pixels().begin(), bmp->Pixels().end(), png->Pixels().begin()));
}

TEST_F(TvxRender, AnOverlayIsDrawnInsteadOfTheDatabases) {
    // One entry: the site's record (offset 0 of ab1.fil) drawn at (30, 10).
    WriteFile("one.ab", std::string{30, 0, 10, 0, 0, 0, 0, 0, 1, 0, 'M'});
    const auto picture = Render({"--overlay", "one.ab"});
    ASSERT_TRUE(picture);
    EXPECT_TRUE(AllOf(*picture, {28, 8, 33, 13}, kSites));
    // The site's own place stays white, because with an overlay the database itself is not drawn.
    EXPECT_TRUE(AllOf(*picture, {8, 14, 13, 19}, kWhite));
}

TEST_F(TvxRender, HostileOverlaysAreRefused) {
    // A well-formed entry for the site at its own place. Each case below spoils one thing about
    // it, so a refusal can be put down to that thing.
    const std::string entry{10, 0, 16, 0, 0, 0, 0, 0, 1, 0, 'M'};
    std::string too_many;
    for (int i = 0; i < 18301; ++i)
        too_many += entry;
    std::string db26 = entry;
    db26[8] = 26;
    std::string db_negative = entry;
    // Both bytes of the database number are 0xFF, which is -1 as a signed 16-bit value.
    db_negative[8] = db_negative[9] = char(0xFF);
    std::string past_the_end = entry;
    // The site file is 23 bytes long, so offset 100 lies well outside it.
    past_the_end[4] = 100;  // ab1.fil is shorter
    std::string no_file = entry;
    no_file[8] = 7;  // ab7.fil does not exist
    struct Case {
        const char* what;
        std::string bytes;
    };
    for (const Case& c :
         {Case{"not whole entries", entry + "x"}, Case{"too many", too_many},
          Case{"database 26", db26}, Case{"database -1", db_negative},
          Case{"offset past the end", past_the_end}, Case{"database without a file", no_file}}) {
        SCOPED_TRACE(c.what);
        WriteFile("bad.ab", c.bytes);
        const CommandRun run =
            RunTool(tvx::RunRender, {"ab", "--overlay", "bad.ab", "--out", "bad.png"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err, "");
        // The refusal has to come before any output is written. The check for ab7.fil after the
        // loop likewise requires that looking for a database file does not create it.
        EXPECT_FALSE(std::filesystem::exists("bad.png"));
    }
    EXPECT_FALSE(std::filesystem::exists("ab7.fil"));
}

TEST_F(TvxRender, RefusesWhatItCannotDo) {
    struct Case {
        std::vector<std::string> words;
        int status;
    };
    // Words that are wrong in themselves give 2: an unknown picture format, a zoom or database out
    // of range, a path as code, no output. Words in order that name something absent give 1. With
    // "1,9" one absent database fails the whole command, although ab1.fil is there.
    for (const Case& c : {
             Case{{"ab", "--out", "map.gif"}, 2},
             Case{{"ab", "--out", "map.png", "--zoom", "6"}, 2},
             Case{{"ab", "--out", "map.png", "--db", "25"}, 2},
             Case{{"../ab", "--out", "map.png"}, 2},
             Case{{"ab"}, 2},
             Case{{"cd", "--out", "map.png"}, 1},  // no such map here
             Case{{"ab", "--out", "map.png", "--dir", "nowhere"}, 1},
             Case{{"ab", "--out", "map.png", "--db", "9"}, 1},  // no ab9.fil
             Case{{"ab", "--out", "map.png", "--db", "1,9"}, 1},
         }) {
        const CommandRun run = RunTool(tvx::RunRender, c.words);
        EXPECT_EQ(run.status, c.status) << c.words[0] << " " << run.err;
        EXPECT_FALSE(std::filesystem::exists("map.png"));
    }
    EXPECT_FALSE(std::filesystem::exists("cd0.fil"));
    const CommandRun missing = RunTool(tvx::RunRender, {"ab", "--out", "map.png", "--db", "9"});
    EXPECT_EQ(missing.err, "tvx render: the map ab has no database 9 (no ab9.fil)\n");
    const CommandRun help = RunTool(tvx::RunRender, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: tvx render"), std::string::npos);
}

TEST_F(TvxRender, ReadsTheMapFromAnotherDirectory) {
    TempDir elsewhere;
    // Runs from a directory without map files. --dir applies to the map only, while the relative
    // --out name still lands in the working directory, where the picture is then looked for.
    ScopedWorkingDir there(elsewhere.path());
    const CommandRun run =
        RunTool(tvx::RunRender, {"ab", "--dir", dir_.path().string(), "--out", "map.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto picture = platform::LoadPng((elsewhere.path() / "map.png").string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Color(4, 4), kRoad);
}

TEST_F(TvxRender, ShrinkDividesEveryCoordinate) {
    WriteFile("cd1.fil", Site("Cd", "t", " ", " ", "ab", {{11, -7}}) +
                             Site("Ef", " ", " ", " ", " ", {{4, 5}}));
    const CommandRun run = RunTool(tvx::RunShrink, {"cd1.fil", "ef1.fil", "--by", "2", "--single"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string error;
    const auto records =
        tvx::ReadRecordFileWhole("ef1.fil", mapdata::RecordType::SinglePoint, error);
    ASSERT_TRUE(records) << error;
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0].name, "Cd");
    EXPECT_EQ((*records)[0].texts[0], "t");
    EXPECT_EQ((*records)[0].link, "ab");
    // 11 / 2 gives 5 and -7 / 2 gives -3, not -4, as integer division drops the fraction.
    EXPECT_EQ((*records)[0].points, (std::vector<mapdata::WorldPoint>{{5, -3}}));  // toward zero
    EXPECT_EQ((*records)[1].points, (std::vector<mapdata::WorldPoint>{{2, 2}}));
    // A divisor of 0 is a bad argument and gives 2; an input file that is absent gives 1.
    EXPECT_EQ(RunTool(tvx::RunShrink, {"cd1.fil", "ef1.fil", "--by", "0"}).status, 2);
    EXPECT_EQ(RunTool(tvx::RunShrink, {"missing.fil", "ef1.fil", "--by", "2"}).status, 1);
}

}  // namespace
