// The mouse over the main map window, through real input: road clicks, range circles, the
// area copied to the clipboard, query items, Show Coordinates and place mode.
#include "mapview/pointer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mapdata/draw.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/labels.h"
#include "mapview/roadwindow.h"
#include "mapview/view.h"
#include "platform/cursor.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/queue.h"
#include "platform/testing/clipboardtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "tests/support/harness.h"
#include "tests/support/record_bytes.h"
#include "toolwindows/ribbonlayout.h"

namespace pt = platform::testing;
using namespace platform;
using testbytes::Road;
using testbytes::Site;

namespace {

// A round trip through the message parameter. The offsets use all 32 bits, including the top one,
// so the database needs room outside them, and -1 and 300 show that it is not confined to an
// unsigned byte.
TEST(PickParam, CarriesTheDatabaseAndTheWholeOffset) {
    const note::Pick picks[] = {
        {0, 0}, {1, 1}, {25, 0xFFFFFFFFu}, {24, 0x80000000u}, {-1, 7}, {300, 123456},
    };
    for (const note::Pick& pick : picks) {
        EXPECT_EQ(note::PickFromParam(note::MakePickParam(pick)), pick)
            << pick.database << " " << pick.offset;
    }
}

TEST(RangeCircle, ShownOnlyOnceBothItsPointsAreSet) {
    // The pointer state is global: it is reset here so the test starts with no points set, and
    // again at the end so nothing leaks into later tests.
    mapview::Pointer() = mapview::PointerState{};
    EXPECT_FALSE(mapview::RangeCircleShown());
    // The base point is set; the radius is not fixed yet.
    mapview::Pointer().anchor = {100, 100};
    EXPECT_FALSE(mapview::RangeCircleShown());
    mapview::Pointer().end = {110, 100};
    const std::optional<mapdata::RangeCircle> circle = mapview::RangeCircleShown();
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->centre, (mapdata::WorldPoint{100, 100}));
    // From (100, 100) to (110, 100) is 10 world units.
    EXPECT_EQ(circle->radius, 10);
    // An x of -1 marks a point as not set, so the circle disappears although its end point is
    // still there.
    mapview::Pointer().anchor = {-1, 0};
    EXPECT_FALSE(mapview::RangeCircleShown());
    mapview::Pointer() = mapview::PointerState{};
}

// Main Street and Oak Avenue cross at (400, 200), away from the ribbon and the mini view; the
// window's client area is 575 x 535.
const std::string kMainStreet = Road("Main Street", {{300, 200}, {400, 200}, {500, 200}});
const std::string kOakAvenue = Road("Oak Avenue", {{400, 100}, {400, 200}, {400, 350}});

// The values here return in the expectations below. A scale of 10 makes 10 world units one mile,
// and green1=128 gives database 1 its marker colour. The map is wider than the window, so it can
// be scrolled.
constexpr std::string_view kSetup =
    "[setup]\nname=Testland\nunit=miles\nscale=10\nwidth=1000\nheight=800\n"
    "[DataBase]\ndb0=Roads\ndb1=Sites\ndb2=Wells\n[dbtype]\ntype1=0\ntype2=0\n"
    "[dbSymbol]\nsymbol1=2\n[dbColor]\ngreen1=128\n";

// Which status box a text was drawn in, from where the ribbon drew it.
std::optional<int> StatusLineAt(Point at, int width) {
    using toolwindows::ribbon::Box;
    const Box boxes[] = {Box::Status1, Box::Status2, Box::Status3, Box::Status4};
    for (int i = 0; i < 4; ++i) {
        if (toolwindows::ribbon::TextOrigin(boxes[i], width) == at)
            return i + 1;
    }
    return std::nullopt;
}

