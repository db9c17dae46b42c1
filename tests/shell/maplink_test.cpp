// The map link: a double-click on the map opens the map that the item clicked last links to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mapdata/recordops.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/pointer.h"
#include "mapview/roadwindow.h"
#include "mapview/view.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/maplink.h"
#include "shell/mapsession.h"
#include "tests/support/program_maps.h"

using namespace platform;

namespace {

class MapLink : public ProgramTest {
protected:
    // Puts site `index` of usc1.fil into the query selection at world (400, 200), a free spot
    // of the map at zoom 1, before every other entry there, and double-clicks it.
    void DoubleClickSite(std::size_t index) {
        mapdata::RecordBuffer site;
        ASSERT_EQ(mapdata::ReadRecord(1, programmaps::SiteOffset(index), site), 1);
        ASSERT_EQ(site.name, programmaps::kSites[index].name);
        mapdata::QuerySelection& selection = mapdata::Selection();
        selection.exists = true;
        selection.entries.insert(
            selection.entries.begin(),
            mapdata::SelectionEntry{kSpot, programmaps::SiteOffset(index), 1, 'M'});
        pt::DoubleClick(main_, {kSpot.x, kSpot.y});
        Settle();
    }

    static constexpr mapdata::WorldPoint kSpot{400, 200};
};

TEST_F(MapLink, OpensTheLinkedMapWhenItsSetupFileExists) {
    Boot();
    ASSERT_TRUE(Choose(cmd::kShowScale));
    ASSERT_TRUE(Choose(cmd::kShowLegend));
    const HWND old_road_window = mapview::Windows().road_window;
    mapview::Distances().base = {7, 8};

    DoubleClickSite(0);  // links to abc
    EXPECT_EQ(mapdata::Session().code, "abc");
    EXPECT_EQ(GetWindowText(main_), "Terravex Abcville");
    EXPECT_EQ(mapview::View().zoom, 2);
    EXPECT_TRUE(Checked(cmd::kZoomBase + 2));
    EXPECT_EQ(mapdata::DatabaseName(1), "Shops");
    EXPECT_EQ(mapdata::Session().current_database, 1);
    EXPECT_FALSE(IsWindow(old_road_window));
    EXPECT_NE(mapview::Windows().road_window, 0u);
    EXPECT_EQ(mapview::Windows().scale_window, 0u);
    EXPECT_EQ(mapview::Windows().legend_window, 0u);
    EXPECT_FALSE(Checked(cmd::kShowScale));
    EXPECT_FALSE(Checked(cmd::kShowLegend));
    // The double-click's first press picked the site and moved the distance base to it, at
    // zoom 1; the switch leaves that distance base.
    EXPECT_EQ(mapview::Distances().base, kSpot);
}

// The found addresses belong to the map they were found on: its scratch file goes with the
// selection, and the scratch file of the map switched to stays.
TEST_F(MapLink, TheSwitchReleasesTheSelectionWithTheOldMapsScratchFile) {
    Boot();
    h_.WriteFile("usc25.fil", "found||a||b||c|| ||M\x01\x00\x01\x00||");
    h_.WriteFile("abc25.fil", "kept||a||b||c|| ||M\x01\x00\x01\x00||");
    mapdata::Selection().exists = true;
    mapdata::Selection().entries = {
        mapdata::SelectionEntry{{1, 1}, 0, mapdata::kScratchDatabase, 'M'}};
    DoubleClickSite(0);  // links to abc
    ASSERT_EQ(mapdata::Session().code, "abc");
    EXPECT_FALSE(mapdata::Selection().exists);
    EXPECT_TRUE(mapdata::Selection().entries.empty());
    EXPECT_FALSE(std::filesystem::exists(h_.dir() / "usc25.fil"));
    EXPECT_TRUE(std::filesystem::exists(h_.dir() / "abc25.fil"));
}

TEST_F(MapLink, ALinkWithoutASetupFileIsIgnored) {
    Boot("", /*with_abc=*/false);
    DoubleClickSite(0);  // links to abc, which is not there
    EXPECT_EQ(mapdata::Session().code, "usc");
    EXPECT_EQ(GetWindowText(main_), "Terravex Testland");
}

TEST_F(MapLink, IsIgnoredInPlaceMode) {
    Boot();
    mapview::Pointer().place_mode = true;
    DoubleClickSite(0);
    EXPECT_EQ(mapdata::Session().code, "usc");
}

// Linked codes that are no map codes name no map, even where cutting them to three characters
// would give a map that exists (abc for abcde, ../ for ../ab).
TEST_F(MapLink, CodesThatAreNoMapCodesAreIgnored) {
    Boot();
    for (std::size_t site = 1; site < std::size(programmaps::kSites); ++site) {
        DoubleClickSite(site);
        EXPECT_EQ(mapdata::Session().code, "usc") << programmaps::kSites[site].link;
    }
}

struct LinkCase {
    std::string_view code;
    bool openable;
};

// With click-on labels on, the first press of the double-click toggles a label and the repaint
// reads every drawn record; the link is still the clicked item's.
TEST_F(MapLink, FollowsTheClickedItemNotTheRecordReadLast) {
    Boot();
    mapview::Options().click_labels = true;
    // Lakeside (links to abc) under the click; Hillview (links to xyz, which exists) drawn after.
    h_.WriteFile("xyz.ini", programmaps::kAbcSetup);
    mapdata::Selection().exists = true;
    mapdata::Selection().entries = {
        mapdata::SelectionEntry{{400, 200}, programmaps::SiteOffset(0), 1, 'M'},
        mapdata::SelectionEntry{{500, 250}, programmaps::SiteOffset(1), 1, 'M'}};
    // The double-click, with the repaint of the label its first press toggled in between.
    pt::Click(main_, {400, 200});
    InvalidateRect(main_);
    Settle();
    pt::Mouse(main_, pt::MouseAction::LeftDoubleClick, {400, 200});
    pt::Mouse(main_, pt::MouseAction::LeftUp, {400, 200});
    Settle();
    EXPECT_EQ(mapdata::Session().code, "abc");
}

// A double-click on a road or on nothing follows no link, and neither does one where an item
// stood before the selection went.
TEST_F(MapLink, NoItemUnderTheDoubleClickFollowsNoLink) {
    Boot();
    pt::DoubleClick(main_, {300, 200});
    Settle();
    EXPECT_EQ(mapdata::Session().code, "usc");

    mapdata::Selection().exists = true;
    mapdata::Selection().entries = {
        mapdata::SelectionEntry{{400, 200}, programmaps::SiteOffset(0), 1, 'M'}};
    pt::Click(main_, {400, 200});
    Settle();
    SendMessage(main_, WM_COMMAND, cmd::kWipeClear, 0);
    Settle();
    pt::DoubleClick(main_, {400, 200});
    Settle();
    EXPECT_EQ(mapdata::Session().code, "usc");
}

// Only a double-click on an item follows its link: one on an empty spot follows nothing, however
// recently an item was clicked, also after a zoom change and with an update dialog open.
TEST_F(MapLink, ADoubleClickOnAnEmptySpotFollowsNotTheItemClickedBefore) {
    Boot();
    mapdata::Selection().exists = true;
    mapdata::Selection().entries = {
        mapdata::SelectionEntry{{400, 200}, programmaps::SiteOffset(0), 1, 'M'}};
    pt::Click(main_, {400, 200});  // Lakeside, which links to abc
    Settle();
    pt::DoubleClick(main_, {450, 300});
    Settle();
    EXPECT_EQ(mapdata::Session().code, "usc");

    ASSERT_TRUE(Choose(cmd::kZoomBase + 2));
    pt::Click(main_, {200, 100});  // Lakeside again, at zoom 2
    Settle();
    ASSERT_TRUE(Choose(cmd::kUpdateDatabase));
    ASSERT_NE(mapview::Windows().update_dialog, 0u);
    pt::DoubleClick(main_, {300, 150});
    Settle();
    EXPECT_EQ(mapdata::Session().code, "usc");
    EXPECT_NE(mapview::Windows().update_dialog, 0u) << "the update dialog keeps its edit";

    // On the item itself the link is followed.
    pt::DoubleClick(main_, {200, 100});
    Settle();
    EXPECT_EQ(mapdata::Session().code, "abc");
}

TEST(MapLinkCode, OnlyValidCodesWithASetupFileCanBeOpened) {
    ProgramHarness h;
    h.WriteFile("abc.ini", "");
    h.WriteFile("ab.ini", "");
    h.WriteFile("abcde.ini", "");
    const LinkCase cases[] = {
        {"abc", true},   {"ab", true},     {"xyz", false},   {"abcde", false},
        {"abcd", false}, {"", false},      {"a/b", false},   {"..", false},
        {"a\\b", false}, {"a\x01", false}, {"../ab", false},
    };
    for (const LinkCase& c : cases) {
        EXPECT_EQ(shell::IsOpenableMapLink(c.code), c.openable) << c.code;
    }
}

}  // namespace
