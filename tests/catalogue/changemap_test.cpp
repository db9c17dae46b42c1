// The Change Map dialog: the catalogue's names in the list, and the switch to the chosen map.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mapdata/mappoints.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/roadwindow.h"
#include "platform/controls.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

using namespace guide_ids;

// Binary mode keeps the bytes as they are on disk, line ends included. A file that cannot be
// opened gives an empty string, not a test failure.
std::string SampleFile(std::string_view name) {
    std::ifstream in(std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The small map usc, the sample map West Oakland and the sample catalogue.
std::map<std::string, std::string> SampleCatalogueMaps() {
    auto files = SampleMapFiles();
    files["guide.ini"] = SampleFile("guide.ini");
    files["oak.ini"] = SampleFile("oak.ini");
    files["oak0.fil"] = SampleFile("oak0.fil");
    return files;
}

// Replaces only guide.ini; the files of the map oak stay, so a catalogue made up by a test can
// still lead to a map that loads.
std::map<std::string, std::string> WithCatalogue(std::string_view catalogue) {
    auto files = SampleCatalogueMaps();
    files["guide.ini"] = std::string(catalogue);
    return files;
}

// Reads the mark from the menu itself, so a test can catch a mark that no longer agrees with the
// window's handle.
bool Checked(int id) {
    return (GetMenuState(mapview::Windows().menu, id) & MF_CHECKED) != 0;
}

// Selects the list entry showing `name`.
DialogStep Choose(std::string name) {
    // The name is captured by value because the step runs later, once the dialog is open. The
    // search stops at the first match, so of two equal names this picks the upper one. A failed
    // ASSERT leaves only this step, not the test.
    return [name](HWND d) {
        const auto entries = pt::ListEntries(d, kMapList);
        const auto at = std::find(entries.begin(), entries.end(), name);
        ASSERT_NE(at, entries.end()) << name;
        pt::ClickListEntry(d, kMapList, static_cast<int>(at - entries.begin()));
    };
}

DialogStep Click(int id) {
    return [id](HWND d) { pt::ClickControl(d, id); };
}

// The framework builds a new fixture for each test, so every test here starts with its own program
// on the sample map.
class ChangeMap : public ::testing::Test {
protected:
    void ShowScaleAndLegend() {
        program_.Command(cmd::kShowScale);
        program_.Command(cmd::kShowLegend);
        // An ASSERT in a helper returns from the helper alone; the calling test records the
        // failure and goes on.
        ASSERT_NE(mapview::Windows().scale_window, 0u);
        ASSERT_NE(mapview::Windows().legend_window, 0u);
    }
    MapProgram program_{SampleCatalogueMaps()};
};

TEST_F(ChangeMap, ListsTheCatalogueNamesInAlphabeticalOrder) {
    std::vector<std::string> names;
    // The expected caption is empty, so a starting value that is not empty shows that the step
    // really ran.
    std::string caption = "unset";
    program_.Command(cmd::kChangeMap, {[&](HWND d) {
                         caption = GetWindowText(d);
                         names = pt::ListEntries(d, kMapList);
                         pt::ClickControl(d, kCancel);
                     }});
    EXPECT_EQ(caption, "");
    // The order ignores case: "United States" comes before "US Painted Map" because n precedes s.
    // A comparison by bytes would put the capital S first and swap the two.
    EXPECT_EQ(names, (std::vector<std::string>{"United States", "US Painted Map", "West Oakland"}));
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
}

TEST_F(ChangeMap, ChoosingWestOaklandSwitchesToIt) {
    ShowScaleAndLegend();
    // Kept to show below that the road window was replaced, not just filled again.
    const HWND old_road_window = mapview::Windows().road_window;
    // An arbitrary base point, set before the switch to check that changing the map leaves the
    // distance base alone.
    mapview::Distances().base = {7, 8};
    program_.Command(cmd::kChangeMap, {Choose("West Oakland"), Click(kOk)});
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_EQ(mapdata::Session().code, "oak");
    EXPECT_EQ(GetWindowText(program_.main_window()), "Terravex West Oakland");
    EXPECT_EQ(mapdata::Session().map_name, "West Oakland");
    EXPECT_EQ(mapdata::Session().extent, (Size{1282, 1119}));
    EXPECT_FALSE(IsWindow(old_road_window));
    EXPECT_NE(mapview::Windows().road_window, 0u);
    EXPECT_TRUE(mapdata::MapPoints().loaded);
    // Handle and check mark are tested apart, since the switch has to clear both.
    EXPECT_EQ(mapview::Windows().scale_window, 0u);
    EXPECT_EQ(mapview::Windows().legend_window, 0u);
    EXPECT_FALSE(Checked(cmd::kShowScale));
    EXPECT_FALSE(Checked(cmd::kShowLegend));
    EXPECT_EQ(mapview::Distances().base, (mapdata::WorldPoint{7, 8}));
    EXPECT_FALSE(program_.ended());
}

TEST_F(ChangeMap, ADoubleClickOnAnEntryActsAsOk) {
    program_.Command(cmd::kChangeMap, {[](HWND d) {
                         // The entries are read before the double-click, because that click closes
                         // the dialog and the list goes with it. Index 2 is a place in the sorted
                         // list, not in the catalogue.
                         const auto entries = pt::ListEntries(d, kMapList);
                         pt::DoubleClickListEntry(d, kMapList, 2);  // West Oakland
                         ASSERT_EQ(entries[2], "West Oakland");
                     }});
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_EQ(mapdata::Session().code, "oak");
}

TEST_F(ChangeMap, CancelChangesNothing) {
    ShowScaleAndLegend();
    const HWND road_window = mapview::Windows().road_window;
    const std::string caption = GetWindowText(program_.main_window());
    // An entry is chosen before Cancel, so the test also shows that selecting a name alone does
    // not switch the map.
    program_.Command(cmd::kChangeMap, {Choose("West Oakland"), Click(kCancel)});
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_EQ(mapdata::Session().code, "usc");
    EXPECT_EQ(GetWindowText(program_.main_window()), caption);
    // The same handle as before means that the map was not even loaded again, which an unchanged
    // code alone would not prove.
    EXPECT_EQ(mapview::Windows().road_window, road_window);
    EXPECT_TRUE(IsWindow(mapview::Windows().scale_window));
    EXPECT_TRUE(Checked(cmd::kShowScale));
    EXPECT_TRUE(Checked(cmd::kShowLegend));
}

TEST_F(ChangeMap, EscapeIsCancel) {
    program_.Command(cmd::kChangeMap,
                     {Choose("West Oakland"), [](HWND d) { pt::DialogKey(d, VK_ESCAPE, "\x1b"); }});
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_EQ(mapdata::Session().code, "usc");
}

TEST_F(ChangeMap, OkWithoutAChoiceLoadsTheCurrentMapAgain) {
    ShowScaleAndLegend();
    const HWND road_window = mapview::Windows().road_window;
    program_.Command(cmd::kChangeMap, {Click(kOk)});
    EXPECT_EQ(mapdata::Session().code, "usc");
    EXPECT_EQ(GetWindowText(program_.main_window()), "Terravex Sample");
    // The code is "usc" before and after, so the destroyed road window is what shows that a load
    // took place.
    EXPECT_FALSE(IsWindow(road_window));
    EXPECT_NE(mapview::Windows().road_window, 0u);
    EXPECT_EQ(mapview::Windows().scale_window, 0u);
    EXPECT_FALSE(Checked(cmd::kShowScale));
}

// Clicking the second Twin, whose code is usc, still opens the first one's map: the choice is
// looked up by name. The code "oakland" is cut to "oak" on the way.
TEST(ChangeMapCatalogue, TheFirstOfTwoEqualNamesWinsAndCodesAreCutToThreeCharacters) {
    MapProgram program(WithCatalogue("Twin:oakland,Twin:usc"));
    program.Command(
        cmd::kChangeMap,
        {[](HWND d) {
             ASSERT_EQ(pt::ListEntries(d, kMapList), (std::vector<std::string>{"Twin", "Twin"}));
             pt::ClickListEntry(d, kMapList, 1);
         },
         Click(kOk)});
    EXPECT_EQ(mapdata::Session().code, "oak");
}

// Entries whose code cannot name a map in the working directory are refused with a message;
// the dialog stays open and the map stays as it was.
TEST(ChangeMapCatalogue, EntriesWithoutAUsableCodeAreRefused) {
    // Each name stands for one way to fail: no colon and so no code, a step up to the parent
    // folder, a path separator, nothing after the colon, and a control character. In the literal
    // below, \x01 ends before the k because k is not a hexadecimal digit.
    const std::vector<std::string> names = {"No Code", "Up", "Slash", "Empty", "Control"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A new program for each name keeps the cases apart; the check for exactly one message box
        // relies on the record of boxes starting empty each time.
        MapProgram program(
            WithCatalogue("No Code,Up:../oak,Slash:a/b,Empty:,Control:o\x01k,West Oakland:oak"));
        bool open_after = false;
        program.Command(cmd::kChangeMap, {Choose(name), Click(kOk), [&](HWND d) {
                                              // Runs after OK was pressed. The flag stays false if
                                              // the dialog has closed, and Cancel then ends the
                                              // dialog that OK left open.
                                              open_after = d != 0 && IsWindow(d);
                                              pt::ClickControl(d, kCancel);
                                          }});
        EXPECT_TRUE(open_after);
        ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
        EXPECT_EQ(pt::MessageBoxesShown()[0].caption, "Change Map");
        EXPECT_EQ(pt::MessageBoxesShown()[0].text, "No Valid Map Code for " + name);
        EXPECT_EQ(mapdata::Session().code, "usc");
        EXPECT_FALSE(program.ended());
    }
}

TEST(ChangeMapCatalogue, AnEmptyCatalogueListsOneEmptyEntry) {
    MapProgram program(WithCatalogue(""));
    std::vector<std::string> names;
    program.Command(cmd::kChangeMap, {[&](HWND d) {
                        names = pt::ListEntries(d, kMapList);
                        pt::ClickControl(d, kCancel);
                    }});
    // An empty catalogue is read as one entry without a name, so the list holds one empty string
    // and is not itself empty.
    EXPECT_EQ(names, std::vector<std::string>{""});
}

// The one empty entry of an empty catalogue (and an empty entry between two others) names no
// map: choosing it loads the current map anew, without a message, as OK without a choice does.
TEST(ChangeMapCatalogue, AnEmptyEntryLoadsTheCurrentMapAgain) {
    for (const std::string_view catalogue : {"", "West Oakland:oak,,Other:usc"}) {
        SCOPED_TRACE(catalogue);
        MapProgram program(WithCatalogue(catalogue));
        program.Command(cmd::kShowScale);
        const HWND road_window = mapview::Windows().road_window;
        program.Command(cmd::kChangeMap,
                        {Choose(""), [](HWND d) {
                             // The place of the empty entry is searched for, because the two
                             // catalogues give lists of different lengths.
                             const auto entries = pt::ListEntries(d, kMapList);
                             const auto at = std::find(entries.begin(), entries.end(), "");
                             pt::DoubleClickListEntry(d, kMapList, int(at - entries.begin()));
                         }});
        EXPECT_EQ(pt::ActiveDialog(), HWND{0});
        // The text after << is evaluated only when the check fails, so element 0 is not touched
        // while the list of boxes is empty.
        EXPECT_TRUE(pt::MessageBoxesShown().empty()) << pt::MessageBoxesShown()[0].text;
        EXPECT_EQ(mapdata::Session().code, "usc");
        // The code stays "usc" either way; only the vanished road window tells a fresh load from
        // no action.
        EXPECT_FALSE(IsWindow(road_window));  // loaded anew
        EXPECT_NE(mapview::Windows().road_window, 0u);
        EXPECT_EQ(mapview::Windows().scale_window, 0u);
        EXPECT_FALSE(program.ended());
    }
}

TEST(ChangeMapCatalogue, OnlyTheFirstEightyEntriesAreListed) {
    std::string catalogue;
    // Counting from 1000 gives every number four digits, so alphabetical order equals catalogue
    // order. With 0 to 99, "Map 10" would sort before "Map 2" and the last name would not show
    // where the list was cut.
    for (int n = 0; n < 100; ++n)
        catalogue += (n ? "," : "") + std::string("Map ") + std::to_string(1000 + n) + ":oak";
    MapProgram program(WithCatalogue(catalogue));
    std::vector<std::string> names;
    program.Command(cmd::kChangeMap, {[&](HWND d) {
                        names = pt::ListEntries(d, kMapList);
                        pt::ClickControl(d, kCancel);
                    }});
    // An ASSERT, because front() and back() below need a list that is not empty. Eighty entries
    // from 1000 on end at 1079.
    ASSERT_EQ(names.size(), 80u);
    EXPECT_EQ(names.front(), "Map 1000");
    EXPECT_EQ(names.back(), "Map 1079");
}

TEST(ChangeMapCatalogue, AMissingCatalogueIsAFatalError) {
    auto files = SampleCatalogueMaps();
    // StartingMapCode reads the catalogue only when the configured map's setup file is absent, so
    // the missing file first matters when Change Map is chosen.
    files.erase("guide.ini");
    MapProgram program(files);
    bool dialog_seen = false;
    // The result counts the steps that were not played. One step is given and one must be left
    // over, which shows that the error came before a dialog opened.
    const std::size_t unplayed = RunWithDialogSteps(
        [&] { SendMessage(program.main_window(), WM_COMMAND, cmd::kChangeMap, 0); },
        {[&](HWND d) { dialog_seen = d != 0; }});
    program.Pump();
    EXPECT_EQ(unplayed, 1u) << "a modal loop ran";
    EXPECT_FALSE(dialog_seen);
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(pt::MessageBoxesShown()[0].caption, "Terravex Fatal Error");
    EXPECT_EQ(pt::MessageBoxesShown()[0].text, "Unable to Open guide.ini");
    EXPECT_TRUE(program.ended());
    // The fatal error ends the program without touching the map code.
    EXPECT_EQ(mapdata::Session().code, "usc");
}

}  // namespace