// Drives the booted program through mouse input and menu commands, and judges it by what the
// ribbon drew, the pixels of the map and the shared state of mapview. A test calls Boot first,
// because the windows do not exist before it.
class PointerTest : public ::testing::Test {
protected:
    void Boot(std::string_view win_ini = "") {
        h_.CopyTitlePicture();
        h_.WriteFile("usc.ini", kSetup);
        h_.WriteFile("usc0.fil", kMainStreet + kOakAvenue);
        // The two sites lie two units apart so that one click can hit both. The second record
        // starts where the first ends, which SelectSites relies on.
        h_.WriteFile("usc1.fil", Site("Town Hall", "Open", "Daily", "", "", {{500, 400}}) +
                                     Site("Library", "Books", "", "", "", {{502, 401}}));
        // The options are read at startup, so the text for them is written before the program
        // boots.
        h_.WriteWinIni(win_ini);
        main_ = h_.Boot();
        ASSERT_NE(main_, 0u);
        Settle();
        ASSERT_NE(mapview::Windows().ribbon, 0u);
        ASSERT_TRUE(pt::MessageBoxesShown().empty());
        // Discards the texts of startup, so that a test sees just those its own input causes.
        pt::ClearDrawnTexts(mapview::Windows().ribbon);
    }
    void Settle() {
        // Handling one batch of messages can post more, so pumping goes on until a round
        // dispatches nothing. Five rounds are the limit, in case messages keep coming. The work
        // happens in the condition, which is why the body is empty.
        for (int i = 0; i < 5 && h_.Pump().dispatched > 0; ++i) {
        }
    }
    // Unlike Click, this keeps the texts drawn so far, so that a test can collect them over
    // several steps of a drag. Clear them by hand where one step is to be judged alone.
    void Mouse(pt::MouseAction action, Point at) {
        pt::Mouse(main_, action, at);
        Settle();
    }
    void Click(Point at) {
        pt::ClearDrawnTexts(mapview::Windows().ribbon);
        pt::Click(main_, at);
        Settle();
    }

    // The status texts the ribbon drew since the last click, as (line, text).
    std::vector<std::pair<int, std::string>> Status() const {
        std::vector<std::pair<int, std::string>> out;
        // The same width the ribbon is laid out for; with another one the origins would not match
        // and the texts would be left out.
        const int width = GetClientRect(main_).Width();
        for (const auto& t : pt::DrawnTexts(mapview::Windows().ribbon)) {
            if (const auto line = StatusLineAt(t.at, width))
                out.emplace_back(*line, t.text);
        }
        return out;
    }
    std::optional<std::string> Line(int line) const {
        // The last text drawn in the line wins, as it does on the screen. No value means that the
        // line was not drawn since the last clearing, which differs from being drawn with an empty
        // text.
        std::optional<std::string> text;
        for (const auto& [l, t] : Status()) {
            if (l == line)
                text = t;
        }
        return text;
    }

    // Puts the two sites of database 1 into the query selection, as a query does.
    void SelectSites() {
        // The length of the first record is the offset of the second, so this record has to stay
        // identical to the one Boot writes.
        const auto second = static_cast<std::uint32_t>(
            Site("Town Hall", "Open", "Daily", "", "", {{500, 400}}).size());
        mapdata::Selection().exists = true;
        mapdata::Selection().entries = {{{500, 400}, 0, 1, 'M'}, {{502, 401}, second, 1, 'M'}};
    }

    const Surface& Shown() const { return pt::WindowSurface(main_); }

    ProgramHarness h_;
    HWND main_ = 0;
};

using Lines = std::vector<std::pair<int, std::string>>;

TEST_F(PointerTest, AClickOnARoadNamesItOnStatusLineOne) {
    Boot();
    Click({500, 200});
    EXPECT_EQ(Status(), (Lines{{1, "Main Street"}, {2, ""}, {3, "Base Point Set"}, {4, " "}}));
    EXPECT_EQ(mapview::Distances().base, (mapdata::WorldPoint{500, 200}));
}

