// The road window: the roads under a click, their names, the distances between clicks and the
// display of every road point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mapdata/mappoints.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/labels.h"
#include "mapview/roadwindow.h"
#include "mapview/view.h"
#include "platform/testing/testing.h"
#include "tests/mapview/roadwindow_fixture.h"

using namespace platform;
using namespace roadtest;
using testbytes::Road;

namespace {

// One click on a map holding a single road point: zoom and scroll place the view, click is a
// client pixel, point is in world units. A pixel becomes a world position as (pixel + scroll) *
// zoom, so pixel (10, 20) with scroll (100, 50) at zoom 2 is world (220, 140).
struct HitCase {
    int zoom;
    Point scroll;
    Point click;
    mapdata::WorldPoint point;
    bool hit;
};

class RoadHitTest : public RoadWindowTest, public ::testing::WithParamInterface<HitCase> {};

// The table is cut down to one entry, so there is no segment to hit and the outcome rests on the
// point test alone.
TEST_P(RoadHitTest, HitSquareIsFourZoomFactorsWideWithRightAndBottomEdgesOut) {
    const HitCase c = GetParam();
    // The written file keeps the record at offset 0, so the name can still be read once the table
    // entry below points to it from another place.
    Roads(Road("Main Street", {{0, 0}}));
    mapdata::MapPoints().points = {
        {'M', c.point, 0}};  // the one road, moved to the point of the case
    mapview::View().zoom = c.zoom;
    mapview::View().scroll_x = c.scroll.x;
    mapview::View().scroll_y = c.scroll.y;
    Click(c.click);
    if (c.hit) {
        EXPECT_EQ(Line(1), "Main Street");
        EXPECT_EQ(Line(3), "Base Point Set") << "the first leg only sets the base";
    } else {
        EXPECT_EQ(Line(1), "Base Point Set") << "no road: the click still sets the base";
        EXPECT_FALSE(Line(2).has_value());
    }
}

// The square runs from the click minus 2 * zoom up to, but excluding, the click plus 2 * zoom. At
// zoom 3, pixel 10 is world 30 and the square holds 24 to 35; at zoom 2, world 220 gives 216 to
// 223, so 224 misses.
INSTANTIATE_TEST_SUITE_P(Squares, RoadHitTest,
                         ::testing::Values(HitCase{1, {0, 0}, {100, 100}, {98, 98}, true},
                                           HitCase{1, {0, 0}, {100, 100}, {101, 101}, true},
                                           HitCase{1, {0, 0}, {100, 100}, {102, 100}, false},
                                           HitCase{1, {0, 0}, {100, 100}, {100, 102}, false},
                                           HitCase{1, {0, 0}, {100, 100}, {97, 100}, false},
                                           HitCase{3, {0, 0}, {10, 10}, {24, 24}, true},
                                           HitCase{3, {0, 0}, {10, 10}, {35, 35}, true},
                                           HitCase{3, {0, 0}, {10, 10}, {36, 30}, false},
                                           HitCase{3, {0, 0}, {10, 10}, {30, 23}, false},
                                           HitCase{2, {100, 50}, {10, 20}, {220, 140}, true},
                                           HitCase{2, {100, 50}, {10, 20}, {224, 140}, false}));

TEST_F(RoadWindowTest, AClickOnADrawnSegmentBetweenFarPointsNamesTheRoadAtEveryZoom) {
    Roads(Road("Main Street", {{0, 300}, {1000, 300}}) + Road("Oak Avenue", {{0, 900}, {5, 900}}));
    for (int z = 1; z <= 5; ++z) {
        SCOPED_TRACE(z);
        mapview::View().zoom = z;
        mapview::Distances() = mapview::DistanceState{};
        // The pixel under (500, 300), then pixels above and below it: a click's square runs
        // from 2 zoomed pixels before it to just under 2 after, so the road counts from the
        // pixel above it to the second pixel below it.
        Click({500 / z, 300 / z});
        // 500 / 3 truncates to pixel 166, world 498, which is harmless as the road spans x from 0
        // to 1000. 300 divides evenly by every zoom used, so the y position is exact.
        EXPECT_EQ(Line(1), "Main Street");
        EXPECT_EQ(Line(2), "");
        EXPECT_EQ(Line(3), "Base Point Set");
        // At zoom 3 the pixel above is world y 297 with a square of 291 to 302, and the second
        // pixel below is 306 with 300 to 311; both hold y 300.
        for (const int below : {-1, 1, 2}) {
            Click({500 / z, 300 / z + below});
            EXPECT_EQ(Line(1), "Main Street") << below;
        }
        // At zoom 3 these are world y 294 and 309, whose squares of 288 to 299 and 303 to 314 just
        // leave out the road at 300.
        for (const int below : {-2, 3}) {
            Click({500 / z, 300 / z + below});
            EXPECT_FALSE(Line(1).has_value()) << below << ": no road, lines 1 and 2 stay";
            EXPECT_EQ(Line(4).value_or("").substr(0, 11), "Total Dist=");
        }
    }
}

TEST_F(RoadWindowTest, ASegmentPickedGoesToTheUpdateDialogAndIsLabelledOnTheRoad) {
    mapview::Options().click_labels = true;
    // The road in front gives Main Street a record offset other than zero, so a pick that carried
    // a default 0 would be noticed.
    const std::string before = Road("Back Lane", {{400, 400}});
    Roads(before + Road("Main Street", {{0, 50}, {300, 50}}));
    mapview::Windows().update_dialog =
        CreateWindow("TESTDIALOG", "Update", WS_VISIBLE, 0, 0, 50, 50);
    Commands().clear();
    Click({150, 51});
    EXPECT_EQ(Line(1), "Main Street");
    std::vector<Command> to_dialog;
    // The ribbon and the main window share the same procedure and the same command list, so the
    // dialog's messages are picked out by window handle.
    for (const Command& c : Commands()) {
        if (c.hwnd == mapview::Windows().update_dialog)
            to_dialog.push_back(c);
    }
    ASSERT_EQ(to_dialog.size(), 1u);
    EXPECT_EQ(note::PickFromParam(to_dialog[0].lParam),
              (note::Pick{0, static_cast<std::uint32_t>(before.size())}));
    ASSERT_EQ(mapview::Labels().entries.size(), 1u);
    EXPECT_EQ(mapview::Labels().entries[0].name, "Main Street");
    // The label sits at the nearest point of the segment, (150, 50), and not at the clicked (150,
    // 51).
    EXPECT_EQ(mapview::Labels().entries[0].at, (mapdata::WorldPoint{150, 50}));
}

TEST_F(RoadWindowTest, CrossingShowsTheNamesOfTheFirstTwoRoads) {
    const std::string first = Road("Main Street", {{10, 50}, {100, 50}, {200, 50}});
    Roads(first + Road("Oak Avenue", {{100, 0}, {100, 50}, {100, 200}}) +
          Road("Elm Road", {{100, 50}, {300, 300}}));
    // All three roads have a point exactly here, so table order decides which two are named.
    Click({100, 50});
    EXPECT_EQ(Line(1), "Main Street");
    EXPECT_EQ(Line(2), "Oak Avenue") << "only the first two roads count";
    EXPECT_EQ(Line(3), "Base Point Set");
    EXPECT_EQ(Line(4), " ");
}

TEST_F(RoadWindowTest, ARoadMetTwiceOrTwoRoadsOfOneNameGiveTheNameOnce) {
    // Main Street passes the click twice; the two Oak Avenue records share the point after it.
    Roads(Road("Main Street", {{50, 50}, {51, 51}}) + Road("Oak Avenue", {{10, 10}, {80, 80}}) +
          Road("Oak Avenue", {{80, 80}, {90, 90}}));
    // The square holds 48 to 51 both ways, so both Main Street points fall in it, yet they belong
    // to one record.
    Click({50, 50});
    EXPECT_EQ(Line(1), "Main Street");
    EXPECT_EQ(Line(2), "") << "one road, two points";
    Click({80, 80});
    EXPECT_EQ(Line(1), "Oak Avenue");
    EXPECT_EQ(Line(2), "") << "a second road of the same name";
}

TEST_F(RoadWindowTest, LegAndTotalInTheMapsUnitAndAResetStartsAgain) {
    mapdata::Session().scale = 10;
    Roads(Road("Main Street", {{0, 0}, {75, 100}}));
    Click({200, 200});  // empty map
    EXPECT_EQ(Line(1), "Base Point Set");
    EXPECT_EQ(reports_.status.size(), 1u);
    Click({200 + 75, 200 + 100});  // 125 world units further, still empty
    EXPECT_FALSE(Line(1).has_value()) << "lines 1 and 2 keep their texts";
    // The leg is the square root of 75 * 75 + 100 * 100, or 125 world units, and the scale of 10
    // turns it into 12.5. The number is padded to seven characters here and to five in the total.
    EXPECT_EQ(Line(3), "Leg Dist=   12.5 miles");
    EXPECT_EQ(Line(4), "Total Dist= 12.5 miles");
    Click({200 + 75, 200 + 100 + 30});  // 30 more
    EXPECT_EQ(Line(3), "Leg Dist=    3.0 miles");
    EXPECT_EQ(Line(4), "Total Dist= 15.5 miles");
    // The running total is kept in world units, 125 + 30, and is divided by the scale just for
    // display.
    EXPECT_EQ(mapview::Distances().total, 155);

    mapview::Distances() = mapview::DistanceState{};  // "&Reset Distance"
    Click({0, 0});
    EXPECT_EQ(Line(1), "Main Street");
    EXPECT_EQ(Line(3), "Base Point Set");
    Click({75, 100});
    EXPECT_EQ(Line(1), "Main Street");
    EXPECT_EQ(Line(3), "Leg Dist=   12.5 miles");
    // The total equals the new leg, so the 155 units from before the reset are gone.
    EXPECT_EQ(Line(4), "Total Dist= 12.5 miles");
    // Each measured click becomes the base of the next leg, so legs run from click to click and
    // not from the first one.
    EXPECT_EQ(mapview::Distances().base, (mapdata::WorldPoint{75, 100}));
}

TEST_F(RoadWindowTest, AScaleOfZeroShowsWorldUnitsInsteadOfDividingByZero) {
    mapdata::Session().scale = 0;
    Roads(Road("Main Street", {{0, 0}}));
    Click({100, 100});
    Click({103, 104});
    // The leg (3, 4) is 5 world units long and is shown undivided, still with the map's unit name.
    EXPECT_EQ(Line(3), "Leg Dist=    5.0 miles");
    EXPECT_EQ(Line(4), "Total Dist=  5.0 miles");
}

TEST_F(RoadWindowTest, TheTotalWrapsLikeASixteenBitCount) {
    Roads(Road("Main Street", {{0, 0}}));
    // Setting the base directly makes the next click a measured leg instead of one that sets the
    // base.
    mapview::Distances().base = {0, 200};
    mapview::Distances().total = 32760;
    Click({0, 210});
    // The leg is 10, and 32760 + 10 = 32770, which is beyond 32767 and wraps to 32770 - 65536 =
    // -32766.
    EXPECT_EQ(mapview::Distances().total, -32766);
}

TEST_F(RoadWindowTest, AnOpenUpdateDialogGetsTheFirstRoadOnly) {
    const std::string before = Road("Back Lane", {{400, 400}});
    Roads(before + Road("Main Street", {{100, 50}}) + Road("Oak Avenue", {{100, 50}}));
    mapview::Windows().update_dialog =
        CreateWindow("TESTDIALOG", "Update", WS_VISIBLE, 0, 0, 50, 50);
    Commands().clear();
    Click({100, 50});
    EXPECT_EQ(Line(1), "Main Street");
    // Oak Avenue has a point at the same place, but while the dialog is open the second road is
    // dropped from the status lines too.
    EXPECT_EQ(Line(2), "");
    std::vector<Command> to_dialog;
    for (const Command& c : Commands()) {
        if (c.hwnd == mapview::Windows().update_dialog)
            to_dialog.push_back(c);
    }
    ASSERT_EQ(to_dialog.size(), 1u);
    EXPECT_EQ(to_dialog[0].id, WPARAM(note::kRecordPicked));
    // The pick: database 0, the roads, and Main Street's record.
    EXPECT_EQ(note::PickFromParam(to_dialog[0].lParam),
              (note::Pick{0, static_cast<std::uint32_t>(before.size())}));
}

TEST_F(RoadWindowTest, WithoutRibbonOrLabelsNoRecordIsRead) {
    Roads(Road("Main Street", {{100, 50}}));
    DestroyWindow(mapview::Windows().ribbon);
    mapview::Windows().ribbon = 0;
    // The table stays; any read of the road from here on would be a fatal error.
    WriteBytes("usc0.fil", "");
    Click({100, 50});
    EXPECT_TRUE(reports_.fatals.empty());
    EXPECT_EQ(Line(1), "");
}

TEST_F(RoadWindowTest, ARoadThatCannotBeReadEndsTheClickWithTheFatalError) {
    Roads(Road("Main Street", {{100, 50}}));
    // The fixture's ribbon is present, so this click has to read the record for its name and runs
    // into the bad offset.
    mapdata::MapPoints().points[0].record = 5000;  // beyond the end of the road file
    Click({100, 50});
    ASSERT_EQ(reports_.fatals.size(), 1u);
    EXPECT_TRUE(reports_.status.empty());
    // An x of -1 marks that no base point is set; the failed read ends the click before the
    // distance step.
    EXPECT_EQ(mapview::Distances().base.x, -1) << "nothing measured";
}

TEST_F(RoadWindowTest, WithoutAMapPointTableClicksDoNothingAndNoPointsAreShown) {
    mapdata::MapPoints() = mapdata::MapPointTable{};
    Click({10, 10});
    EXPECT_TRUE(reports_.status.empty());
    EXPECT_EQ(mapview::Distances().base.x, -1);
    SendMessage(mapview::Windows().road_window, WM_COMMAND, note::kRedrawDatabase, 0);
    // The opening line appears without the closing "Display Done", because there is no table to
    // draw.
    EXPECT_EQ(reports_.status, (std::vector<std::pair<int, std::string>>{{1, "Display Map Pts"}}));
}

TEST_F(RoadWindowTest, AllRoadPointsAreShownAsBlueSquaresAtTheZoomAndOffsets) {
    Roads(Road("Main Street", {{40, 60}, {200, 60}}) + Road("Oak Avenue", {{1, 1}}));
    mapview::View().zoom = 2;
    mapview::View().scroll_x = 5;
    mapview::View().scroll_y = 10;
    SendMessage(mapview::Windows().road_window, WM_COMMAND, note::kRedrawDatabase, 0);
    EXPECT_EQ(reports_.status, (std::vector<std::pair<int, std::string>>{{1, "Display Map Pts"},
                                                                         {1, "Display Done"}}));
    const Surface& shown = platform::testing::WindowSurface(map_);
    constexpr Rgb kBlue{0, 0, 200};
    std::vector<std::pair<int, int>> blue;
    // The whole surface is scanned, so a stray blue pixel anywhere, such as one from the point off
    // the window, fails the comparison.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.Color(x, y) == kBlue)
                blue.emplace_back(x, y);
        }
    }
    std::vector<std::pair<int, int>> expected;
    // (40, 60) is pixel (15, 20); (200, 60) is (95, 20); (1, 1) is (-5, -10), off the window.
    for (int y = 19; y <= 21; ++y) {
        // Each point is drawn as a 3 by 3 square centred on its pixel, so the two visible points
        // give 18 pixels.
        for (int x : {14, 15, 16, 94, 95, 96})
            expected.emplace_back(x, y);
    }
    // Both lists are gathered row by row, while pairs sort by x first; sorting both makes the
    // comparison independent of the order of gathering.
    std::sort(expected.begin(), expected.end());
    std::sort(blue.begin(), blue.end());
    EXPECT_EQ(blue, expected);
}

