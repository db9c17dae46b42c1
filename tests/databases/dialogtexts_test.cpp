// The dialogs show their texts whole: labels, buttons and list entries fit at the dialog
// font's real metrics, with 19-byte names and five-digit coordinates.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapview/handles.h"
#include "mapview/roadwindow.h"
#include "mapview/view.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/scrollbar.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/record_bytes.h"
#include "tests/support/tempdir.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

const std::string kWide(19, 'W');

std::map<std::string, std::string> WideFiles() {
    auto files = SampleMapFiles();
    files["usc.ini"] =
        "[setup]\nname=Sample\nunit=miles\nscale=100\nwidth=32000\nheight=32000\n"
        "[DataBase]\ndb0=Roads\ndb1=" +
        kWide + "\n[dbtype]\ntype1=0\n";
    files["usc0.fil"] = testbytes::Road(kWide, {{31600, 31700}, {31743, 31743}, {31743, 31700}});
    files["usc1.fil"] = testbytes::Site(kWide, kWide, kWide, kWide, "usc", {{31743, 31743}});
    return files;
}

TEST(DialogTexts, TheDialogFontsLetterWidthGivesTheDialogUnits) {
    MapProgram program;
    const Size base = DialogBaseUnits();
    // The 52 letters of the dialog font (DejaVu Sans, 12 pixels) average 7.4 pixels, the font's
    // typical-text figure 6: at 6, "X Coord" was cut to "X Coorc".
    EXPECT_EQ(base, (Size{7, 14}));
}

TEST(DialogTexts, DatabaseUpdateWithAWideNameAndFiveDigitCoordinates) {
    MapProgram program(WideFiles());
    program.Command(cmd::kUpdateDatabase);
    const HWND dialog = mapview::Windows().update_dialog;
    ASSERT_NE(dialog, 0u);
    SendMessage(dialog, WM_COMMAND, note::kRecordPicked, note::MakePickParam({1, 0}));
    program.Pump();
    ASSERT_EQ(pt::ControlText(dialog, add_ids::kXCoord), "31743");
    EXPECT_EQ(pt::CutTexts(dialog), std::vector<std::string>{});
    pt::SaveDialogPicture(dialog, ::testing::TempDir() + "update-database.png");
}

TEST(DialogTexts, MapUpdateWithAWideRoadAndFiveDigitPoints) {
    MapProgram program(WideFiles());
    const HWND main = program.main_window();
    SendMessage(main, WM_HSCROLL, SB_THUMBPOSITION, MakeScrollParam(31400));
    SendMessage(main, WM_VSCROLL, SB_THUMBPOSITION, MakeScrollParam(31400));
    program.Pump();
    ASSERT_EQ(mapview::View().scroll_x, 31400);
    ASSERT_EQ(mapview::View().scroll_y, 31400);
    program.Command(cmd::kUpdateMap);
    const HWND dialog = mapview::Windows().update_dialog;
    ASSERT_NE(dialog, 0u);
    pt::Click(main, {343, 343});  // on the road's point (31743, 31743)
    program.Pump();
    const auto entries = pt::ListEntries(dialog, road_ids::kPointList);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[1], "(x=31743,y=31743)");
    EXPECT_EQ(pt::CutTexts(dialog), std::vector<std::string>{});
    pt::SaveDialogPicture(dialog, ::testing::TempDir() + "update-map.png");
}

TEST(DialogTexts, SelectOverlayListsLongNamesWhole) {
    MapProgram program;
    for (const char* name : {"my_ovl.usc", "WWWWWWWW.usc", "a.usc"})
        program.WriteFile(name, "");
    std::vector<std::string> cut = {"not run"};
    std::vector<std::string> listed;
    program.Command(cmd::kSelectOverlay, {[&](HWND d) {
                        listed = pt::ListEntries(d, overlay_ids::kFileList);
                        cut = pt::CutTexts(d);
                        pt::SaveDialogPicture(d, ::testing::TempDir() + "select-overlay.png");
                        pt::ClickControl(d, overlay_ids::kCancel);
                    }});
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_EQ(cut, std::vector<std::string>{});
}