TEST_F(PointerTest, ACrossingNamesBothRoadsAndTheLegsAddUpInMiles) {
    Boot();
    Click({400, 200});
    EXPECT_EQ(Line(1), "Main Street");
    EXPECT_EQ(Line(2), "Oak Avenue");
    // With 10 units to the mile, 150 units make 15.0 miles. The click at (490, 350) adds 90 units,
    // a leg of 9.0 and a total of 24.0, measured from the previous click and not from the first
    // one.
    Click({400, 350});  // 150 world units down Oak Avenue
    EXPECT_EQ(Status(), (Lines{{1, "Oak Avenue"},
                               {2, ""},
                               {3, "Leg Dist=   15.0 miles"},
                               {4, "Total Dist= 15.0 miles"}}));
    Click({490, 350});  // nothing there: only the distances change
    EXPECT_EQ(Status(), (Lines{{3, "Leg Dist=    9.0 miles"}, {4, "Total Dist= 24.0 miles"}}));

    pt::ClearDrawnTexts(mapview::Windows().ribbon);
    ASSERT_TRUE(pt::ChooseMenuItem(main_, cmd::kResetDistance));
    Settle();
    EXPECT_EQ(Status(), (Lines{{1, "Distance Function Reset"}, {2, " "}, {3, " "}, {4, " "}}));
    // After the reset a click starts a new base point instead of adding a leg from the old one.
    Click({300, 200});
    EXPECT_EQ(Line(3), "Base Point Set");
}

TEST_F(PointerTest, TheRightButtonShowsAllRoadPoints) {
    Boot();
    pt::ClearDrawnTexts(mapview::Windows().ribbon);
    Mouse(pt::MouseAction::RightDown, {550, 450});
    EXPECT_EQ(Status(), (Lines{{1, "Display Map Pts"}, {1, "Display Done"}}));
    constexpr Rgb kBlue{0, 0, 200};
    // Two of the samples are road points and two lie one pixel beside a road point, at (499, 201)
    // and (401, 351), so a mark has to be larger than a single pixel.
    for (Point p : {Point{300, 200}, Point{499, 201}, Point{400, 100}, Point{401, 351}})
        EXPECT_EQ(Shown().Color(p.x, p.y), kBlue) << p.x << "," << p.y;
    EXPECT_NE(Shown().Color(450, 200), kBlue) << "points only, not the lines between";
}

TEST_F(PointerTest, ARangeCircleFollowsTheDragAndStaysWhenTheButtonComesUp) {
    Boot();
    ASSERT_TRUE(pt::ChooseMenuItem(main_, cmd::kSetRange));
    Settle();
    EXPECT_EQ(CursorName(mapview::Windows().map_cursor), "RANGE1");
    Click({300, 300});  // down and up at once: the base point with no radius yet
    // The release ends range mode even though no radius was dragged. The base point stays set
    // while the end keeps the x of -1 that marks it as unset.
    EXPECT_FALSE(mapview::Pointer().range_mode);
    EXPECT_EQ(mapview::Pointer().anchor, (mapdata::WorldPoint{300, 300}));
    EXPECT_EQ(mapview::Pointer().end.x, -1);

    ASSERT_TRUE(pt::ChooseMenuItem(main_, cmd::kSetRange));  // removes the base point
    Settle();
    ASSERT_TRUE(pt::ChooseMenuItem(main_, cmd::kSetRange));  // and arms range mode again
    Settle();
    pt::ClearDrawnTexts(mapview::Windows().ribbon);
    Mouse(pt::MouseAction::LeftDown, {300, 300});
    EXPECT_EQ(CursorName(mapview::Windows().map_cursor), "RANGE2");
    EXPECT_EQ(Status(), (Lines{{1, "Base Point Set"}, {2, "Drag Mouse to Correct Range"}}));
    pt::ClearDrawnTexts(mapview::Windows().ribbon);
    // The pointer is 60 across and 80 down from the base, so the radius is 100 units or 10.0
    // miles.
    Mouse(pt::MouseAction::Move, {360, 380});  // 100 world units away
    EXPECT_EQ(mapview::Pointer().end, (mapdata::WorldPoint{360, 380}));
    EXPECT_EQ(Status(), (Lines{{1, "Range Radius= 10.0 miles"}}));
    // The inverted circle runs through the pointer's row at the left and right of the base.
    EXPECT_NE(Shown().Color(200, 300), (Rgb{255, 255, 255}));
    Mouse(pt::MouseAction::Move, {300, 425});  // 125 world units: 12.5 miles
    EXPECT_EQ(Line(1), "Range Radius= 12.5 miles");
    // The circle is drawn by inverting pixels, so the old one is taken away before the new one
    // appears. At radius 125 the leftmost pixel is at x 175, and x 200 must be background again.
    EXPECT_EQ(Shown().Color(200, 300), (Rgb{255, 255, 255})) << "the old circle is erased";

    Mouse(pt::MouseAction::LeftUp, {300, 425});
    EXPECT_FALSE(mapview::Pointer().range_mode);
    EXPECT_EQ(CursorName(mapview::Windows().map_cursor), "CROSSHAIR");
    EXPECT_EQ(mapview::Pointer().anchor, (mapdata::WorldPoint{300, 300}));
    // The check mark stands for a circle on the map, not for range mode, which has already ended.
    EXPECT_TRUE(pt::MenuItem(main_, cmd::kSetRange)->checked);
    // The repaint draws the circle for good in red.
    int red = 0;
    // The square from 170 to 429 encloses the whole circle, which reaches from 175 to 425 in both
    // directions around (300, 300). The count shows that there is an outline, and the pixel (300,
    // 175) fixes its top.
    for (int y = 170; y < 430; ++y) {
        for (int x = 170; x < 430; ++x)
            red += Shown().Color(x, y) == Rgb{200, 0, 0} ? 1 : 0;
    }
    EXPECT_GT(red, 200);
    EXPECT_EQ(Shown().Color(300, 175), (Rgb{200, 0, 0}));
}

