// The Map Update dialog in the running program: roads and lines loaded by a click, points
// placed on the map, records written, and the road network reloaded when it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "databases/databasestate.h"
#include "databases/mapupdatedialog.h"
#include "mapdata/mappoints.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/pointer.h"
#include "mapview/view.h"
#include "platform/cursor.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/record_bytes.h"
#include "tests/support/recorder.h"

using namespace platform;
namespace pt = platform::testing;
using namespace road_ids;

namespace {

// Runs the program on a small map with two roads, a city and a river, works the update dialog with
// clicks and typed text, and compares the record file, the map point table, the shared view and
// selection state and the pixels drawn. Records change in two stages, which the order of calls
// follows. Update and Delete Line write to the file at once: a replaced or deleted record keeps
// its place with '!' over its first byte, and a stored one goes to the end. Exit then drops the
// marked records and reloads the map, so checks made before Exit expect the marked form.
const std::string kSetup =
    "[setup]\nname=Sample\nunit=miles\nscale=100\nwidth=300\nheight=200\n"
    "[DataBase]\ndb0=Roads\ndb1=Cities\ndb2=Rivers\n[dbtype]\ntype1=0\ntype2=1\n"
    "[dbColor]\nred2=0\ngreen2=160\nblue2=0\n";

// The expected file contents are joined from these same strings, so whole files can be compared. A
// marked record is written as "!" + kMain.substr(1): the mark replaces the first letter and the
// length stays the same, which leaves the offsets of the records behind it unchanged.
const std::string kMain = testbytes::Road("Main St", {{150, 120}, {250, 120}});
const std::string kElm = testbytes::Road("Elm St", {{160, 180}, {260, 180}, {260, 190}});
const std::string kRed = testbytes::Road("Red", {{170, 140}, {230, 140}});

// Replaces entries of the sample map by name. Main St starts at offset 0 of usc0.fil and Elm St
// directly behind it; Red starts at offset 0 of usc2.fil, which the selection entries built in the
// tests rely on.
std::map<std::string, std::string> Files() {
    auto files = SampleMapFiles();
    files["usc.ini"] = kSetup;
    files["usc0.fil"] = kMain + kElm;
    files["usc1.fil"] = testbytes::Site("Waco", "TX", " ", " ", " ", {{100, 50}});
    files["usc2.fil"] = kRed;
    return files;
}

// GoogleTest builds a new fixture for each test, so changes to the files in one test do not reach
// the next. Much of the state that is checked lies outside the fixture and is reached through free
// functions such as mapdata::Selection() and mapview::Windows().
class MapUpdate : public ::testing::Test {
protected:
    MapUpdate() : program_(Files()) {}

    // The command returns no handle, so it is taken from the shared window handles afterwards; 0
    // there means that no dialog is open. Tests that edit database 2 set current_database and send
    // kUpdateDatabase themselves.
    HWND OpenForRoads() {
        program_.Command(cmd::kUpdateMap);
        return mapview::Windows().update_dialog;
    }
    // The queue is pumped after the click, so that messages still waiting are handled before the
    // caller looks at the result.
    void Press(HWND dialog, int id) {
        pt::ClickControl(dialog, id);
        program_.Pump();
    }
    // Takes a position in the main window. At the zoom and scroll the program starts with, it
    // equals the world point: a click at (200, 160) places (200, 160).
    void ClickMap(Point at) {
        pt::Click(program_.main_window(), at);
        program_.Pump();
    }
    std::vector<std::string> Entries(HWND dialog) { return pt::ListEntries(dialog, kPointList); }
    std::string RoadFile() { return program_.ReadFile("usc0.fil").value_or("<none>"); }
    // Looks at the table in memory and not at the file, so after Exit it tells whether the points
    // were really reloaded. The casts are needed because braces refuse to narrow an int to the 16
    // bits of a world coordinate.
    bool HasMapPoint(int x, int y) {
        const auto& points = mapdata::MapPoints().points;
        return std::any_of(points.begin(), points.end(), [&](const mapdata::MapPoint& mp) {
            return mp.point ==
                   mapdata::WorldPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        });
    }

