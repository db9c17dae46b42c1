// The option, pointer and dialog commands: flags, check marks, cursors and status texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "databases/databasestate.h"
#include "mapdata/mapfiles.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/labels.h"
#include "mapview/pointer.h"
#include "mapview/roadwindow.h"
#include "mapview/view.h"
#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "tests/support/program_maps.h"

using namespace platform;

namespace {

// Chooses menu commands in the booted program and checks what they leave behind: option flags,
// check marks, cursors, the selection, scratch files and the texts drawn on the ribbon. StatusOf
// forgets the ribbon's earlier texts, chooses the command and returns what was drawn since, so a
// list belongs to one command; it needs the ribbon to be open. The tests set the program's shared
// state directly, through accessors such as mapview::Pointer() and mapdata::Selection(), once Boot
// has run.
class Commands : public ProgramTest {
protected:
    // The texts the ribbon drew for the command, in order.
    std::vector<std::string> StatusOf(int id) {
        pt::ClearDrawnTexts(ribbon());
        EXPECT_TRUE(Choose(id)) << id;
        std::vector<std::string> texts;
        for (const auto& t : pt::DrawnTexts(ribbon()))
            texts.push_back(t.text);
        return texts;
    }
};

using Texts = std::vector<std::string>;

TEST_F(Commands, OptionTogglesShowTheirStatusAndCheckMarks) {
    Boot();  // no section "Terravex": all labels on, click-on labels off
    // A label is planted before each of the two toggles, since switching click-on labels on and
    // switching them off must both empty the list.
    mapview::Labels().entries = {mapview::Label{{5, 5}, "Main Street"}};
    EXPECT_EQ(StatusOf(cmd::kClickOnLabels), (Texts{"Display Names", " "}));
    EXPECT_TRUE(mapview::Options().click_labels);
    EXPECT_TRUE(Checked(cmd::kClickOnLabels));
    EXPECT_TRUE(mapview::Labels().entries.empty());
    mapview::Labels().entries = {mapview::Label{{5, 5}, "Main Street"}};
    EXPECT_EQ(StatusOf(cmd::kClickOnLabels), (Texts{"Name Display Off", " "}));
    EXPECT_FALSE(Checked(cmd::kClickOnLabels));
    EXPECT_TRUE(mapview::Labels().entries.empty());

    EXPECT_EQ(StatusOf(cmd::kShowAllLabels), (Texts{"NO Name Display", " "}));
    EXPECT_FALSE(mapview::Options().show_names);
    EXPECT_FALSE(Checked(cmd::kShowAllLabels));
    EXPECT_EQ(StatusOf(cmd::kShowAllLabels), (Texts{"Display Names", " "}));
    EXPECT_TRUE(Checked(cmd::kShowAllLabels));
}

TEST_F(Commands, ShowAllLabelsRepaintsTheMapOnlyWhenThereIsASelection) {
    Boot();
    ASSERT_TRUE(pt::ChooseMenuItem(main_, cmd::kShowAllLabels));
    // A full pump would also paint the window and so empty the update rectangle before it could be
    // read.
    pt::PumpUntilIdle(1);  // the command only
    EXPECT_TRUE(GetUpdateRect(main_).IsEmpty());
    // The flag alone counts as a selection here; no entries are needed for the repaint.
    mapdata::Selection().exists = true;
    ASSERT_TRUE(pt::ChooseMenuItem(main_, cmd::kShowAllLabels));
    pt::PumpUntilIdle(1);
    EXPECT_EQ(GetUpdateRect(main_), GetClientRect(main_));
}

TEST_F(Commands, SwitchingCoordinatesOffShowsTheZoomFactorAgain) {
    Boot();
    ASSERT_TRUE(mapview::Options().show_coords);
    EXPECT_EQ(StatusOf(cmd::kShowCoordinates), (Texts{"Zoom Factor 1"}));
    EXPECT_FALSE(mapview::Options().show_coords);
    EXPECT_FALSE(Checked(cmd::kShowCoordinates));
    // Switching coordinates back on draws no text at all, hence the empty list and not a blank.
    EXPECT_EQ(StatusOf(cmd::kShowCoordinates), Texts{});
    EXPECT_TRUE(mapview::Options().show_coords);
    EXPECT_TRUE(Checked(cmd::kShowCoordinates));
}

TEST_F(Commands, SetRangeTwiceArmsRangeModeAgain) {
    Boot();
    EXPECT_EQ(StatusOf(cmd::kSetRange), (Texts{"Range Function Active", "Click on Base Point"}));
    // No base point has been clicked yet, so the second choice starts over instead of switching
    // the mode off.
    EXPECT_EQ(StatusOf(cmd::kSetRange), (Texts{"Range Function Active", "Click on Base Point"}));
    EXPECT_TRUE(mapview::Pointer().range_mode);
    EXPECT_TRUE(Checked(cmd::kSetRange));
    // The cursor kept for the map and the one showing now are separate, and the command has to set
    // both.
    EXPECT_EQ(CursorName(mapview::Windows().map_cursor), "RANGE1");
    EXPECT_EQ(CursorName(GetCursor()), "RANGE1");
}

TEST_F(Commands, SetRangeWithABasePointRemovesTheCircle) {
    Boot();
    ASSERT_TRUE(Choose(cmd::kSetRange));
    // Setting the anchor by hand takes the place of the click on the base point. With an anchor
    // present the same command switches range mode off instead of arming it again.
    mapview::Pointer().anchor = {200, 150};
    mapview::Pointer().end = {260, 150};
    EXPECT_EQ(StatusOf(cmd::kSetRange), (Texts{"Range Function Inactive"}));
    EXPECT_FALSE(mapview::Pointer().range_mode);
    // An x of -1 marks a point that is not set; both ends of the circle must go back to it.
    EXPECT_EQ(mapview::Pointer().anchor.x, -1);
    EXPECT_EQ(mapview::Pointer().end.x, -1);
    EXPECT_FALSE(Checked(cmd::kSetRange));
}

TEST_F(Commands, PasteToClipboardStartsAreaSelection) {
    Boot();
    EXPECT_EQ(StatusOf(cmd::kPasteToClipboard), (Texts{"Click Cursor on Base Point", " "}));
    EXPECT_TRUE(mapview::Pointer().area_selection);
    EXPECT_EQ(CursorName(mapview::Windows().map_cursor), "PASTE");
}

TEST_F(Commands, ResetDistanceBlanksTheOtherLines) {
    Boot();
    mapview::Distances().total = 345;
    mapview::Distances().base = {12, 34};
    // The message is followed by three single spaces, one for each other line, so no old distance
    // stays on show.
    EXPECT_EQ(StatusOf(cmd::kResetDistance), (Texts{"Distance Function Reset", " ", " ", " "}));
    EXPECT_EQ(mapview::Distances().total, 0);
    EXPECT_EQ(mapview::Distances().base.x, -1);
}

TEST_F(Commands, WipeClearReleasesTheSelectionAndTheFoundAddresses) {
    Boot();
    mapdata::Selection().exists = true;
    mapdata::Selection().entries = {mapdata::SelectionEntry{{40, 60}, 0, 1, 'M'}};
    mapview::Labels().entries = {mapview::Label{{5, 5}, "Main Street"}};
    // The scratch file holds the found addresses. It is written here so that its removal along
    // with the selection can be seen.
    h_.WriteFile("usc25.fil", testbytes::Road("Found", {{1, 1}}));
    EXPECT_EQ(StatusOf(cmd::kWipeClear), (Texts{"Query Memory Clear", " "}));
    EXPECT_FALSE(mapdata::Selection().exists);
    EXPECT_TRUE(mapdata::Selection().entries.empty());
    EXPECT_TRUE(mapview::Labels().entries.empty());
    EXPECT_FALSE(std::filesystem::exists(h_.Path("usc25.fil")));
}

TEST_F(Commands, WipeClearWithoutASelectionLeavesTheScratchFile) {
    Boot();
    h_.WriteFile("usc25.fil", testbytes::Road("Found", {{1, 1}}));
    EXPECT_EQ(StatusOf(cmd::kWipeClear), (Texts{"Query Memory Clear", " "}));
    // The status text is the same as with a selection, so only the file that is still there tells
    // the two cases apart.
    EXPECT_TRUE(std::filesystem::exists(h_.Path("usc25.fil")));
}

struct DialogStatus {
    int id;
    Texts texts;
};

TEST_F(Commands, DialogCommandsShowTheirStatus) {
    Boot();
    const DialogStatus cases[] = {
        {cmd::kQueryDatabase, {"Query DataBase", " "}},
        {cmd::kQueryMap, {"Query Map", " "}},
        {cmd::kFindAddress, {"Query DataBase", " "}},
        {cmd::kSelectOverlay, {"Select Overlay", " "}},
        {cmd::kSaveOverlay, {"Save Overlay", " "}},
        {cmd::kUpdateDatabase, {"Update DataBase", " "}},
    };
    EnableMenuItem(mapview::Windows().menu, cmd::kFindAddress,
                   MF_ENABLED);  // greyed without an index
    for (const DialogStatus& c : cases) {
        EXPECT_EQ(StatusOf(c.id), c.texts) << c.id;
    }
    // The map flag holds only while the Query Map dialog is open.
    EXPECT_FALSE(databases::State().map_flag);
}

TEST_F(Commands, UpdateMapOnALockedVectorMapOpensNothing) {
    Boot();
    // The lock changes the second status text from a blank to the reason and keeps the map flag
    // down. Unlocking and choosing again shows that the lock alone made the difference.
    mapdata::Session().locked = true;
    EXPECT_EQ(StatusOf(cmd::kUpdateMap), (Texts{"Update Map", "Map is Locked"}));
    EXPECT_FALSE(databases::State().map_flag);
    mapdata::Session().locked = false;
    EXPECT_EQ(StatusOf(cmd::kUpdateMap), (Texts{"Update Map", " "}));
    // The update dialog is modeless, so the flag is still set after the command has returned,
    // unlike that of Query Map.
    EXPECT_TRUE(databases::State().map_flag);
}

TEST_F(Commands, UpdateCommandsFocusTheOpenUpdateDialog) {
    Boot();
    // A stand-in for the open Map Update dialog.
    const HWND dialog = CreateWindow("LEGEND", "Map Update", WS_CHILD, 0, 0, 10, 10, main_);
    ASSERT_NE(dialog, 0u);
    // With this handle set the program takes the dialog for open, so both update commands must go
    // to it instead of making another.
    mapview::Windows().update_dialog = dialog;
    SetFocus(main_);
    EXPECT_EQ(StatusOf(cmd::kUpdateDatabase), (Texts{"Update DataBase", " "}));
    EXPECT_EQ(GetFocus(), dialog);
    // The focus is moved away again, or the second check would pass on what the first command did.
    SetFocus(main_);
    EXPECT_EQ(StatusOf(cmd::kUpdateMap), (Texts{"Update Map", " "}));
    EXPECT_EQ(GetFocus(), dialog);
    EXPECT_FALSE(databases::State().map_flag);  // no second dialog was opened
}

TEST_F(Commands, TheEndOfAMiniViewDragRepaintsTheMapAtOnce) {
    Boot();
    InvalidateRect(main_, Rect{10, 40, 200, 200});
    ASSERT_FALSE(GetUpdateRect(main_).IsEmpty());
    // SendMessage runs the window procedure at once and nothing is pumped afterwards, so the
    // painting can only have come from the command itself.
    SendMessage(main_, WM_COMMAND, cmd::kRepaintNow, 0);
    EXPECT_TRUE(GetUpdateRect(main_).IsEmpty());  // painted before the command returned
}

// With the ribbon hidden the commands still do their work, their status texts go nowhere, and
// the ribbon made again shows its database and zoom but none of the texts dropped meanwhile.
TEST_F(Commands, StatusTextsWithTheRibbonHiddenAreDropped) {
    Boot();
    ASSERT_TRUE(Choose(cmd::kCommandRibbon));
    ASSERT_EQ(ribbon(), 0u);
    mapdata::Selection().exists = true;
    mapdata::Selection().entries = {mapdata::SelectionEntry{{40, 60}, 0, 1, 'M'}};
    // Choose is used and not StatusOf, which would ask for the drawn texts of a ribbon that is not
    // there.
    EXPECT_TRUE(Choose(cmd::kWipeClear));
    EXPECT_FALSE(mapdata::Selection().exists);
    EXPECT_TRUE(Choose(cmd::kSaveSetup));
    // The saved setup records the hidden ribbon as CommDlg=0, which shows that the command did its
    // work without a place for its status.
    EXPECT_NE(h_.ReadFile("win.ini").find("CommDlg=0"), std::string::npos)
        << h_.ReadFile("win.ini");
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    EXPECT_FALSE(h_.ended());

    ASSERT_TRUE(Choose(cmd::kCommandRibbon));
    ASSERT_NE(ribbon(), 0u);
    Texts shown;
    for (const auto& t : pt::DrawnTexts(ribbon()))
        shown.push_back(t.text);
    // The whole list is compared, so a late "Query Memory Clear" from the time without a ribbon
    // would fail the test.
    EXPECT_EQ(shown, (Texts{"Sites", "Zoom Factor 1"}));
}

TEST_F(Commands, ExitDeletesTheFoundAddressesAndEndsTheProgram) {
    Boot();
    h_.WriteFile("usc25.fil", testbytes::Road("Found", {{1, 1}}));
    ASSERT_TRUE(Choose(cmd::kExit));
    EXPECT_TRUE(h_.ended());
    // No selection was set, yet the file goes: Exit removes it regardless, where Wipe Clear would
    // leave it.
    EXPECT_FALSE(std::filesystem::exists(h_.Path("usc25.fil")));
}

TEST_F(Commands, TheMenuOffersTheCommandsWithoutATableEntry) {
    Boot();
    const std::pair<int, std::string_view> items[] = {
        {cmd::kPrintMap, "Print &Map..."},          {cmd::kPrintSetup, "P&rint Setup..."},
        {cmd::kAlternateTools, "&Alternate Tools"}, {cmd::kSelectOverlay, "Select &Overlay..."},
        {cmd::kSaveOverlay, "Sa&ve Overlay..."},
    };
    for (const auto& [id, text] : items) {
        const auto item = pt::MenuItem(main_, id);
        // An assertion, because the item is dereferenced on the next line.
        ASSERT_TRUE(item) << id;
        EXPECT_EQ(item->text, text);
    }
    EXPECT_EQ(pt::MenuBarTitles(main_),
              (std::vector<std::string>{"&File", "&View", "&Options", "&DataBase", "&Commands",
                                        "&Help"}));
}

}  // namespace