TEST_F(PointerTest, TheAreaDraggedUpAndLeftGoesToTheClipboardAndTakesTheRangeCircleAway) {
    Boot();
    pt::ClearClipboard();
    // Set directly instead of dragged: choosing a copy area uses the same two points, so it has to
    // overwrite the circle.
    mapview::Pointer().anchor = {300, 300};  // a range circle shown
    mapview::Pointer().end = {300, 400};
    ASSERT_TRUE(pt::ChooseMenuItem(main_, cmd::kPasteToClipboard));
    Settle();
    EXPECT_EQ(CursorName(mapview::Windows().map_cursor), "PASTE");
    pt::ClearDrawnTexts(mapview::Windows().ribbon);
    Mouse(pt::MouseAction::LeftDown, {450, 350});
    EXPECT_EQ(Status(), (Lines{{1, "Corner Point Set"}, {2, "Drag Mouse to Correct Area"}}));
    Mouse(pt::MouseAction::Move, {320, 260});
    EXPECT_EQ(mapview::Pointer().end, (mapdata::WorldPoint{320, 260}));
    // Taken just before the release, while the outline from the last move is still on the screen,
    // because the copy is expected to contain it.
    const Surface before = pt::ComposedPicture(main_);
    pt::ClearDrawnTexts(mapview::Windows().ribbon);
    // The release goes beyond the last move without another move between them. The area copied
    // therefore ends at (300, 240), 150 x 110 pixels from the corner (450, 350), while the outline
    // still ends at (320, 260).
    Mouse(pt::MouseAction::LeftUp, {300, 240});
    EXPECT_EQ(Status(), (Lines{{1, "Area Posted to the Clipboard"}}));
    EXPECT_FALSE(mapview::Pointer().area_selection);
    EXPECT_EQ(mapview::Pointer().anchor.x, -1) << "the range circle goes with the copy";
    EXPECT_EQ(mapview::Pointer().end.x, -1);
    EXPECT_EQ(CursorName(mapview::Windows().map_cursor), "CROSSHAIR");

    const std::optional<Surface> copied = pt::ClipboardBitmap();
    ASSERT_TRUE(copied.has_value());
    ASSERT_EQ(copied->size(), (Size{150, 110}));
    int differ = 0;
    for (int y = 0; y < 110; ++y) {
        // The corner was dragged up and left, so the copy's origin is the release point: pixel (0,
        // 0) of the copy is (300, 240) of the window.
        for (int x = 0; x < 150; ++x)
            differ += copied->Pixel(x, y) != before.Pixel(300 + x, 240 + y) ? 1 : 0;
    }
    EXPECT_EQ(differ, 0) << "the screen's pixels from (300, 240), outline included";
    // Pixel (20, 60) of the copy is (320, 300) in the window, on the left edge of the outline.
    // White inverted gives black.
    EXPECT_EQ(copied->Color(20, 60), (Rgb{0, 0, 0}))
        << "the inverted outline of the last rectangle, from (320, 260), is in the copy";
}

