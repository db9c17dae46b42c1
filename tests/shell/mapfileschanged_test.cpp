// The files of the map shown changed under the program by another program (a re-import, a copy
// by hand): the program finds it at its next read of them, reloads the map as a switch to it
// does and says so on the status lines, instead of reading records where they no longer are.
// Nothing is ever written into a file that was replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mapdata/mappoints.h"
#include "mapdata/mapwatch.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/program_maps.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

class MapFilesChanged : public ProgramTest {
protected:
    // The texts the ribbon drew since the last call.
    Texts RibbonTexts() {
        Texts texts;
        for (const auto& t : pt::DrawnTexts(ribbon()))
            texts.push_back(t.text);
        pt::ClearDrawnTexts(ribbon());
        return texts;
    }
    bool Drew(const Texts& texts, std::string_view text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Another program puts a new file in the place of `name` (a new inode), as tvx import and
    // a copy with a rename do.
    void ReplaceByRename(const std::string& name, const std::string& bytes) {
        h_.ReplaceUnderProgram(name + ".incoming", bytes);
        fs::rename(h_.dir() / (name + ".incoming"), h_.dir() / name);
    }
    void SelectSite(std::size_t index) {
        mapdata::Selection().exists = true;
        mapdata::Selection().entries = {
            mapdata::SelectionEntry{{static_cast<std::int16_t>(40 + 20 * int(index)), 60},
                                    programmaps::SiteOffset(index),
                                    1,
                                    'M'}};
    }
    void ExpectNothingShownAndRunning() {
        EXPECT_TRUE(pt::MessageBoxesShown().empty())
            << (pt::MessageBoxesShown().empty() ? "" : pt::MessageBoxesShown()[0].text);
        EXPECT_FALSE(h_.ended());
    }
};

// tvx import --overwrite of the map shown, then a click on a road: the old road record is not
// read at its old offset; the new roads are loaded and the ribbon says why.
TEST_F(MapFilesChanged, AReplacedRoadFileIsReloadedAtTheNextClick) {
    Boot();
    ReplaceByRename("usc0.fil", testbytes::Road("Oak Road", {{20, 40}, {300, 200}}));
    RibbonTexts();
    pt::Click(main_, {400, 300});
    Settle();
    ExpectNothingShownAndRunning();
    const Texts drawn = RibbonTexts();
    EXPECT_TRUE(Drew(drawn, "Map Reloaded")) << ::testing::PrintToString(drawn);
    EXPECT_TRUE(Drew(drawn, " -usc0.fil Changed")) << ::testing::PrintToString(drawn);
    ASSERT_EQ(mapdata::MapPoints().points.size(), 2u);
    EXPECT_EQ(mapdata::MapPoints().points[1].point, (mapdata::WorldPoint{300, 200}));
    EXPECT_FALSE(mapdata::MapFilesChanged());
    // The map goes on as the new one.
    pt::Click(main_, {300, 200});
    Settle();
    EXPECT_TRUE(Drew(RibbonTexts(), "Oak Road"));
    ExpectNothingShownAndRunning();
}

// Each way a database can change under the program while an update dialog is open on it and
// the selection holds one of its items: the dialog closes as at a map switch (what it entered
// stays where it went, nothing more is written), the selection goes (its offsets name records
// of the old file), and the file is left exactly as the other program made it.
enum class Change { Removed, Truncated, Replaced, RewrittenInPlace };

class DatabaseChanged : public MapFilesChanged, public ::testing::WithParamInterface<Change> {};

TEST_P(DatabaseChanged, ClosesTheUpdateDialogAndDropsTheSelection) {
    Boot();
    SelectSite(1);
    ASSERT_TRUE(Choose(cmd::kUpdateDatabase));
    ASSERT_NE(mapview::Windows().update_dialog, 0u);
    // An item entered before the change stays in the old file, which is not compacted.
    pt::TypeText(mapview::Windows().update_dialog, add_ids::kNameBox, "Spring");
    Settle();
    pt::ClickControl(mapview::Windows().update_dialog, add_ids::kEnter);
    Settle();
    ASSERT_NE(h_.ReadFile("usc1.fil").find("Spring||"), std::string::npos);
    const std::string other = testbytes::Site("Elsewhere", "a", "b", "c", "", {{70, 70}});
    switch (GetParam()) {
        case Change::Removed:
            fs::remove(h_.dir() / "usc1.fil");
            break;
        case Change::Truncated:
            fs::resize_file(h_.dir() / "usc1.fil", 30);
            break;
        case Change::Replaced:
            ReplaceByRename("usc1.fil", other);
            break;
        case Change::RewrittenInPlace:
            h_.ReplaceUnderProgram("usc1.fil", other);
            break;
    }
    const bool exists = GetParam() != Change::Removed;
    const std::string left = exists ? h_.ReadFile("usc1.fil") : "";
    RibbonTexts();
    platform::InvalidateRect(main_);  // the repaint reads the selected item's record
    Settle();
    ExpectNothingShownAndRunning();
    EXPECT_EQ(mapview::Windows().update_dialog, 0u);
    EXPECT_FALSE(mapdata::Selection().exists);
    EXPECT_EQ(fs::exists(h_.dir() / "usc1.fil"), exists);
    if (exists) {
        EXPECT_EQ(h_.ReadFile("usc1.fil"), left);
    }
    const Texts drawn = RibbonTexts();
    EXPECT_TRUE(Drew(drawn, "Map Reloaded")) << ::testing::PrintToString(drawn);
    EXPECT_TRUE(Drew(drawn, " -usc1.fil Changed")) << ::testing::PrintToString(drawn);
}

INSTANTIATE_TEST_SUITE_P(Ways, DatabaseChanged,
                         ::testing::Values(Change::Removed, Change::Truncated, Change::Replaced,
                                           Change::RewrittenInPlace));

// An item entered after its file was replaced is not stored there, and the ribbon says so.
TEST_F(MapFilesChanged, AnItemEnteredIntoAReplacedFileIsNotStored) {
    Boot();
    ASSERT_TRUE(Choose(cmd::kUpdateDatabase));
    const platform::HWND dialog = mapview::Windows().update_dialog;
    ASSERT_NE(dialog, 0u);
    pt::TypeText(dialog, add_ids::kNameBox, "Spring");
    Settle();
    const std::string other = testbytes::Site("Elsewhere", "a", "b", "c", "", {{70, 70}});
    ReplaceByRename("usc1.fil", other);
    RibbonTexts();
    pt::ClickControl(dialog, add_ids::kEnter);
    Settle();
    // The reload that follows at once says it on the status lines, with what was not stored.
    const Texts drawn = RibbonTexts();
    EXPECT_TRUE(Drew(drawn, "Map Reloaded")) << ::testing::PrintToString(drawn);
    EXPECT_TRUE(Drew(drawn, " -usc1.fil Changed")) << ::testing::PrintToString(drawn);
    EXPECT_TRUE(Drew(drawn, "Item Not Stored")) << ::testing::PrintToString(drawn);
    EXPECT_EQ(h_.ReadFile("usc1.fil"), other);
    EXPECT_EQ(mapview::Windows().update_dialog, 0u);
    ExpectNothingShownAndRunning();
}

// A command given on a map whose files changed does nothing but have the map reloaded; given
// again, it runs on the map as it is now.
TEST_F(MapFilesChanged, ACommandWaitsForTheReload) {
    Boot();
    ReplaceByRename("usc2.fil", testbytes::Road("New Trail", {{30, 30}, {70, 90}}));
    RibbonTexts();
    ASSERT_TRUE(Choose(cmd::kWipeClear));
    Texts drawn = RibbonTexts();
    EXPECT_FALSE(Drew(drawn, "Query Memory Clear"));
    EXPECT_TRUE(Drew(drawn, " -usc2.fil Changed")) << ::testing::PrintToString(drawn);
    ASSERT_TRUE(Choose(cmd::kWipeClear));
    EXPECT_TRUE(Drew(RibbonTexts(), "Query Memory Clear"));
    ExpectNothingShownAndRunning();
}

// A scratch file of found addresses that another program wrote is not the program's to
// remove: not when the selection goes, not at the reload, not at Exit.
TEST_F(MapFilesChanged, AScratchFileOfAnotherProgramIsNotRemoved) {
    Boot();
    SelectSite(0);
    const std::string theirs = testbytes::Road("12 Their Street", {{5, 5}});
    ReplaceByRename("usc25.fil", theirs);
    ASSERT_TRUE(Choose(cmd::kWipeClear));  // waits for the reload
    ASSERT_TRUE(Choose(cmd::kWipeClear));
    EXPECT_EQ(h_.ReadFile("usc25.fil"), theirs);
    ASSERT_TRUE(Choose(cmd::kExit));
    h_.Pump();
    EXPECT_TRUE(h_.ended());
    EXPECT_EQ(h_.ReadFile("usc25.fil"), theirs);
}

}  // namespace
