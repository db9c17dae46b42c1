// Opening a map that another program may write: one that another Terravex shows is shown
// read-only here, and a replacement of its files that a killed tvx left half done is finished
// first (or, when it cannot be, the map is shown read-only until it is).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mapdata/maplock.h"
#include "mapdata/mappoints.h"
#include "mapdata/record.h"
#include "mapdata/recordops.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "platform/base/file.h"
#include "platform/base/folder.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "tests/support/program_maps.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : pt::MessageBoxesShown())
        texts.push_back(box.text);
    return texts;
}

class MapAccess : public ProgramTest {
protected:
    // Boots on the maps already written, whatever boxes it shows.
    void BootAsItIs() {
        main_ = h_.Boot();
        ASSERT_NE(main_, 0u);
        Settle();
    }
    std::vector<int> EditingCommands() const {
        return {cmd::kUpdateDatabase, cmd::kUpdateMap, cmd::kChangeDbAttributes, cmd::kSetScale,
                cmd::kSaveOverlay};
    }
};

constexpr std::string_view kReadOnly =
    "Map usc is open in another Terravex: Terravex shows it read-only, without its editing "
    "commands.";

// The first Terravex has the map; this one says so once, greys the commands that write into
// the map, refuses them from the ribbon too, and writes nothing into the map's files.
TEST_F(MapAccess, AMapAnotherTerravexShowsIsShownReadOnly) {
    programmaps::WriteMaps(h_);
    h_.WriteWinIni("");
    h_.WriteFile("usc25.fil", testbytes::Road("12 Main Street", {{10, 10}}));
    const mapdata::MapLock first = mapdata::MapLock::Take(h_.dir().string(), "usc");
    ASSERT_EQ(first.hold(), mapdata::MapHold::Writer);
    BootAsItIs();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string(kReadOnly)});
    EXPECT_EQ(pt::MessageBoxesShown()[0].caption, "Terravex");
    EXPECT_EQ(platform::GetWindowText(main_), "Terravex Testland (read-only)");
    EXPECT_TRUE(mapdata::Session().read_only);
    for (const int id : EditingCommands())
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(cmd::kQueryDatabase));
    EXPECT_TRUE(Enabled(cmd::kInitializeNewMap));

    const std::string sites = h_.ReadFile("usc1.fil");
    platform::SendMessage(main_, platform::WM_COMMAND, cmd::kUpdateDatabase, 0);  // the ribbon
    Settle();
    EXPECT_EQ(mapview::Windows().update_dialog, 0u);
    mapdata::RecordBuffer item;
    item.name = "Spring";
    EXPECT_EQ(mapdata::WriteRecord(1, 0, mapdata::kAppendRecord, 1, item), mapdata::kNoOffset);
    mapdata::Restructure(1);
    ASSERT_TRUE(Choose(cmd::kSaveSetup));
    EXPECT_EQ(h_.ReadFile("usc1.fil"), sites);
    EXPECT_EQ(h_.ReadFile("usc.ini"), programmaps::kUscSetup);
    EXPECT_EQ(BoxTexts().size(), 1u);
    // The other Terravex's scratch file stays at Exit.
    ASSERT_TRUE(Choose(cmd::kExit));
    h_.Pump();
    EXPECT_TRUE(fs::exists(h_.dir() / "usc25.fil"));
}

// When the first one has gone, the next opening of the map (here a reload, after the first
// one's last change) may write it again.
TEST_F(MapAccess, AReaderMayWriteOnceTheWriterHasGone) {
    programmaps::WriteMaps(h_);
    h_.WriteWinIni("");
    auto first = mapdata::MapLock::Take(h_.dir().string(), "usc");
    BootAsItIs();
    ASSERT_TRUE(mapdata::Session().read_only);
    first = mapdata::MapLock{};
    h_.ReplaceUnderProgram("usc2.fil", testbytes::Road("Last Trail", {{20, 20}, {90, 60}}));
    ASSERT_TRUE(Choose(cmd::kWipeClear));  // finds the change; the map is reloaded
    EXPECT_FALSE(mapdata::Session().read_only);
    EXPECT_EQ(platform::GetWindowText(main_), "Terravex Testland");
    for (const int id : EditingCommands())
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_EQ(BoxTexts().size(), 1u);
}