// An area without pixels is not copied, and the status line says so: the clipboard keeps the
// text another program put there.
TEST_F(PointerTest, AnAreaWithoutPixelsIsNotPostedAndTheClipboardKeepsItsText) {
    // The corner is (450, 350) in every case, so the releases give areas of 0 x 0, 150 x 0 and 0 x
    // 150. One side of zero is enough to refuse the area.
    struct Case {
        const char* what;
        Point release;
    };
    Boot();
    for (const Case c :
         {Case{"a click that did not move", {450, 350}}, Case{"a drag along a row", {300, 350}},
          Case{"a drag along a column", {450, 200}}}) {
        SCOPED_TRACE(c.what);
        // Put back for every case, so that each one shows by itself that the clipboard was left
        // alone.
        pt::SetClipboardText("text of another program");
        ASSERT_TRUE(pt::ChooseMenuItem(main_, cmd::kPasteToClipboard));
        Settle();
        Mouse(pt::MouseAction::LeftDown, {450, 350});
        Mouse(pt::MouseAction::Move, c.release);
        pt::ClearDrawnTexts(mapview::Windows().ribbon);
        Mouse(pt::MouseAction::LeftUp, c.release);
        EXPECT_EQ(Status(), (Lines{{1, "Empty Area Not Posted"}}));
        EXPECT_EQ(pt::ClipboardText(), "text of another program");
        EXPECT_FALSE(pt::ClipboardBitmap().has_value());
        // An empty area ends the selection as a posted one does, which is why the loop chooses the
        // menu item again each time.
        EXPECT_FALSE(mapview::Pointer().area_selection);
        EXPECT_EQ(CursorName(mapview::Windows().map_cursor), "CROSSHAIR");
    }
    // The next area dragged is posted.
    ASSERT_TRUE(pt::ChooseMenuItem(main_, cmd::kPasteToClipboard));
    Settle();
    Mouse(pt::MouseAction::LeftDown, {450, 350});
    // Dragged down and right this time. The far corner is exclusive, so (450, 350) to (460, 355)
    // gives 10 x 5 pixels.
    Mouse(pt::MouseAction::Move, {460, 355});
    pt::ClearDrawnTexts(mapview::Windows().ribbon);
    Mouse(pt::MouseAction::LeftUp, {460, 355});
    EXPECT_EQ(Status(), (Lines{{1, "Area Posted to the Clipboard"}}));
    const std::optional<Surface> copied = pt::ClipboardBitmap();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->size(), (Size{10, 5}));
}

TEST_F(PointerTest, AReleaseWithoutACornerLeavesTheAreaSelectionArmed) {
    Boot();
    pt::ClearClipboard();
    ASSERT_TRUE(pt::ChooseMenuItem(main_, cmd::kPasteToClipboard));
    Settle();
    pt::ClearDrawnTexts(mapview::Windows().ribbon);
    Mouse(pt::MouseAction::LeftUp, {300, 300});  // its press was somewhere else
    // With no corner set there is nothing to finish, so the mode must wait for a proper press. An
    // empty drag, by contrast, ends it.
    EXPECT_TRUE(mapview::Pointer().area_selection);
    EXPECT_TRUE(Status().empty());
    EXPECT_FALSE(pt::ClipboardBitmap().has_value());
}

TEST_F(PointerTest, AClickOnAQueryItemReachesTheRibbonWithItsDatabase) {
    Boot();
    SelectSites();
    Click({501, 401});  // both sites lie in the hit square: the first stored counts
    // The four lines come from the record's text fields, and an empty field still clears its line.
    EXPECT_EQ(Status(), (Lines{{1, "Town Hall"}, {2, "Open"}, {3, "Daily"}, {4, ""}}));
    // Distances start at the point clicked, not at the position of the item found there.
    EXPECT_EQ(mapview::Distances().base, (mapdata::WorldPoint{501, 401}));
    // The selection still exists; a miss must go on to the road search instead of swallowing the
    // click.
    Click({500, 200});  // no item there: the road
    EXPECT_EQ(Line(1), "Main Street");
}