    MapProgram program_;
};

TEST_F(MapUpdate, OpensForTheRoadsAndLoadsAClickedRoad) {
    const HWND d = OpenForRoads();
    ASSERT_NE(d, 0u);
    EXPECT_TRUE(databases::State().map_flag);
    EXPECT_EQ(GetWindowText(d), "UpdateMap");
    // With no line loaded and no name typed, none of these buttons has anything to work on.
    for (int id : {kUpdate, kDeleteLine, kPlace, kDeletePoint})
        EXPECT_FALSE(pt::ControlEnabled(d, id)) << id;

    // This is the second point of Main St, yet the whole road is loaded, both points in the order
    // of the record.
    ClickMap({250, 120});
    EXPECT_EQ(GetWindowText(d), "Modify Map");
    EXPECT_EQ(pt::ControlText(d, kNameBox), "Main St");
    EXPECT_EQ(Entries(d), (std::vector<std::string>{"(x=150,y=120)", "(x=250,y=120)"}));
    for (int id : {kUpdate, kDeleteLine, kPlace})
        EXPECT_TRUE(pt::ControlEnabled(d, id)) << id;
    // Delete Point needs an entry chosen in the list, and loading a road chooses none.
    EXPECT_FALSE(pt::ControlEnabled(d, kDeletePoint));
}

TEST_F(MapUpdate, TheNameBoxEnablesUpdateAndPlace) {
    const HWND d = OpenForRoads();
    pt::TypeText(d, kNameBox, "A");
    program_.Pump();
    EXPECT_TRUE(pt::ControlEnabled(d, kUpdate));
    EXPECT_TRUE(pt::ControlEnabled(d, kPlace));
    // A name is enough to store or place, but deleting a line needs one that was loaded from the
    // file.
    EXPECT_FALSE(pt::ControlEnabled(d, kDeleteLine));
    // The backspace removes the single letter, and the empty name disables both buttons again.
    pt::TypeText(d, kNameBox, "\b");
    program_.Pump();
    EXPECT_FALSE(pt::ControlEnabled(d, kUpdate));
    EXPECT_FALSE(pt::ControlEnabled(d, kPlace));
}

TEST_F(MapUpdate, PlacingClicksTakeZoomAndScrollIntoAccount) {
    const HWND d = OpenForRoads();
    pt::TypeText(d, kNameBox, "New");
    program_.Pump();
    // Made just before Place is pressed, because the status reports are compared as an exact list.
    ReportRecorder recorder;
    Press(d, kPlace);
    EXPECT_TRUE(mapview::Pointer().place_mode);
    EXPECT_EQ(mapview::Windows().map_cursor, LoadCursor("PLACE"));
    EXPECT_EQ(recorder.status, (std::vector<std::pair<int, std::string>>{
                                   {1, "Place Active"}, {2, "Click on Location"}}));
    // A click becomes a world point as (window position + scroll) * zoom. The map click gives (200
    // + 10) * 3 = 630 and (150 + 20) * 3 = 510; the message sent straight to the dialog gives (5 +
    // 10) * 3 = 45 and (5 + 20) * 3 = 75. Unequal scroll values would show up x and y being mixed.
    mapview::View().zoom = 3;
    mapview::View().scroll_x = 10;
    mapview::View().scroll_y = 20;
    ClickMap({200, 150});
    // The main window reports a click under the ribbon the same way.
    SendMessage(d, WM_COMMAND, note::kRedrawDatabase, MakePointParam({5, 5}));
    EXPECT_EQ(Entries(d), (std::vector<std::string>{"(x=630,y=510)", "(x=45,y=75)"}));
    EXPECT_TRUE(mapview::Pointer().place_mode);  // it stays on through any number of clicks
}

// A road of two pieces: (20, 60) to (100, 60), and (140, 60) to (200, 60) to (200, 90).
std::string Pieces(std::string_view name,
                   const std::vector<std::pair<char, mapdata::WorldPoint>>& points) {
    // Builds the record by hand because the tags matter here: 'M' starts a piece and 'L' goes on
    // from the point before it. The name and the points are each closed by "||".
    std::string out = std::string(name) + "||";
    for (const auto& [tag, p] : points)
        out += testbytes::Point(tag, p.x, p.y);
    return out + "||";
}
const std::vector<std::pair<char, mapdata::WorldPoint>> kRingPoints = {
    {'M', {20, 60}}, {'L', {100, 60}}, {'M', {140, 60}}, {'L', {200, 60}}, {'L', {200, 90}}};

TEST_F(MapUpdate, ARoadOfPiecesIsStoredInItsPieces) {
    // The program has already loaded its points when the fixture is ready, so after the file is
    // rewritten they must be loaded again for the clicks to meet the new road.
    program_.WriteFile("usc0.fil", Pieces("Ring", kRingPoints));
    mapdata::LoadMapPoints();
    const HWND d = OpenForRoads();
    // Halfway along the stretch from (140, 60) to (200, 60), 30 away from either end: a road can
    // be picked on its line and not just at its points.
    ClickMap({170, 60});
    ASSERT_EQ(pt::ControlText(d, kNameBox), "Ring");
    ASSERT_EQ(Entries(d).size(), 5u);
    // Stored unchanged, and with a point placed behind the last piece, which it continues.
    Press(d, kUpdate);
    // Update replaces the record even when nothing was changed, so the file holds the marked old
    // copy followed by an identical new one until Exit.
    EXPECT_EQ(RoadFile(),
              "!" + Pieces("Ring", kRingPoints).substr(1) + Pieces("Ring", kRingPoints));
    Press(d, kExit);
    EXPECT_EQ(RoadFile(), Pieces("Ring", kRingPoints));
    const auto& table = mapdata::MapPoints().points;
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[2].tag, 'M') << "the second piece is drawn apart from the first";

