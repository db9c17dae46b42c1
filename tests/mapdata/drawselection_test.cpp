/*
 * Checks DrawSelection, which paints the entries of a query as polylines or symbols and, if asked,
 * writes names beside them, and DrawCurrentDatabaseMark. The fixture sets up one database of each
 * kind and puts a recording reader in place of the record files. A test fills the selection,
 * adjusts the view and options, draws, and then compares pixels, written texts and the list of
 * reads. Neighbouring entries with the same database and record number form one item, so the order
 * of the entries matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mapdata/distance.h"
#include "mapdata/draw.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/surface.h"
#include "platform/testing/drawntexts.h"
#include "tests/mapdata/draw_fixture.h"

namespace {

using namespace mapdata;

using drawtest::kWhite;
using drawtest::PixelSet;
using drawtest::Row;
using drawtest::SurfaceShows;
using drawtest::Union;

constexpr platform::Rgb kGreen{0, 128, 0};
constexpr platform::Rgb kBlue{0, 0, 255};
constexpr platform::Rgb kPurple{128, 0, 128};

constexpr int kLines = 2;   // a multi-point database
constexpr int kPlaces = 3;  // a single-point database

class DrawSelectionTest : public drawtest::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The first number tells multi-point (1) from single-point (0) databases, and the second
        // picks the symbol.
        mapdata::Session().databases[kLines] = mapdata::DatabaseInfo{"Lines", 1, 1, kGreen};
        mapdata::Session().databases[kPlaces] = mapdata::DatabaseInfo{"Places", 0, 1, kBlue};
        // Stands in for the record files: it logs the request and makes up a name from it, so that
        // "R3-70" in a drawn text shows which record it came from. Returning 1 reports success.
        // The lambda holds `this`, so options_ must not outlive the fixture.
        options_.read_record = [this](int database, std::uint32_t offset,
                                      mapdata::RecordBuffer& out) {
            reads_.emplace_back(database, offset);
            out.name = "R" + std::to_string(database) + "-" + std::to_string(offset);
            return 1;
        };
    }

    // Replaces the whole selection and marks it as existing, without which the entries would be
    // ignored.
    void Select(std::vector<mapdata::SelectionEntry> entries) {
        mapdata::Selection().exists = true;
        mapdata::Selection().entries = std::move(entries);
    }

    // The context spans the whole surface, so no name is ruled out by the clip box; a test of
    // clipping builds its own context.
    void Draw(platform::Surface& surface) {
        platform::DrawingContext dc(surface,
                                    platform::Rect{0, 0, surface.width(), surface.height()});
        DrawSelection(dc, view_, mapdata::Selection(), mapdata::Session(), options_);
    }
    // The range circle through `end` around `base`, as the pointer's range mode fixes it.
    void Range(mapdata::WorldPoint base, mapdata::WorldPoint end) {
        // The radius comes from Distance and so is a whole number, cut down and subject to the
        // same 16-bit wrapping of differences.
        options_.range = RangeCircle{base, Distance(base, end)};
    }

    // The database number is narrowed to 16 bits, which still holds the out-of-range values -1, 26
    // and 400 used below.
    static mapdata::SelectionEntry Entry(int database, std::uint32_t record, char tag,
                                         std::int16_t x, std::int16_t y) {
        return mapdata::SelectionEntry{mapdata::WorldPoint{x, y}, record,
                                       static_cast<std::int16_t>(database), tag};
    }

    // Keeps the order in which DrawnTexts lists them, since the tests compare whole lists.
    static std::vector<std::pair<std::string, platform::Point>> Texts(
        const platform::Surface& surface) {
        std::vector<std::pair<std::string, platform::Point>> texts;
        for (const auto& t : platform::testing::DrawnTexts(surface))
            texts.emplace_back(t.text, t.at);
        return texts;
    }

    DrawingView view_ = DrawingView::Screen(1, 0, 0);
    SelectionOptions options_;
    // Database and record of each read, in the order of the calls. It keeps growing over several
    // draws unless a test clears it.
    std::vector<std::pair<int, std::uint32_t>> reads_;
};

// The 5 x 5 square of symbol 1 around (x, y).
PixelSet Square5(int x, int y) {
    PixelSet set;
    // Offsets from -2 to 2 on both axes give 25 pixels.
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy)
            set.emplace(x + dx, y + dy);
    }
    return set;
}

TEST_F(DrawSelectionTest, NoSelectionDrawsNothingReadsNothing) {
    mapdata::Selection().entries = {Entry(kLines, 0, 'M', 5, 5), Entry(kLines, 0, 'L', 20, 5)};
    // The entries are complete and would give a line, so only this flag keeps them from being
    // drawn.
    mapdata::Selection().exists = false;
    platform::Surface surface(30, 30);
    Draw(surface);
    EXPECT_TRUE(SurfaceShows(surface, {}, kWhite, kWhite));
    EXPECT_TRUE(reads_.empty());
}

TEST_F(DrawSelectionTest, TheMarkIsTheCurrentDatabasesSymbolOnly) {
    mapdata::Session().databases[7] = mapdata::DatabaseInfo{"Marks", 0, 8, kPurple};
    mapdata::Session().current_database = 7;
    // This entry must leave no pixel at (3, 3), as the mark is drawn without looking at the
    // selection.
    Select({Entry(kPlaces, 0, 'M', 3, 3)});
    platform::Surface surface(30, 30);
    platform::DrawingContext dc(surface, platform::Rect{0, 0, 30, 30});
    DrawCurrentDatabaseMark(dc, mapdata::Session(), 12, 15);
    PixelSet square;
    // Symbol 8 covers 7 x 7 pixels: three on each side of (12, 15).
    for (int x = 9; x <= 15; ++x) {
        for (int y = 12; y <= 18; ++y)
            square.emplace(x, y);
    }
    EXPECT_TRUE(SurfaceShows(surface, square, kPurple, kWhite));
    EXPECT_TRUE(reads_.empty());
}

TEST_F(DrawSelectionTest, PolylinesInTheirDatabasesColourAtZoomAndOffsets) {
    view_ = DrawingView::Screen(2, 5, 10);
    // (20, 40) -> (5, 10); (60, 40) -> (25, 10); a new record starts at (20, 60) -> (5, 20).
    Select({Entry(kLines, 0, 'M', 20, 40), Entry(kLines, 0, 'L', 60, 40),
            Entry(kLines, 40, 'M', 20, 60), Entry(kLines, 40, 'L', 20, 66)});
    platform::Surface surface(40, 40);
    // (20, 66) becomes (5, 23), so the vertical line's last drawn pixel is 22.
    Draw(surface);
    EXPECT_TRUE(
        SurfaceShows(surface, Union(Row(10, 5, 24), drawtest::Column(5, 20, 22)), kGreen, kWhite));
}

TEST_F(DrawSelectionTest, RoadsAreAlwaysPolylines) {
    // A query of the road network, whatever type the map setup file gives database 0.
    mapdata::Session().databases[0] = mapdata::DatabaseInfo{"Roads", 0, 8, kPurple};
    Select({Entry(0, 0, 'M', 5, 5), Entry(0, 0, 'L', 25, 5)});
    platform::Surface surface(30, 10);
    Draw(surface);
    EXPECT_TRUE(SurfaceShows(surface, Row(5, 5, 24), kPurple, kWhite));
}

TEST_F(DrawSelectionTest, SinglePointItemsAsSymbols) {
    Select({Entry(kPlaces, 0, 'M', 10, 10), Entry(kPlaces, 30, 'M', 25, 12)});
    platform::Surface surface(40, 30);
    Draw(surface);
    EXPECT_TRUE(SurfaceShows(surface, Union(Square5(10, 10), Square5(25, 12)), kBlue, kWhite));
}

TEST_F(DrawSelectionTest, OneReadForConsecutiveEntriesOfOneRecord) {
    platform::EnsureApplication();
    // Needed here because records are read only for their names; without it the list would stay
    // empty.
    options_.show_names = true;
    Select({Entry(kLines, 100, 'M', 1, 1), Entry(kLines, 100, 'L', 5, 1),
            Entry(kLines, 100, 'L', 9, 1), Entry(kLines, 200, 'M', 1, 5),
            Entry(kLines, 200, 'L', 5, 5),
            // Same offset, another database: another record.
            Entry(kPlaces, 200, 'M', 9, 9),
            // Back to the first record: read again, it no longer follows.
            Entry(kLines, 100, 'M', 1, 1)});
    platform::Surface surface(20, 20);
    Draw(surface);
    const std::vector<std::pair<int, std::uint32_t>> expected{
        {kLines, 100}, {kLines, 200}, {kPlaces, 200}, {kLines, 100}};
    EXPECT_EQ(reads_, expected);
}

TEST_F(DrawSelectionTest, RangeHidesItemsOutsideTheCircle) {
    // Base point (100, 100), radius 10.
    Range({100, 100}, {110, 100});
    Select({Entry(kLines, 0, 'M', 95, 100), Entry(kLines, 0, 'L', 150, 100),
            Entry(kLines, 0, 'L', 105, 100), Entry(kPlaces, 20, 'M', 100, 130),
            Entry(kPlaces, 40, 'M', 100, 104), Entry(kLines, 60, 'M', 10, 10),
            Entry(kLines, 60, 'L', 30, 10)});
    platform::Surface surface(160, 140);
    Draw(surface);
    // The skipped (150, 100) leaves the pen at (95, 100): the line runs from there to (105, 100).
    EXPECT_EQ(drawtest::PixelsOf(surface, kGreen), Row(100, 95, 104));
    // (100, 104) lies 4 from the base and is drawn; (100, 130) lies 30 away and is not.
    EXPECT_EQ(drawtest::PixelsOf(surface, kBlue), Square5(100, 104));
    // Records are read for their names; those entirely outside not even then.
    EXPECT_TRUE(reads_.empty());
    platform::EnsureApplication();
    options_.show_names = true;
    platform::Surface named(160, 140);
    Draw(named);
    // The line record is read although one of its points is hidden, because others are inside.
    // Records 20 and 60 have no point in the circle and are left out.
    const std::vector<std::pair<int, std::uint32_t>> expected{{kLines, 0}, {kPlaces, 40}};
    EXPECT_EQ(reads_, expected);
}

TEST_F(DrawSelectionTest, RangeOfRadiusZeroHidesEverything) {
    Range({10, 10}, {10, 10});
    // Even the item on the base point is hidden, although its distance of 0 equals the radius.
    Select({Entry(kPlaces, 0, 'M', 10, 10), Entry(kLines, 20, 'M', 10, 10),
            Entry(kLines, 20, 'L', 15, 10)});
    platform::Surface surface(20, 20);
    Draw(surface);
    EXPECT_TRUE(SurfaceShows(surface, {}, kWhite, kWhite));
    EXPECT_TRUE(reads_.empty());
}

TEST_F(DrawSelectionTest, RangeAtTheEdgeOfTheWorld) {
    // The radius 25536 (the 16-bit difference) takes the circle past 32767: its box is kept
    // in full integers and still holds the points near the base.
    Range({32000, 32000}, {6464, 32000});
    // The offsets bring this corner of the world onto a small surface: 32005 - 31990 is 15 and
    // 32010 - 31990 is 20.
    view_ = DrawingView::Screen(1, 31990, 31990);
    // The right edge of the circle's box is 32000 + 25536 = 57536. Held in 16 bits it would become
    // -8000, and both items would fall outside.
    Select({Entry(kPlaces, 0, 'M', 32005, 32005), Entry(kPlaces, 20, 'M', 32010, 32010)});
    platform::Surface surface(30, 30);
    Draw(surface);
    EXPECT_EQ(drawtest::PixelsOf(surface, kBlue), Union(Square5(15, 15), Square5(20, 20)));
}

TEST_F(DrawSelectionTest, WithoutARangeNothingIsHidden) {
    Select({Entry(kPlaces, 0, 'M', 10, 10)});
    platform::Surface surface(20, 20);
    Draw(surface);
    EXPECT_EQ(drawtest::PixelsOf(surface, kBlue), Square5(10, 10));
}

TEST_F(DrawSelectionTest, NamesOncePerPolylineAndAtEveryPointOfSingleItems) {
    platform::EnsureApplication();
    options_.show_names = true;
    Select({Entry(kLines, 0, 'M', 10, 10), Entry(kLines, 0, 'L', 50, 10),
            Entry(kLines, 0, 'L', 50, 40), Entry(kPlaces, 70, 'M', 20, 60),
            Entry(kPlaces, 70, 'M', 60, 60)});
    platform::Surface surface(100, 100);
    Draw(surface);
    // A name stands 5 pixels right of and below its point. The three-point line gets one, at its
    // first point; the two entries of record 70 get one each, though they share a record.
    const std::vector<std::pair<std::string, platform::Point>> expected{
        {"R2-0", {15, 15}}, {"R3-70", {25, 65}}, {"R3-70", {65, 65}}};
    EXPECT_EQ(Texts(surface), expected);
    // The polyline's name is red, the single item's in its database's blue.
    bool red = false;
    // The search begins at the text's corner and stops before the line's leg at x 50, so it covers
    // the name alone.
    for (int x = 15; x < 50 && !red; ++x) {
        for (int y = 15; y < 30 && !red; ++y)
            red = surface.Color(x, y) == kMultiPointNameColor;
    }
    EXPECT_TRUE(red);
    bool blue = false;
    // The symbol at (60, 60) reaches only to 62, so a blue pixel from 65 on must come from the
    // name.
    for (int x = 65; x < 100 && !blue; ++x) {
        for (int y = 65; y < 80 && !blue; ++y)
            blue = surface.Color(x, y) == kBlue;
    }
    EXPECT_TRUE(blue);
}

TEST_F(DrawSelectionTest, NameOfARecordEnteringTheRangeLateStandsAtItsFirstDrawnPoint) {
    platform::EnsureApplication();
    options_.show_names = true;
    // The radius is 20. The first point, 50 away, is hidden; the second, 5 away, is the first one
    // drawn, so the name goes to (45 + 5, 50 + 5).
    Range({50, 50}, {50, 70});
    Select({Entry(kLines, 0, 'M', 0, 50), Entry(kLines, 0, 'L', 45, 50),
            Entry(kLines, 0, 'L', 55, 50)});
    platform::Surface surface(100, 100);
    Draw(surface);
    const std::vector<std::pair<std::string, platform::Point>> expected{{"R2-0", {50, 55}}};
    EXPECT_EQ(Texts(surface), expected);
}

TEST_F(DrawSelectionTest, LeavesTheContextsObjectsAsItFoundThem) {
    platform::EnsureApplication();
    options_.show_names = true;
    Select({Entry(kLines, 0, 'M', 10, 10), Entry(kLines, 0, 'L', 20, 10),
            Entry(kPlaces, 70, 'M', 20, 20)});
    platform::Surface surface(40, 40);
    platform::DrawingContext dc(surface, platform::Rect{0, 0, 40, 40});
    // Pen, font and text colour are set to values the drawing does not use, so anything left
    // behind would show in the comparisons.
    const platform::Pen pen{platform::PenStyle::Dash, 1, platform::Rgb{1, 2, 3}};
    const platform::Font font = platform::CreateFont("Courier", 10);
    dc.SelectPen(pen);
    dc.SelectFont(font);
    dc.SetTextColor(platform::Rgb{4, 5, 6});
    DrawSelection(dc, view_, mapdata::Selection(), mapdata::Session(), options_);
    EXPECT_EQ(dc.pen(), pen);
    EXPECT_EQ(dc.font(), font);
    // The setters return the previous value, which is how the state left by DrawSelection is read
    // here. The test never set the background mode, so Opaque is the one the context started with.
    EXPECT_EQ(dc.SetTextColor(kWhite), (platform::Rgb{4, 5, 6}));
    EXPECT_EQ(dc.SetBkMode(platform::BkMode::Opaque), platform::BkMode::Opaque);
    // Confirms that both names were written, so the text settings really had to be changed and put
    // back.
    EXPECT_EQ(platform::testing::DrawnTexts(surface).size(), 2u);
}

TEST_F(DrawSelectionTest, NoNamesUnlessShown) {
    Select({Entry(kLines, 0, 'M', 10, 10), Entry(kPlaces, 70, 'M', 20, 20)});
    platform::Surface surface(40, 40);
    Draw(surface);
    EXPECT_TRUE(platform::testing::DrawnTexts(surface).empty());
}

TEST_F(DrawSelectionTest, PrintingMapsByTheFactors) {
    view_ = DrawingView{3, 3, 7, 7, PrintFactors{2.0, 3.0}};
    Select({Entry(kPlaces, 0, 'M', 10, 5)});
    platform::Surface surface(40, 40);
    Draw(surface);
    // 10 * 2 is 20 and 5 * 3 is 15, while the divisors 3 and offsets 7 have no effect. Only the
    // position is scaled; the symbol keeps its 5 x 5 pixels.
    EXPECT_EQ(drawtest::PixelsOf(surface, kBlue), Square5(20, 15));
}

TEST_F(DrawSelectionTest, EntriesNamingNoDatabaseAreSkipped) {
    // The unusable numbers lie both below and above the valid ones and must be rejected before
    // they index the session's databases. The last entry, at the same spot, shows that drawing
    // goes on after them.
    Select({Entry(26, 0, 'M', 10, 10), Entry(-1, 0, 'M', 10, 10), Entry(400, 0, 'L', 10, 10),
            Entry(kPlaces, 5, 'M', 10, 10)});
    platform::Surface surface(20, 20);
    Draw(surface);
    EXPECT_EQ(drawtest::PixelsOf(surface, kBlue), Square5(10, 10));
    platform::EnsureApplication();
    options_.show_names = true;
    platform::Surface named(20, 20);
    Draw(named);
    const std::vector<std::pair<int, std::uint32_t>> expected{{kPlaces, 5}};
    EXPECT_EQ(reads_, expected);
}

// A record is read for its name alone: without names none is, and with names only those whose
// name can reach the clip box (a scroll's strip), each once however its entries are spread.
TEST_F(DrawSelectionTest, RecordsAreReadOnlyForNamesThatCanShow) {
    Select({Entry(kPlaces, 0, 'M', 10, 10), Entry(kPlaces, 20, 'M', 10, 190),
            Entry(kLines, 40, 'M', 20, 20), Entry(kLines, 40, 'L', 20, 180),
            Entry(kLines, 60, 'M', 30, 185), Entry(kLines, 60, 'L', 60, 185),
            Entry(kPlaces, 0, 'M', 12, 12)});
    platform::Surface surface(100, 200);
    Draw(surface);
    EXPECT_TRUE(reads_.empty());
    EXPECT_TRUE(platform::testing::DrawnTexts(surface).empty());

    platform::EnsureApplication();
    options_.show_names = true;
    platform::Surface whole(100, 200);
    Draw(whole);
    // Record 0 of kPlaces appears twice because its second entry does not follow the first; only
    // neighbouring entries share a read.
    const std::vector<std::pair<int, std::uint32_t>> all{
        {kPlaces, 0}, {kPlaces, 20}, {kLines, 40}, {kLines, 60}, {kPlaces, 0}};
    EXPECT_EQ(reads_, all);

    // The bottom strip of a scroll: the names near the top cannot reach it.
    reads_.clear();
    platform::Surface strip(100, 200);
    platform::DrawingContext dc(strip, platform::Rect{0, 180, 100, 200});
    DrawSelection(dc, view_, mapdata::Selection(), mapdata::Session(), options_);
    // The strip covers the rows from 180 on. Record 40 ends at (20, 180), but its name stands at
    // its first point, at y 25, so it is not read. The names of records 20 and 60 stand at y 195
    // and 190.
    const std::vector<std::pair<int, std::uint32_t>> near{{kPlaces, 20}, {kLines, 60}};
    EXPECT_EQ(reads_, near);
    const auto texts = Texts(strip);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], (std::pair<std::string, platform::Point>{"R3-20", {15, 195}}));
    EXPECT_EQ(texts[1], (std::pair<std::string, platform::Point>{"R2-60", {35, 190}}));
}

}  // namespace