// DataBase Selections: a 19-letter name of the usual letters shows whole in its column; one of
// wide letters ends in "..." within it, never cut against the next column, and shows whole as
// the button's tip. The program still reads the whole name.
TEST(DialogTexts, DatabaseSelectionsFitsNamesInTheirColumns) {
    auto files = SampleMapFiles();
    const std::string usual = "Neighbouring States";
    ASSERT_EQ(usual.size(), 19u);
    files["usc.ini"] =
        "[setup]\nname=Sample\nunit=miles\nscale=100\nwidth=300\nheight=200\n"
        "[DataBase]\ndb0=Roads\ndb1=" +
        kWide + "\ndb2=" + usual + "\ndb9=" + kWide + "\ndb17=" + kWide + "\n";
    MapProgram program(files);
    std::vector<std::string> cut = {"not run"};
    std::vector<std::string> shortened;
    std::vector<std::string> shown;
    std::vector<std::string> whole;
    program.Command(cmd::kSelectDatabase, {[&](HWND d) {
                        cut = pt::CutTexts(d);
                        shortened = pt::ShortenedTexts(d);
                        for (int n : {1, 2, 9, 17}) {
                            shown.push_back(pt::ControlText(d, n));
                            whole.push_back(GetWindowText(GetDlgItem(d, n)));
                        }
                        pt::SaveDialogPicture(d, ::testing::TempDir() + "select-database.png");
                        EndDialog(d, IDCANCEL);
                    }});
    EXPECT_EQ(cut, std::vector<std::string>{});
    EXPECT_EQ(whole, (std::vector<std::string>{kWide, usual, kWide, kWide}));
    ASSERT_EQ(shown.size(), 4u);
    // Only the wide names are shortened.
    EXPECT_EQ(shortened,
              (std::vector<std::string>{"1: " + shown[0], "9: " + shown[2], "17: " + shown[3]}));
    EXPECT_EQ(shown[1], usual);
    for (int i : {0, 2, 3}) {
        SCOPED_TRACE(i);
        // The start of the name, then the ellipsis.
        EXPECT_TRUE(shown[std::size_t(i)].ends_with("\u2026")) << shown[std::size_t(i)];
        EXPECT_TRUE(shown[std::size_t(i)].starts_with("WWWWWWWW")) << shown[std::size_t(i)];
        EXPECT_LT(shown[std::size_t(i)].size(), kWide.size() + 3);
    }
}

// Select Overlay in a deep folder: the folder's label shows the path's first folder and its
// end, where the folder's name is, with "..." between.
TEST(DialogTexts, SelectOverlayShowsTheEndOfALongFolder) {
    MapProgram program;
    const std::filesystem::path deep =
        program.dir() / "home-of-someone-with-a-long-name" / ".local" / "share" / "terravex";
    std::filesystem::create_directories(deep);
    // The map's files are there as the program knew them (the same files, linked), so the
    // command is not taken for one on a map changed under the program.
    for (const auto& entry : std::filesystem::directory_iterator(program.dir())) {
        if (entry.is_regular_file())
            std::filesystem::create_hard_link(entry.path(), deep / entry.path().filename());
    }
    const ScopedWorkingDir in_deep(deep);
    std::vector<std::string> cut = {"not run"};
    std::vector<std::string> shortened;
    std::string shown;
    std::string whole;
    program.Command(cmd::kSelectOverlay, {[&](HWND d) {
                        cut = pt::CutTexts(d);
                        shortened = pt::ShortenedTexts(d);
                        shown = pt::ControlText(d, overlay_ids::kDirectory);
                        whole = GetWindowText(GetDlgItem(d, overlay_ids::kDirectory));
                        pt::SaveDialogPicture(d, ::testing::TempDir() + "select-overlay-deep.png");
                        pt::ClickControl(d, overlay_ids::kCancel);
                    }});
    EXPECT_EQ(cut, std::vector<std::string>{});
    // The folder's label alone: the buttons show their texts whole.
    EXPECT_EQ(shortened,
              std::vector<std::string>{std::to_string(overlay_ids::kDirectory) + ": " + shown});
    EXPECT_EQ(std::filesystem::path(whole), std::filesystem::current_path());
    EXPECT_TRUE(shown.ends_with("/share/terravex")) << shown;
    const std::string first = whole.substr(0, whole.find('/', 1));
    EXPECT_TRUE(shown.starts_with(first + "/\u2026/")) << shown;
}

TEST(DialogTexts, EveryDialogOfTheSampleMapShowsItsTextsWhole) {
    MapProgram program;
    for (const int id :
         {cmd::kSelectDatabase, cmd::kChangeDbAttributes, cmd::kSetScale, cmd::kInitializeNewMap,
          cmd::kQueryDatabase, cmd::kSaveOverlay, cmd::kSelectOverlay}) {
        SCOPED_TRACE(id);
        bool opened = false;
        program.Command(
            id, {[&](HWND d) {
                opened = true;
                EXPECT_EQ(pt::CutTexts(d), std::vector<std::string>{}) << GetWindowText(d);
                EXPECT_EQ(pt::ShortenedTexts(d), std::vector<std::string>{}) << GetWindowText(d);
                EndDialog(d, IDCANCEL);
            }});
        EXPECT_TRUE(opened);
    }
}

}  // namespace