// A tvx import killed at each step of its commit: before any rename, after each rename of a
// new file into place, and after its removals but before the journal went. The next opening
// finishes it, so the map shown is the new map whole, and it says nothing.
TEST_F(MapAccess, AReplacementAKilledImportLeftIsFinishedBeforeTheMapOpens) {
    const std::vector<std::string> puts = {"usc0.fil", "usc.ini", "usc1.fil"};
    const std::string new_roads = testbytes::Road("New Road", {{30, 30}, {200, 120}});
    const std::string new_setup = "[setup]\nname=Newland\nwidth=600\nheight=400\n";
    const std::string new_sites = testbytes::Site("Harbour", "a", "b", "c", "", {{50, 50}});
    const std::string staging = ".usc.tvx-Ab12Cd";
    for (std::size_t moved = 0; moved <= puts.size() + 1; ++moved) {
        SCOPED_TRACE(moved);
        ProgramHarness h;
        programmaps::WriteMaps(h);
        h.WriteWinIni("");
        fs::create_directory(h.dir() / staging);
        h.WriteFile(staging + "/usc0.fil", new_roads);
        h.WriteFile(staging + "/usc.ini", new_setup);
        h.WriteFile(staging + "/usc1.fil", new_sites);
        for (std::size_t i = 0; i < std::min(moved, puts.size()); ++i)
            fs::rename(h.dir() / staging / puts[i], h.dir() / puts[i]);
        if (moved > puts.size())
            fs::remove(h.dir() / "usc2.fil");
        h.WriteFile("usc.tvx-commit", "tvx map commit 1\nstaging " + staging +
                                          "\nput usc0.fil\nput usc.ini\nput usc1.fil\n"
                                          "remove usc2.fil\nend\n");
        const platform::HWND main = h.Boot();
        ASSERT_NE(main, 0u);
        for (int i = 0; i < 5 && h.Pump().dispatched > 0; ++i) {
        }
        EXPECT_TRUE(pt::MessageBoxesShown().empty());
        EXPECT_EQ(platform::GetWindowText(main), "Terravex Newland");
        EXPECT_FALSE(mapdata::Session().read_only);
        EXPECT_EQ(h.ReadFile("usc0.fil"), new_roads);
        EXPECT_EQ(h.ReadFile("usc.ini"), new_setup);
        EXPECT_EQ(h.ReadFile("usc1.fil"), new_sites);
        EXPECT_FALSE(fs::exists(h.dir() / "usc2.fil"));
        EXPECT_FALSE(fs::exists(h.dir() / "usc.tvx-commit"));
        EXPECT_FALSE(fs::exists(h.dir() / staging));
        ASSERT_EQ(mapdata::MapPoints().points.size(), 2u);
        EXPECT_EQ(mapdata::MapPoints().points[1].point, (mapdata::WorldPoint{200, 120}));
    }
}

// The new files of imports killed before they wrote their journal: the old map is whole and is
// opened as it is, and their private folders go, unless a tvx holds the folder (it is writing
// them now).
TEST_F(MapAccess, NewFilesOfAnImportKilledBeforeItsJournalAreRemoved) {
    for (const bool tvx_runs : {false, true}) {
        SCOPED_TRACE(tvx_runs);
        ProgramHarness h;
        programmaps::WriteMaps(h);
        h.WriteWinIni("");
        const std::string roads = h.ReadFile("usc0.fil");
        fs::create_directory(h.dir() / ".usc.tvx-Ab12Cd");
        h.WriteFile(".usc.tvx-Ab12Cd/usc0.fil", testbytes::Road("New Road", {{30, 30}}));
        std::optional<platform::FolderLock> held;
        if (tvx_runs)
            held.emplace(h.dir().string());
        ASSERT_NE(h.Boot(), 0u);
        for (int i = 0; i < 5 && h.Pump().dispatched > 0; ++i) {
        }
        EXPECT_TRUE(pt::MessageBoxesShown().empty());
        EXPECT_FALSE(mapdata::Session().read_only);
        EXPECT_EQ(h.ReadFile("usc0.fil"), roads);
        EXPECT_EQ(fs::exists(h.dir() / ".usc.tvx-Ab12Cd" / "usc0.fil"), tvx_runs);
    }
}

// A journal that cannot be finished now (another program holds the folder, or it is no
// journal of tvx): the map is shown read-only, so that nothing is stored into a mix of an old
// and a new map, and the user is told why.
TEST_F(MapAccess, AReplacementThatCannotBeFinishedShowsTheMapReadOnly) {
    struct Case {
        const char* what;
        std::string journal;
        bool hold_folder;
        std::string says;
    };
    const Case cases[] = {
        {"folder held", "tvx map commit 1\nstaging .usc.tvx-Ab12Cd\nput usc0.fil\nend\n", true,
         "the replacement of map usc that usc.tvx-commit describes is not finished: another "
         "program holds the folder. Terravex shows the map read-only until it is finished."},
        {"not a journal", "tvx map commit 1\nstaging ../elsewhere\nput usc0.fil\nend\n", false,
         "usc.tvx-commit is not a journal of tvx: move it away by hand. Terravex shows the map "
         "read-only until it is finished."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramHarness h;
        programmaps::WriteMaps(h);
        h.WriteWinIni("");
        h.WriteFile("usc.tvx-commit", c.journal);
        std::optional<platform::FolderLock> held;
        if (c.hold_folder)
            held.emplace(h.dir().string());
        ASSERT_NE(h.Boot(), 0u);
        for (int i = 0; i < 5 && h.Pump().dispatched > 0; ++i) {
        }
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.says});
        EXPECT_TRUE(mapdata::Session().read_only);
        EXPECT_TRUE(fs::exists(h.dir() / "usc.tvx-commit"));
    }
}

// A start removes the new files that rewrites killed before their rename left (a New Map, a
// compaction, Save Setup), and only those: one whose writer still runs stays.
TEST_F(MapAccess, AStartRemovesWhatKilledRewritesLeft) {
    programmaps::WriteMaps(h_);
    h_.WriteWinIni("");
    for (const char* name : {"nm0.fil.Ab12Cd.new~", "usc1.fil.x9Y8z7.new~", "usc.ini.QWErty.new~"})
        h_.WriteFile(name, "left by a kill");
    platform::ReplacementFile writing(h_.Path("guide.ini"));
    ASSERT_TRUE(writing.IsOpen());
    BootAsItIs();
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    int left = 0;
    for (const auto& e : fs::directory_iterator(h_.dir()))
        left += e.path().filename().string().ends_with(".new~") ? 1 : 0;
    EXPECT_EQ(left, 1);
}

}  // namespace