struct ItemCase {
    mapdata::WorldPoint item;
    bool hit;
};

class QueryItemHit : public PointerTest, public ::testing::WithParamInterface<ItemCase> {};

// Zoom factor 2 and offsets (100, 50): the click at (10, 20) is the world point (220, 140), and
// the hit square runs from (216, 136) to (223, 143).
TEST_P(QueryItemHit, TheSquareAroundTheClickExcludesItsRightAndBottomEdges) {
    Boot();
    // Set directly in the shared view. The click becomes a world point by adding the offset and
    // multiplying by the zoom: (10 + 100) * 2 = 220 and (20 + 50) * 2 = 140.
    mapview::View().zoom = 2;
    mapview::View().scroll_x = 100;
    mapview::View().scroll_y = 50;
    mapdata::Selection().exists = true;
    // The hit is decided by the position in the selection, while the name is read from the record
    // at offset 0. That is why "Town Hall" is expected wherever the item is placed.
    mapdata::Selection().entries = {{GetParam().item, 0, 1, 'M'}};
    pt::ClearDrawnTexts(mapview::Windows().ribbon);
    mapview::MapClick(main_, {10, 20});  // under the ribbon on the screen, so called directly
    if (GetParam().hit) {
        EXPECT_EQ(Line(1), "Town Hall");
        EXPECT_EQ(mapview::Distances().base, (mapdata::WorldPoint{220, 140}));
    } else {
        EXPECT_EQ(Line(1), "Base Point Set") << "passed on to the road window";
    }
}

// The first two rows are the last and the first position inside the square. The others lie one
// unit outside its right, bottom and left edges.
INSTANTIATE_TEST_SUITE_P(Items, QueryItemHit,
                         ::testing::Values(ItemCase{{223, 143}, true}, ItemCase{{216, 136}, true},
                                           ItemCase{{224, 140}, false}, ItemCase{{220, 144}, false},
                                           ItemCase{{215, 140}, false}));

TEST_F(PointerTest, ARangeRadiusOnAMapWithScaleZeroIsShownInWorldUnits) {
    Boot();
    // Changed after Boot, which would otherwise load the scale of 10 from the setup file.
    mapdata::Session().scale = 0;
    ASSERT_TRUE(pt::ChooseMenuItem(main_, cmd::kSetRange));
    Settle();
    Mouse(pt::MouseAction::LeftDown, {300, 300});
    pt::ClearDrawnTexts(mapview::Windows().ribbon);
    Mouse(pt::MouseAction::Move, {330, 340});
    // The distance for 30 across and 40 down is 50 units. It is shown undivided, where a scale of
    // 10 would give 5.0; the name of the unit stays.
    EXPECT_EQ(Status(), (Lines{{1, "Range Radius= 50.0 miles"}}));
}

TEST_F(PointerTest, AClickOnAQueryItemWithAFullLabelTableReplacesLabel199) {
    Boot("[Terravex]\nShowNames=0\nDisplay=1\n");
    ASSERT_TRUE(mapview::Options().click_labels);
    ASSERT_FALSE(mapview::Options().show_names);
    SelectSites();
    // Fills the table to its limit. All these labels have y 5, so none shares the clicked item's
    // point and none can be toggled away by the click.
    for (int i = 0; i < mapview::kMaxLabels; ++i)
        mapview::Labels().entries.push_back(
            mapview::Label{{static_cast<std::int16_t>(i), 5}, "Old"});
    Click({502, 401});
    ASSERT_EQ(mapview::Labels().entries.size(), std::size_t{mapview::kMaxLabels});
    EXPECT_EQ(mapview::Labels().entries.back().name, "Town Hall");
    // The label takes the item's own position, although the click was at (502, 401).
    EXPECT_EQ(mapview::Labels().entries.back().at, (mapdata::WorldPoint{500, 400}));
    EXPECT_EQ(mapview::Labels().entries[197].name, "Old");
}