TEST_F(RoadWindowTest, ClickOnLabelsLabelTheRoadPointAndASecondClickRemovesIt) {
    mapview::Options().click_labels = true;
    DestroyWindow(mapview::Windows().ribbon);  // labels read the names without a ribbon too
    mapview::Windows().ribbon = 0;
    Roads(Road("Main Street", {{100, 50}, {300, 50}}) + Road("Oak Avenue", {{100, 50}}));
    // The click is one unit off the shared point both ways, and both labels still land on the road
    // point (100, 50).
    Click({101, 51});
    ASSERT_EQ(mapview::Labels().entries.size(), 2u);
    EXPECT_EQ(mapview::Labels().entries[0].name, "Main Street");
    EXPECT_EQ(mapview::Labels().entries[0].at, (mapdata::WorldPoint{100, 50}));
    EXPECT_EQ(mapview::Labels().entries[1].name, "Oak Avenue");
    Click({100, 50});
    EXPECT_TRUE(mapview::Labels().entries.empty()) << "a click on the labelled point removes both";
    // The other point of Main Street gets a label of its own, as a label belongs to a point and
    // not to the whole road.
    Click({300, 50});
    ASSERT_EQ(mapview::Labels().entries.size(), 1u);
    EXPECT_EQ(mapview::Labels().entries[0].at, (mapdata::WorldPoint{300, 50}));
}

}  // namespace