    const HWND again = OpenForRoads();
    ClickMap({200, 75});
    ASSERT_EQ(Entries(again).size(), 5u);
    // The typed letter goes behind the loaded name, so Ring becomes Rings.
    pt::TypeText(again, kNameBox, "s");
    Press(again, kPlace);
    ClickMap({250, 90});
    // Drawn at once in the roads' colour, piece by piece: the step between them stays white.
    const Rgb roads = mapdata::Session().databases[0].color;
    const Surface& map = pt::WindowSurface(program_.main_window());
    // (60, 60) lies on the first piece, (225, 90) on the new stretch from (200, 90) to (250, 90),
    // and (120, 60) in the gap between (100, 60) and (140, 60), which would be coloured if the
    // points were joined without regard to their tags.
    EXPECT_EQ(PixelAt(map, 60, 60), roads);
    EXPECT_EQ(PixelAt(map, 225, 90), roads);
    EXPECT_EQ(PixelAt(map, 120, 60), (Rgb{255, 255, 255}));
    Press(again, kUpdate);
    // The placed point gets the tag 'L' and so continues the last piece instead of starting a
    // third.
    auto extended = kRingPoints;
    extended.push_back({'L', {250, 90}});
    EXPECT_EQ(RoadFile(), "!" + Pieces("Ring", kRingPoints).substr(1) + Pieces("Rings", extended));
    Press(again, kExit);
}

