// A map switch with an update dialog open: the dialog closes as its Quit does, so that no edit
// reaches the files of the map switched to, and what was entered on the old map stays there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "databases/databasestate.h"
#include "mapdata/mappoints.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/pointer.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/program_maps.h"

using namespace platform;

namespace {

class MapSwitch : public ProgramTest {
protected:
    void Boot() {
        ProgramTest::Boot();
        h_.WriteFile("guide.ini", "Testland:usc,Abcville:abc");
        abc_before_ = {h_.ReadFile("abc.ini"), h_.ReadFile("abc0.fil")};
    }
    void ExpectAbcUntouched() {
        EXPECT_EQ(h_.ReadFile("abc.ini"), abc_before_[0]);
        EXPECT_EQ(h_.ReadFile("abc0.fil"), abc_before_[1]);
        for (int db = 1; db <= 25; ++db)
            EXPECT_FALSE(std::filesystem::exists(h_.dir() / ("abc" + std::to_string(db) + ".fil")))
                << db;
    }
    HWND OpenUpdateDialog(int command) {
        Choose(command);
        return mapview::Windows().update_dialog;
    }
    void Press(HWND dialog, int id) {
        pt::ClickControl(dialog, id);
        Settle();
    }
    void Type(HWND dialog, int id, std::string_view text) {
        pt::TypeText(dialog, id, text);
        Settle();
    }
    void ChangeMapTo(std::string name) {
        const std::size_t unplayed = RunWithDialogSteps(
            [this] { SendMessage(main_, WM_COMMAND, cmd::kChangeMap, 0); },
            {[name](HWND d) {
                 const auto entries = pt::ListEntries(d, guide_ids::kMapList);
                 const auto at = std::find(entries.begin(), entries.end(), name);
                 ASSERT_NE(at, entries.end());
                 pt::ClickListEntry(d, guide_ids::kMapList, static_cast<int>(at - entries.begin()));
             },
             [](HWND d) { pt::ClickControl(d, guide_ids::kOk); }});
        EXPECT_EQ(unplayed, 0u) << "Change Map did not open its dialog";
        Settle();
    }
    std::vector<std::string> abc_before_;
};

std::string SiteBytes(std::size_t index) {
    const programmaps::Site& s = programmaps::kSites[index];
    return testbytes::Site(s.name, "Text one", "Text two", "Text three", s.link,
                           {{static_cast<std::int16_t>(40 + 20 * int(index)), 60}});
}

// The sequence seen in the running program: an item loaded for change, then the map link (or
// Change Map) to another map, then Enter in the dialog that stayed open.
TEST_F(MapSwitch, TheMapLinkClosesTheDatabaseUpdateDialogAndKeepsWhatWasEntered) {
    Boot();
    mapdata::Selection().exists = true;
    mapdata::Selection().entries = {
        mapdata::SelectionEntry{{400, 200}, programmaps::SiteOffset(0), 1, 'M'},
        mapdata::SelectionEntry{{500, 250}, programmaps::SiteOffset(1), 1, 'M'}};
    const HWND dialog = OpenUpdateDialog(cmd::kUpdateDatabase);
    ASSERT_NE(dialog, 0u);
    pt::Click(main_, {500, 250});  // Hillview, entered again unchanged: the old record goes
    Settle();
    ASSERT_EQ(pt::ControlText(dialog, add_ids::kNameBox), "Hillview");
    Press(dialog, add_ids::kEnter);
    pt::Click(main_, {400, 200});  // Lakeside loaded, then its link followed
    Settle();
    ASSERT_EQ(pt::ControlText(dialog, add_ids::kNameBox), "Lakeside");
    pt::DoubleClick(main_, {400, 200});
    Settle();

    ASSERT_EQ(mapdata::Session().code, "abc");
    EXPECT_EQ(mapview::Windows().update_dialog, 0u);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(mapview::Pointer().place_mode);
    ExpectAbcUntouched();
    // Compacted on the way out, while usc was still the map: Hillview moved to the end.
    std::string sites;
    for (std::size_t i : {0, 2, 3, 4, 5, 1})
        sites += SiteBytes(i);
    EXPECT_EQ(h_.ReadFile("usc1.fil"), sites);
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
}

TEST_F(MapSwitch, ChangeMapClosesTheMapUpdateDialogAfterItsLastUpdate) {
    Boot();
    const HWND dialog = OpenUpdateDialog(cmd::kUpdateMap);
    ASSERT_NE(dialog, 0u);
    Type(dialog, road_ids::kNameBox, "Spur");
    Press(dialog, road_ids::kPlace);
    pt::Click(main_, {300, 300});
    pt::Click(main_, {350, 320});
    Settle();
    Press(dialog, road_ids::kUpdate);
    Type(dialog, road_ids::kNameBox, "Typed only");  // never stored
    const std::string roads = h_.ReadFile("usc0.fil");
    ChangeMapTo("Abcville");

    ASSERT_EQ(mapdata::Session().code, "abc");
    EXPECT_EQ(mapview::Windows().update_dialog, 0u);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(databases::State().map_flag);
    ExpectAbcUntouched();
    EXPECT_EQ(h_.ReadFile("usc0.fil"), roads);
    EXPECT_NE(roads.find("Spur"), std::string::npos);
    EXPECT_EQ(roads.find("Typed only"), std::string::npos);
    // The road window is the new map's.
    ASSERT_NE(mapview::Windows().road_window, 0u);
    ASSERT_TRUE(mapdata::MapPoints().loaded);
    EXPECT_EQ(mapdata::MapPoints().points.front().point, (mapdata::WorldPoint{5, 5}));
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
}

TEST_F(MapSwitch, ChangeMapClosesAnUntouchedDialogWithoutWritingAnything) {
    Boot();
    mapdata::Session().current_database = 2;  // Trails, lines: the map update dialog
    const HWND dialog = OpenUpdateDialog(cmd::kUpdateDatabase);
    ASSERT_NE(dialog, 0u);
    const std::string trails = h_.ReadFile("usc2.fil");
    Type(dialog, road_ids::kNameBox, "Loop");
    ChangeMapTo("Abcville");
    EXPECT_EQ(mapview::Windows().update_dialog, 0u);
    EXPECT_EQ(h_.ReadFile("usc2.fil"), trails);
    ExpectAbcUntouched();
    // A new dialog opens on the new map.
    EXPECT_NE(OpenUpdateDialog(cmd::kUpdateDatabase), 0u);
}

}  // namespace