TEST_F(PointerTest, ClickOnLabelsDrawTheNameWhichARepaintKeeps) {
    Boot("[Terravex]\nDisplay=1\n");
    pt::ClearDrawnTexts(main_);
    Click({500, 200});
    ASSERT_EQ(mapview::Labels().entries.size(), 1u);
    // The repaint is requested and the record cleared before messages run, so the text found below
    // comes from the repaint and not from the click.
    InvalidateRect(main_);
    pt::ClearDrawnTexts(main_);
    Settle();
    bool drawn = false;
    for (const auto& t : pt::DrawnTexts(main_))
        drawn = drawn || (t.text == "Main Street" && t.at == Point{504, 204});
    EXPECT_TRUE(drawn);
}

TEST_F(PointerTest, ShowCoordinatesSendsThePointerToTheRibbon) {
    Boot();  // ShowCoords is on when absent
    ASSERT_TRUE(mapview::Options().show_coords);
    pt::ClearDrawnTexts(mapview::Windows().ribbon);
    SendMessage(main_, WM_HSCROLL, SB_THUMBPOSITION, MakeScrollParam(20));
    Settle();
    Mouse(pt::MouseAction::Move, {250, 180});
    bool shown = false;
    for (const auto& t : pt::DrawnTexts(mapview::Windows().ribbon))
        shown = shown || t.text == "Coords (270,180)";
    EXPECT_TRUE(shown);

    // Choosing the item again turns the option off, after which a move must draw no text that
    // begins with "Coords".
    ASSERT_TRUE(pt::ChooseMenuItem(main_, cmd::kShowCoordinates));
    Settle();
    pt::ClearDrawnTexts(mapview::Windows().ribbon);
    Mouse(pt::MouseAction::Move, {260, 180});
    for (const auto& t : pt::DrawnTexts(mapview::Windows().ribbon))
        EXPECT_EQ(t.text.rfind("Coords", 0), std::string::npos) << t.text;
}

// A stand-in for the update dialog that keeps the commands it receives.
std::vector<std::pair<WPARAM, LPARAM>> g_dialog;
// Records each command and answers it as handled. Both parameters are kept as plain numbers, which
// is enough here because a point and a pick are packed into lParam itself.
LRESULT RecordingDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        g_dialog.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(PointerTest, PlaceModeHandsTheClickToTheUpdateDialogAndAQueryItemLoadsIt) {
    Boot();
    WindowClass wc;
    wc.name = "POINTERTESTDIALOG";
    wc.procedure = RecordingDialog;
    ASSERT_TRUE(RegisterClass(wc));
    // A placing click goes to the window this handle names, so the recorder takes the dialog's
    // part.
    mapview::Windows().update_dialog =
        CreateWindow("POINTERTESTDIALOG", "Update", WS_VISIBLE, 0, 0, 50, 50);
    g_dialog.clear();
    mapview::Pointer().place_mode = true;
    Click({350, 420});
    ASSERT_EQ(g_dialog.size(), 1u);
    EXPECT_EQ(g_dialog[0].first, WPARAM(note::kRedrawDatabase));
    // The map is at zoom 1 and not scrolled, so the point passed on equals the one clicked.
    EXPECT_EQ(PointFromParam(g_dialog[0].second), (Point{350, 420}));
    EXPECT_EQ(GetFocus(), mapview::Windows().update_dialog);
    EXPECT_EQ(mapview::Distances().base.x, -1) << "a placing click measures nothing";
    // The colour is the green of 128 that the setup gives to database 1.
    EXPECT_EQ(Shown().Color(350, 420), (Rgb{0, 128, 0})) << "the marker of database 1";

    // The dialog stays open while place mode ends, so the same kind of click now picks a record
    // for it instead of placing one.
    mapview::Pointer().place_mode = false;
    SelectSites();
    g_dialog.clear();
    Click({500, 400});
    ASSERT_EQ(g_dialog.size(), 1u);
    // The pick carries the item's database and record offset.
    EXPECT_EQ(g_dialog[0].first, WPARAM(note::kRecordPicked));
    // Database 1 and offset 0 name the first record, "Town Hall", taken from the selected item and
    // not looked up by its position.
    EXPECT_EQ(note::PickFromParam(g_dialog[0].second), (note::Pick{1, 0}));
}

}  // namespace