TEST_F(MapUpdate, ThePieceThatADeletedPointStartedGoesOnFromTheNextPoint) {
    struct Case {
        const char* what;
        int deleted;
        std::vector<std::pair<char, mapdata::WorldPoint>> stored;
    };
    // The list index counts from 0 through kRingPoints. Deleting entry 2, an 'M', turns the next
    // point (200, 60) from 'L' into 'M'; otherwise it would be joined to (100, 60). Deleting an
    // 'L' changes no tag. Deleting entry 0 leaves (100, 60) as a piece of a single point.
    const Case cases[] = {
        {"the first point of the second piece",
         2,
         {{'M', {20, 60}}, {'L', {100, 60}}, {'M', {200, 60}}, {'L', {200, 90}}}},
        {"the first point of the road",
         0,
         {{'M', {100, 60}}, {'M', {140, 60}}, {'L', {200, 60}}, {'L', {200, 90}}}},
        {"a point inside a piece",
         3,
         {{'M', {20, 60}}, {'L', {100, 60}}, {'M', {140, 60}}, {'L', {200, 90}}}},
        {"the last point of the first piece",
         1,
         {{'M', {20, 60}}, {'M', {140, 60}}, {'L', {200, 60}}, {'L', {200, 90}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round needs the unchanged road back, because the Exit of the round before has left
        // the shortened one in the file.
        program_.WriteFile("usc0.fil", Pieces("Ring", kRingPoints));
        mapdata::LoadMapPoints();
        const HWND d = OpenForRoads();
        ClickMap({170, 60});
        pt::ClickListEntry(d, kPointList, c.deleted);
        program_.Pump();
        Press(d, kDeletePoint);
        Press(d, kUpdate);
        EXPECT_EQ(RoadFile(),
                  "!" + Pieces("Ring", kRingPoints).substr(1) + Pieces("Ring", c.stored));
        Press(d, kExit);
    }
}

TEST_F(MapUpdate, The201stPointIsIgnored) {
    const HWND d = OpenForRoads();
    // Sends the y values 0 to 200, which is 201 points, without pressing Place first. The list
    // stops at 200 entries, so the last one kept has y = 199 and the point with y = 200 is
    // dropped.
    for (int i = 0; i < 201; ++i)
        SendMessage(d, WM_COMMAND, note::kRedrawDatabase, MakePointParam({200, i}));
    const auto entries = Entries(d);
    ASSERT_EQ(entries.size(), 200u);
    EXPECT_EQ(entries.back(), "(x=200,y=199)");
}

TEST_F(MapUpdate, PlacedPointsAreDrawnInTheDatabaseColour) {
    // The database to edit is read when the command opens the dialog, so it has to be set before.
    mapdata::Session().current_database = 2;
    program_.Command(cmd::kUpdateDatabase);
    const HWND d = mapview::Windows().update_dialog;
    ASSERT_NE(d, 0u);
    EXPECT_EQ(GetWindowText(d), "UpdateRivers");
    pt::TypeText(d, kNameBox, "Creek");
    program_.Pump();
    Press(d, kPlace);
    for (Point p : {Point{180, 100}, Point{220, 100}, Point{220, 130}})
        ClickMap(p);
    const Surface& map = pt::WindowSurface(program_.main_window());
    // The points form a right angle, checked at the middle of each side. (200, 115) is the middle
    // of the direct line from the first point (180, 100) to the last (220, 130); its colour shows
    // that the shape is not closed.
    EXPECT_EQ(PixelAt(map, 200, 100), (Rgb{0, 160, 0}));
    EXPECT_EQ(PixelAt(map, 220, 115), (Rgb{0, 160, 0}));
    EXPECT_NE(PixelAt(map, 200, 115), (Rgb{0, 160, 0}));
    // A repaint of the map removes the line.
    InvalidateRect(program_.main_window());
    program_.Pump();
    EXPECT_NE(PixelAt(pt::WindowSurface(program_.main_window()), 200, 100), (Rgb{0, 160, 0}));
}

TEST_F(MapUpdate, MovingAPointReplacesTheRoadAndExitReloadsTheMap) {
    const HWND d = OpenForRoads();
    ClickMap({250, 120});
    // Entry 1 is the point (250, 120), the end that is to be moved. Moving is done as a deletion
    // followed by a new point at the end of the list.
    pt::ClickListEntry(d, kPointList, 1);
    program_.Pump();
    ASSERT_TRUE(pt::ControlEnabled(d, kDeletePoint));
    Press(d, kDeletePoint);
    EXPECT_EQ(Entries(d), (std::vector<std::string>{"(x=150,y=120)"}));
    // Deleting a point does not start placing; Place has to be pressed for the click that follows
    // to add one.
    EXPECT_FALSE(mapview::Pointer().place_mode);
    Press(d, kPlace);
    ClickMap({200, 160});
    ASSERT_EQ(Entries(d), (std::vector<std::string>{"(x=150,y=120)", "(x=200,y=160)"}));
    Press(d, kUpdate);

    // The old road carries the deletion mark and the moved one follows the file's end.
    const std::string moved = testbytes::Road("Main St", {{150, 120}, {200, 160}});
    EXPECT_EQ(RoadFile(), "!" + kMain.substr(1) + kElm + moved);
    EXPECT_EQ(pt::ControlText(d, kNameBox), "");
    EXPECT_TRUE(Entries(d).empty());
    EXPECT_FALSE(pt::ControlEnabled(d, kUpdate));

    // A selection of an item in database 2, which this dialog does not edit. It is dropped at Exit
    // all the same, because the road file was changed.
    mapdata::Selection().exists = true;
    mapdata::Selection().entries.push_back(mapdata::SelectionEntry{{170, 140}, 0, 2, 'M'});
    ReportRecorder recorder;
    Press(d, kExit);
    EXPECT_EQ(mapview::Windows().update_dialog, 0u);
    EXPECT_FALSE(IsWindow(d));
    EXPECT_FALSE(databases::State().map_flag);
    EXPECT_FALSE(mapview::Pointer().place_mode);
    EXPECT_EQ(mapview::Windows().map_cursor, LoadCursor("CROSSHAIR"));
    EXPECT_FALSE(mapdata::Selection().exists);
    // The marked record is gone and Elm St has moved from the offset kMain.size() to 0.
    EXPECT_EQ(RoadFile(), kElm + moved);
    ASSERT_NE(mapview::Windows().road_window, 0u);
    // Both checks are needed: the new end has arrived in the table and the old one has left it.
    EXPECT_TRUE(HasMapPoint(200, 160));
    EXPECT_FALSE(HasMapPoint(250, 120));
    EXPECT_NE(std::find(recorder.status.begin(), recorder.status.end(),
                        std::pair<int, std::string>{1, "Loading New Map Pts"}),
              recorder.status.end());

    // The map shows the new road: a click on its new point names it.
    ReportRecorder picks;
    ClickMap({200, 160});
    EXPECT_NE(std::find(picks.status.begin(), picks.status.end(),
                        std::pair<int, std::string>{1, "Main St"}),
              picks.status.end());
}

// A name that begins with the deletion mark is stored with a blank instead: as "!Exit 12" the
// road would count as deleted and go at Exit, although "DataBase Updated" said otherwise.
TEST_F(MapUpdate, AddingARoadAppendsIt) {
    const std::pair<std::string, std::string> names[] = {{"Oak Ave", "Oak Ave"},
                                                         {"!Exit 12", " Exit 12"}};
    // Collects the expected file over both rounds. No record is marked, so the file must be the
    // same before and after Exit.
    std::string roads = kMain + kElm;
    std::int16_t x = 180;
    for (const auto& [typed, stored] : names) {
        const HWND d = OpenForRoads();
        pt::TypeText(d, kNameBox, typed);
        program_.Pump();
        Press(d, kPlace);
        ClickMap({x, 100});
        ClickMap({x + 20, 110});
        Press(d, kUpdate);
        roads += testbytes::Road(stored, {{x, 100}, {static_cast<std::int16_t>(x + 20), 110}});
        EXPECT_EQ(RoadFile(), roads) << typed;
        Press(d, kExit);
        EXPECT_EQ(RoadFile(), roads) << typed;
        EXPECT_TRUE(HasMapPoint(x + 20, 110)) << typed;
        // Moves the second road 40 to the right, to (220, 100) and (240, 110), so that its check
        // cannot be met by a point of the first.
        x = static_cast<std::int16_t>(x + 40);
    }
}

TEST_F(MapUpdate, DeletingARoadThenStoringANewOneOfTwoPoints) {
    const HWND d = OpenForRoads();
    ClickMap({260, 190});
    ASSERT_EQ(pt::ControlText(d, kNameBox), "Elm St");
    // The record is marked at once, and the emptied dialog stays open for a new line.
    Press(d, kDeleteLine);
    EXPECT_EQ(RoadFile(), kMain + "!" + kElm.substr(1));
    EXPECT_TRUE(Entries(d).empty());
    pt::TypeText(d, kNameBox, "Pine");
    program_.Pump();
    Press(d, kPlace);
    ClickMap({190, 100});
    ClickMap({210, 100});
    Press(d, kUpdate);
    const std::string pine = testbytes::Road("Pine", {{190, 100}, {210, 100}});
    EXPECT_EQ(RoadFile(), kMain + "!" + kElm.substr(1) + pine);
    Press(d, kExit);
    EXPECT_EQ(RoadFile(), kMain + pine);
    EXPECT_FALSE(HasMapPoint(260, 190));
    EXPECT_TRUE(HasMapPoint(210, 100));
}

// Deleting every road empties the road file at Exit: the map is then white and ready for new
// roads, and no repaint ends the program (a map without a road table was a fatal error).
TEST_F(MapUpdate, DeletingEveryRoadLeavesAWhiteMapToDrawOn) {
    const HWND d = OpenForRoads();
    // One point from each road. The name is checked before Delete Line, so a click that picks
    // nothing ends the test here.
    for (const Point at : {Point{250, 120}, Point{260, 190}}) {
        ClickMap(at);
        ASSERT_NE(pt::ControlText(d, kNameBox), "");
        Press(d, kDeleteLine);
    }
    Press(d, kExit);
    EXPECT_EQ(RoadFile(), "");
    EXPECT_FALSE(mapdata::MapPoints().loaded);
    InvalidateRect(program_.main_window());
    program_.Pump();
    EXPECT_FALSE(program_.ended());
    // The text after << is evaluated only when the check fails, that is when there is a box, so
    // [0] does not reach into an empty list.
    EXPECT_TRUE(pt::MessageBoxesShown().empty()) << pt::MessageBoxesShown()[0].text;
    // (200, 120) is the middle of what was Main St.
    EXPECT_EQ(PixelAt(pt::WindowSurface(program_.main_window()), 200, 120), (Rgb{255, 255, 255}));
    // A road drawn anew shows at once after Exit.
    const HWND again = OpenForRoads();
    pt::TypeText(again, kNameBox, "New");
    program_.Pump();
    Press(again, kPlace);
    ClickMap({190, 100});
    ClickMap({210, 100});
    Press(again, kUpdate);
    Press(again, kExit);
    EXPECT_TRUE(HasMapPoint(210, 100));
    EXPECT_FALSE(program_.ended());
}

TEST_F(MapUpdate, ExitWithoutChangesKeepsFilesAndSelection) {
    const HWND d = OpenForRoads();
    // Loading a road into the dialog does not count as a change; without Update or Delete Line,
    // Exit has nothing to reload.
    ClickMap({250, 120});
    mapdata::Selection().exists = true;
    mapdata::Selection().entries.push_back(mapdata::SelectionEntry{{170, 140}, 0, 2, 'M'});
    const HWND road_window = mapview::Windows().road_window;
    Press(d, kExit);
    EXPECT_TRUE(mapdata::Selection().exists);
    // The same handle means that the road window was not made anew.
    EXPECT_EQ(mapview::Windows().road_window, road_window);
    EXPECT_EQ(RoadFile(), kMain + kElm);
    EXPECT_FALSE(databases::State().map_flag);
}

TEST_F(MapUpdate, LinesOfOtherDatabasesAreIgnored) {
    mapdata::Session().current_database = 2;
    program_.Command(cmd::kUpdateDatabase);
    const HWND d = mapview::Windows().update_dialog;
    ASSERT_NE(d, 0u);
    // A road click tells the dialog of database 0, which it does not edit.
    ClickMap({250, 120});
    EXPECT_EQ(GetWindowText(d), "UpdateRivers");
    EXPECT_TRUE(Entries(d).empty());
    // A change of the current database leaves the edited one: an item of database 2 loads.
    mapdata::Session().current_database = 1;
    // The entry names the record at offset 0 of database 2 and its first point, (170, 140), which
    // is where the next click lands.
    mapdata::Selection().exists = true;
    mapdata::Selection().entries.push_back(mapdata::SelectionEntry{{170, 140}, 0, 2, 'M'});
    ClickMap({170, 140});
    EXPECT_EQ(GetWindowText(d), "Modify Rivers");
    EXPECT_EQ(Entries(d), (std::vector<std::string>{"(x=170,y=140)", "(x=230,y=140)"}));
    Press(d, kDeleteLine);
    Press(d, kExit);
    // Red was the one record of the file. The file stays, empty, and is not removed.
    EXPECT_EQ(program_.ReadFile("usc2.fil"), std::string());
    EXPECT_FALSE(mapdata::Selection().exists);
}

TEST_F(MapUpdate, ASelectedPointIsForgottenWhenAnotherLineLoads) {
    const HWND d = OpenForRoads();
    ClickMap({260, 190});
    // Entry 2 is the third point of Elm St. Main St has just two, so an index kept from the
    // earlier line would point past the end of the new list.
    pt::ClickListEntry(d, kPointList, 2);
    program_.Pump();
    ASSERT_TRUE(pt::ControlEnabled(d, kDeletePoint));
    ClickMap({150, 120});
    EXPECT_EQ(pt::ControlText(d, kNameBox), "Main St");
    EXPECT_FALSE(pt::ControlEnabled(d, kDeletePoint));
    // Pressed in spite of being disabled: both points of Main St must remain.
    Press(d, kDeletePoint);
    EXPECT_EQ(Entries(d).size(), 2u);
}

TEST_F(MapUpdate, UpdateWithANameAndNoPointsStoresAnEmptyLine) {
    const HWND d = OpenForRoads();
    pt::TypeText(d, kNameBox, "Ghost");
    program_.Pump();
    Press(d, kUpdate);
    // The name is followed by the two "||" with nothing between them.
    EXPECT_EQ(RoadFile(), kMain + kElm + "Ghost||||");
}

TEST_F(MapUpdate, EnterInTheNameBoxChangesNothing) {
    const HWND d = OpenForRoads();
    pt::TypeText(d, kNameBox, "Oak");
    program_.Pump();
    // The name is long enough to enable Update, so a Return that pressed that button would show in
    // the road file.
    pt::DialogKey(d, VK_RETURN);
    program_.Pump();
    EXPECT_EQ(mapview::Windows().update_dialog, d);
    EXPECT_EQ(pt::ControlText(d, kNameBox), "Oak");
    EXPECT_TRUE(pt::ControlEnabled(d, kUpdate));
    EXPECT_EQ(RoadFile(), kMain + kElm);
}

TEST_F(MapUpdate, EscapeClosesLikeExit) {
    const HWND d = OpenForRoads();
    ASSERT_NE(d, 0u);
    pt::DialogKey(d, VK_ESCAPE);
    program_.Pump();
    EXPECT_EQ(mapview::Windows().update_dialog, 0u);
    EXPECT_FALSE(IsWindow(d));
    EXPECT_FALSE(databases::State().map_flag);
}

TEST_F(MapUpdate, TheUpdateCommandsFocusTheOpenDialog) {
    const HWND d = OpenForRoads();
    // The focus is moved away first, so that finding it in the dialog afterwards is the work of
    // the command.
    SetFocus(program_.main_window());
    program_.Command(cmd::kUpdateMap);
    EXPECT_EQ(mapview::Windows().update_dialog, d);
    const HWND focus = GetFocus();
    // The focus may be on the dialog itself or on one of its controls.
    EXPECT_TRUE(focus == d || GetParent(focus) == d) << focus;
}

}  // namespace
