/*
 * Plays scripted steps through two dialogs, one that chooses the current database and one that
 * edits its name, type, symbol and colour, and checks what they leave in the session table, the
 * setup file, the record file, the legend and the ribbon. A test starts a MapProgram from a set of
 * files, then Command opens the dialog and plays the steps before it returns. The session, the
 * selection and the window handles are shared state, so a test that needs other values sets them
 * after the program has started. Answers to message boxes are queued before the command that
 * brings the box up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "shell/commands.h"
#include "shell/mapsession.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/golden.h"
#include "tests/support/record_bytes.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

using namespace dbname_ids;

const std::string kSetup = "[setup]\nname=Sample\nunit=miles\nscale=100\nwidth=300\nheight=200\n";

// A map whose database 1 is "Parks" (multi-point, symbol 3, colour 10/20/30) with records.
std::map<std::string, std::string> MapWithParks() {
    auto files = SampleMapFiles();
    files["usc.ini"] = kSetup +
                       "[DataBase]\ndb1=Parks\ndb2=Schools\n[dbtype]\ntype1=1\n[dbSymbol]\n"
                       "symbol1=3\n[dbColor]\nred1=10\ngreen1=20\nblue1=30\n";
    // The length is passed because the record holds zero bytes that would end the string early.
    // Tests recognise the untouched file by this size of 14, and the emptied one by having no
    // bytes.
    files["usc1.fil"] = std::string("Park||M\x05\x00\x05\x00||", 14);
    return files;
}

// In the selection dialog the button ids are the database numbers 1 to 24 and id 0 is Accept, so
// Click(17) chooses database 17 there.
DialogStep Click(int id) {
    return [id](HWND d) { pt::ClickControl(d, id); };
}

TEST(SelectDatabase, LabelsTheButtonsAndChecksTheCurrentDatabase) {
    MapProgram program(MapWithParks());
    // Set before the dialog opens, because the dialog takes its checked button from the session.
    // Index 1 in the vectors below is button 2, since the loop counts from 1.
    mapdata::Session().current_database = 2;
    std::vector<std::string> labels;
    std::vector<bool> checked;
    program.Command(cmd::kSelectDatabase, {[&](HWND d) {
                        EXPECT_EQ(GetWindowText(d), "DataBase Selections");
                        for (int n = 1; n <= 24; ++n) {
                            labels.push_back(pt::ControlText(d, n));
                            checked.push_back(pt::ControlChecked(d, n));
                        }
                        pt::ClickControl(d, 0);
                    }});
    ASSERT_EQ(labels.size(), 24u);
    EXPECT_EQ(labels[0], "Parks");
    EXPECT_EQ(labels[1], "Schools");
    EXPECT_EQ(labels[23], "<not defined>");
    EXPECT_EQ(std::count(checked.begin(), checked.end(), true), 1);
    EXPECT_TRUE(checked[1]);
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
}

TEST(SelectDatabase, SeveralClicksLeaveTheLastCurrentBeforeAccept) {
    MapProgram program(MapWithParks());
    int before_accept = 0;
    program.Command(cmd::kSelectDatabase, {Click(3), Click(17), Click(9), [&](HWND d) {
                                               // Read while the dialog is still open: a click
                                               // changes the session at once. What waits for Accept
                                               // is the message to the ribbon, which a later test
                                               // checks.
                                               before_accept = mapdata::Session().current_database;
                                               EXPECT_TRUE(pt::ControlChecked(d, 9));
                                               EXPECT_FALSE(pt::ControlChecked(d, 17));
                                               pt::ClickControl(d, 0);
                                           }});
    EXPECT_EQ(before_accept, 9);
    EXPECT_EQ(mapdata::Session().current_database, 9);
}

TEST(SelectDatabase, EnterAcceptsAndEscapeClosesWithoutChoosing) {
    MapProgram program(MapWithParks());
    program.Command(cmd::kSelectDatabase,
                    {Click(4), [](HWND d) { pt::DialogKey(d, VK_RETURN, "\r"); }});
    EXPECT_EQ(mapdata::Session().current_database, 4);
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    program.Command(cmd::kSelectDatabase, {[](HWND d) { pt::DialogKey(d, VK_ESCAPE, "\x1b"); }});
    EXPECT_EQ(mapdata::Session().current_database, 4);
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
}

TEST(SelectDatabase, ArrowsMoveThroughTheButtonsAndChoose) {
    MapProgram program(MapWithParks());
    program.Command(cmd::kSelectDatabase, {[](HWND d) {
                                               // The focus is put on button 1 so that the two Down
                                               // keys lead to a known place: 2, then 3. Moving
                                               // through the group also chooses, as no button is
                                               // clicked apart from 0.
                                               SetFocus(GetDlgItem(d, 1));
                                               pt::DialogKey(d, VK_DOWN);
                                           },
                                           [](HWND d) { pt::DialogKey(d, VK_DOWN); }, Click(0)});
    EXPECT_EQ(mapdata::Session().current_database, 3);
}

TEST(ChangeAttributes, OpensWithTheCurrentDatabasesValues) {
    MapProgram program(MapWithParks());
    program.Command(cmd::kChangeDbAttributes, {[](HWND d) {
                        EXPECT_EQ(GetWindowText(d), "Change DB Attributes");
                        EXPECT_EQ(pt::ControlText(d, kNameBox), "Parks");
                        EXPECT_FALSE(pt::ControlChecked(d, kSinglePoint));
                        EXPECT_TRUE(pt::ControlChecked(d, kMultiPoint));
                        EXPECT_EQ(pt::ScrollBarControlPos(d, kRedBar), 10);
                        EXPECT_EQ(pt::ScrollBarControlPos(d, kGreenBar), 20);
                        EXPECT_EQ(pt::ScrollBarControlPos(d, kBlueBar), 30);
                        EXPECT_EQ(GetFocus(), GetDlgItem(d, kNameBox));
                        pt::ClickControl(d, IDCANCEL);
                    }});
}

TEST(ChangeAttributes, OkWithoutTouchingTheTypeAsksNothingAndWritesInOrder) {
    MapProgram program(MapWithParks());
    // Takes the database sections off the disk after the program has loaded them, so whatever
    // database text the file holds afterwards was written by OK.
    program.WriteFile("usc.ini", kSetup);  // the table stays as loaded
    program.Command(cmd::kChangeDbAttributes, {Click(IDOK)});
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    EXPECT_EQ(program.ReadFile("usc1.fil")->size(), 14u);
    // Each section follows a blank line and holds just the keys of database 1; Schools, though in
    // the table, is not written. The order name, type, symbol, colour is part of the expectation.
    EXPECT_EQ(*program.ReadFile("usc.ini"),
              kSetup +
                  "\n[DataBase]\ndb1=Parks\n\n[dbtype]\ntype1=1\n\n[dbSymbol]\nsymbol1=3\n"
                  "\n[dbColor]\nred1=10\ngreen1=20\nblue1=30\n");
}

TEST(ChangeAttributes, ConfirmedTypeChangeEmptiesTheRecordFile) {
    MapProgram program(MapWithParks());
    pt::AnswerMessageBoxes({IDOK});
    program.Command(cmd::kChangeDbAttributes, {Click(kSinglePoint), Click(IDOK)});
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    const pt::MessageBoxRecord& box = pt::MessageBoxesShown().front();
    EXPECT_EQ(box.caption, "DataBase Type Change");
    EXPECT_EQ(box.text, "Changing the Type will Erase Existing Data");
    EXPECT_EQ(box.flags, MB_ICONEXCLAMATION | MB_OKCANCEL);
    // The file must still exist, with no bytes in it: the change empties it and does not delete
    // it. Asserting this first also keeps the next line from reading through an absent value.
    ASSERT_TRUE(program.ReadFile("usc1.fil"));
    EXPECT_TRUE(program.ReadFile("usc1.fil")->empty());
    EXPECT_EQ(mapdata::Session().databases[1].type, 0);
    EXPECT_NE(program.ReadFile("usc.ini")->find("[dbtype]\ntype1=0\n"), std::string::npos);
}

TEST(ChangeAttributes, DeclinedTypeChangeKeepsTypeAndRecordsButStoresTheRest) {
    MapProgram program(MapWithParks());
    // Cancel in the box turns down the type change alone. The symbol, moved from 3 to 4 in the
    // same visit, is still stored, and type1=1 stays in the file.
    pt::AnswerMessageBoxes({IDCANCEL});
    program.Command(cmd::kChangeDbAttributes,
                    {Click(kSinglePoint), Click(kNextSymbol), Click(IDOK)});
    EXPECT_EQ(pt::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.ReadFile("usc1.fil")->size(), 14u);
    EXPECT_EQ(mapdata::Session().databases[1].type, 1);
    EXPECT_EQ(mapdata::Session().databases[1].symbol, 4);
    EXPECT_NE(program.ReadFile("usc.ini")->find("type1=1\n"), std::string::npos);
}

TEST(ChangeAttributes, RadioClicksAloneChangeNothingUntilOk) {
    MapProgram program(MapWithParks());
    // What counts is the type chosen when OK is pressed, not the clicks on the way: the choice
    // goes from multi-point to single-point and back, so nothing has changed and no question
    // comes.
    program.Command(cmd::kChangeDbAttributes,
                    {Click(kSinglePoint), Click(kMultiPoint), Click(IDOK)});
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    EXPECT_EQ(program.ReadFile("usc1.fil")->size(), 14u);
}

TEST(ChangeAttributes, NextSymbolEightTimesComesBackAndDrawsTheSample) {
    MapProgram program(MapWithParks());
    std::vector<int> seen;
    std::deque<DialogStep> steps;
    // From symbol 3 the eight presses give 4, 5, 6, 7, 8, 1, 2 and 3.
    for (int i = 0; i < 8; ++i)
        steps.push_back(Click(kNextSymbol));
    steps.push_back([](HWND d) {
        // The sample shows symbol 3 in the working colour.
        const Surface& sample = pt::WindowSurface(GetDlgItem(d, kSample));
        int inked = 0;
        for (int y = 0; y < sample.height(); ++y)
            for (int x = 0; x < sample.width(); ++x)
                inked += sample.Color(x, y) == Rgb{10, 20, 30} ? 1 : 0;
        EXPECT_GT(inked, 0);
        pt::ClickControl(d, IDOK);
    });
    program.Command(cmd::kChangeDbAttributes, std::move(steps));
    EXPECT_EQ(mapdata::Session().databases[1].symbol, 3);
}

TEST(ChangeAttributes, NextSymbolAfterEightComesOne) {
    auto files = MapWithParks();
    files["usc.ini"] += "[dbSymbol]\nsymbol1=8\n";
    files["usc.ini"].replace(files["usc.ini"].find("symbol1=3"), 9, "symbol1=8");
    MapProgram program(files);
    program.Command(cmd::kChangeDbAttributes, {Click(kNextSymbol), Click(IDOK)});
    // The symbols run from 1 to 8, so the step after 8 is 1, neither 9 nor 0.
    EXPECT_EQ(mapdata::Session().databases[1].symbol, 1);
}

struct ScrollCase {
    int start;
    WPARAM code;
    int expected;
};

TEST(ChangeAttributes, ScrollBarStepsStayWithinTheRange) {
    // An arrow moves the bar by 5 and stops at the ends: 253 would become 258 and is held at 255,
    // 3 would become -2 and is held at 0, and 100 becomes 95. The page codes leave 100 where it
    // is.
    const ScrollCase cases[] = {
        {253, SB_LINERIGHT, 255}, {255, SB_LINERIGHT, 255}, {3, SB_LINELEFT, 0},
        {100, SB_LINELEFT, 95},   {100, SB_PAGERIGHT, 100}, {100, SB_PAGELEFT, 100},
    };
    for (const ScrollCase& c : cases) {
        MapProgram program(MapWithParks());
        // No case expects -1, so a reading that never took place fails the test.
        int shown = -1;
        program.Command(cmd::kChangeDbAttributes,
                        {[&c](HWND d) { pt::DragScrollBarControl(d, kGreenBar, {c.start}); },
                         [&c](HWND d) { pt::ClickScrollBarControl(d, kGreenBar, c.code); },
                         [&shown](HWND d) {
                             shown = pt::ScrollBarControlPos(d, kGreenBar);
                             pt::ClickControl(d, IDOK);
                         }});
        EXPECT_EQ(shown, c.expected) << c.start;
        EXPECT_EQ(mapdata::Session().databases[1].color.g, c.expected) << c.start;
        // The newline ends the number: without it "green1=95" would also match a longer number
        // that begins with 95.
        EXPECT_NE(program.ReadFile("usc.ini")->find("green1=" + std::to_string(c.expected) + "\n"),
                  std::string::npos)
            << c.start;
    }
}

TEST(ChangeAttributes, AllZeroColourIsWrittenAsZeroAndReadBackAsRed) {
    MapProgram program(MapWithParks());
    const auto zero = [](int id) {
        return [id](HWND d) { pt::DragScrollBarControl(d, id, {40, 0}); };
    };
    program.Command(cmd::kChangeDbAttributes,
                    {zero(kRedBar), zero(kGreenBar), zero(kBlueBar), Click(IDOK)});
    const std::string ini = *program.ReadFile("usc.ini");
    EXPECT_NE(ini.find("red1=0\ngreen1=0\nblue1=0\n"), std::string::npos);
    EXPECT_EQ(mapdata::Session().databases[1].color, (Rgb{0, 0, 0}));
    // Loads the session again from the file just written. The stored zeros come back as 255, 0, 0,
    // so an all-zero colour lasts only until the next load.
    shell::LoadMapSession(program.main_window(), true);
    EXPECT_EQ(mapdata::Session().databases[1].color, (Rgb{255, 0, 0}));
}

TEST(ChangeAttributes, EmptyNameDefinesTheDatabase) {
    MapProgram program;  // no database is defined
    // 25 is the height of a legend with no database, and a defined one adds 15, hence the 40 at
    // the end. An empty name counts as defined, unlike a database that has no name stored for it.
    EXPECT_EQ(shell::commands::LegendWindowHeight(), 25);
    program.Command(cmd::kChangeDbAttributes, {[](HWND d) {
                                                   // The name box has the focus with its text
                                                   // selected.
                                                   EXPECT_EQ(pt::ControlText(d, kNameBox),
                                                             "<not defined>");
                                                   pt::DialogKey(d, VK_BACK, "\b");
                                               },
                                               [](HWND d) {
                                                   EXPECT_EQ(pt::ControlText(d, kNameBox), "");
                                                   pt::ClickControl(d, IDOK);
                                               }});
    EXPECT_NE(program.ReadFile("usc.ini")->find("[DataBase]\ndb1=\n"), std::string::npos);
    EXPECT_EQ(mapdata::DatabaseName(1), "");
    EXPECT_EQ(shell::commands::LegendWindowHeight(), 40);
}

TEST(ChangeAttributes, TypedNameIsCutToNineteenBytes) {
    MapProgram program;
    program.Command(
        cmd::kChangeDbAttributes,
        {[](HWND d) { SetDlgItemText(d, kNameBox, ""); },
         [](HWND d) { pt::TypeText(d, kNameBox, "A very long database name"); }, Click(IDOK)});
    // "A very long " is 12 bytes, and 7 more from "database" make 19. The box was cleared first,
    // so the placeholder text takes up no room.
    EXPECT_EQ(mapdata::DatabaseName(1), "A very long databas");
}

TEST(ChangeAttributes, CancelLeavesTableAndFileAlone) {
    MapProgram program(MapWithParks());
    const std::string before = *program.ReadFile("usc.ini");
    program.Command(
        cmd::kChangeDbAttributes,
        {Click(kNextSymbol), [](HWND d) { pt::ClickScrollBarControl(d, kRedBar, SB_LINERIGHT); },
         Click(IDCANCEL)});
    EXPECT_EQ(*program.ReadFile("usc.ini"), before);
    EXPECT_EQ(mapdata::Session().databases[1].symbol, 3);
    EXPECT_EQ(mapdata::Session().databases[1].color, (Rgb{10, 20, 30}));
}

TEST(ChangeAttributes, EnterStoresAndEscapeCancels) {
    MapProgram program(MapWithParks());
    program.Command(cmd::kChangeDbAttributes,
                    {Click(kNextSymbol), [](HWND d) { pt::DialogKey(d, VK_ESCAPE, "\x1b"); }});
    EXPECT_EQ(mapdata::Session().databases[1].symbol, 3);
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    // Enter presses the push button with the focus, else OK.
    program.Command(cmd::kChangeDbAttributes,
                    {Click(kNextSymbol), [](HWND d) { pt::ClickControl(d, kNameBox); },
                     [](HWND d) { pt::DialogKey(d, VK_RETURN, "\r"); }});
    // The click on the name box takes the focus off the symbol button; had it stayed there, Enter
    // would have pressed that button again rather than OK.
    EXPECT_EQ(mapdata::Session().databases[1].symbol, 4);
}

TEST(ChangeAttributes, TabVisitsTheControlsInOrder) {
    MapProgram program(MapWithParks());
    std::vector<int> order;
    std::deque<DialogStep> steps;
    for (int i = 0; i < 9; ++i) {
        steps.push_back([&order](HWND d) {
            order.push_back(GetWindowId(GetFocus()));
            pt::DialogKey(d, VK_TAB);
        });
    }
    steps.push_back(Click(IDCANCEL));
    program.Command(cmd::kChangeDbAttributes, std::move(steps));
    // The radio pair is one stop, at its checked button: kMultiPoint is in the list and
    // kSinglePoint is not.
    EXPECT_EQ(order, (std::vector<int>{kNameBox, kMultiPoint, kNextSymbol, kRedBar, kGreenBar,
                                       kBlueBar, IDOK, IDCANCEL, 5}));
}

TEST(ChangeAttributes, HiddenLegendStaysHiddenAndAShownOneIsRebuilt) {
    MapProgram program(MapWithParks());
    program.Command(cmd::kChangeDbAttributes, {Click(IDOK)});
    EXPECT_EQ(mapview::Windows().legend_window, HWND{0});

    program.Command(cmd::kShowLegend);
    const HWND old_legend = mapview::Windows().legend_window;
    ASSERT_NE(old_legend, HWND{0});
    EXPECT_EQ(GetWindowRect(old_legend).Height(), 25 + 2 * 15);
    // Database 3 has no name yet, so naming it Wells adds a row to the legend: the height goes
    // from 25 + 2 * 15 = 55 to 70.
    mapdata::Session().current_database = 3;
    program.Command(cmd::kChangeDbAttributes,
                    {[](HWND d) { SetDlgItemText(d, kNameBox, "Wells"); }, Click(IDOK)});
    EXPECT_FALSE(IsWindow(old_legend));
    ASSERT_NE(mapview::Windows().legend_window, HWND{0});
    EXPECT_EQ(GetWindowRect(mapview::Windows().legend_window).Height(), 25 + 3 * 15);
    const auto item = pt::MenuItem(program.main_window(), cmd::kShowLegend);
    ASSERT_TRUE(item.has_value());
    EXPECT_TRUE(item->checked);
}

}  // namespace

namespace {
TEST(ChangeAttributes, SpacePressesTheFocusedButton) {
    MapProgram program(MapWithParks());
    bool open = false;
    // Two Tabs lead from the name box over the radio pair to the symbol button. Space presses it
    // as a click would, and the dialog stays open.
    program.Command(cmd::kChangeDbAttributes, {[](HWND d) { pt::DialogKey(d, VK_TAB); },
                                               [](HWND d) { pt::DialogKey(d, VK_TAB); },
                                               [](HWND d) {
                                                   EXPECT_EQ(GetWindowId(GetFocus()), kNextSymbol);
                                                   pt::DialogKey(d, VK_SPACE, " ");
                                               },
                                               [&open](HWND d) {
                                                   open = IsWindow(d);
                                                   pt::ClickControl(d, IDOK);
                                               }});
    EXPECT_TRUE(open);
    EXPECT_EQ(mapdata::Session().databases[1].symbol, 4);
}
}  // namespace

namespace {

// A window procedure is a plain function and cannot carry a reference to a test's locals, so the
// commands are gathered in a variable at file level.
std::vector<int> g_ribbon_commands;

LRESULT RecordingRibbonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        g_ribbon_commands.push_back(static_cast<int>(wParam));
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Stands in for the command ribbon and records the commands it is sent.
class RibbonRecorder {
public:
    // Keeps the present ribbon handle before replacing it, then puts a child window of its own
    // into the shared handles, so that commands meant for the ribbon reach the recording
    // procedure. The main window must exist by then, as it is the parent.
    explicit RibbonRecorder(HWND main_window) : old_(mapview::Windows().ribbon) {
        // The registration outlives the recorder, so a second recorder in the same process must
        // not register the name again.
        if (!IsClassRegistered("RIBBONRECORDER")) {
            WindowClass wc;
            wc.name = "RIBBONRECORDER";
            wc.procedure = RecordingRibbonProc;
            RegisterClass(wc);
        }
        mapview::Windows().ribbon =
            CreateWindow("RIBBONRECORDER", "", WS_CHILD, 0, 0, 10, 10, main_window);
        // Cleared last, so that commands left by an earlier test, or sent while the window was
        // being made, do not count.
        g_ribbon_commands.clear();
    }
    // Gives the shared handle back. The tests declare the recorder after their program, so this
    // runs first, while the program still exists.
    ~RibbonRecorder() { mapview::Windows().ribbon = old_; }
    RibbonRecorder(const RibbonRecorder&) = delete;
    RibbonRecorder& operator=(const RibbonRecorder&) = delete;

private:
    HWND old_;
};

TEST(SelectDatabase, TheRibbonHearsOfTheChoiceOnlyAfterAccept) {
    MapProgram program(MapWithParks());
    RibbonRecorder ribbon(program.main_window());
    std::vector<int> before_accept;
    program.Command(cmd::kSelectDatabase, {Click(5), Click(6), [&](HWND d) {
                                               // Copied while the dialog is open: the clicks on 5
                                               // and 6 have changed the session but sent the ribbon
                                               // nothing. After Accept there is one command for the
                                               // two clicks.
                                               before_accept = g_ribbon_commands;
                                               pt::ClickControl(d, 0);
                                           }});
    EXPECT_TRUE(before_accept.empty());
    EXPECT_EQ(g_ribbon_commands, std::vector<int>{note::kRedrawDatabase});
}

TEST(ChangeAttributes, OkTellsTheRibbonAndCancelDoesNot) {
    MapProgram program(MapWithParks());
    RibbonRecorder ribbon(program.main_window());
    program.Command(cmd::kChangeDbAttributes, {Click(kNextSymbol), Click(IDCANCEL)});
    EXPECT_TRUE(g_ribbon_commands.empty());
    // OK sends the command even if nothing was edited. The list is still empty after the cancelled
    // run, so the one entry comes from this run.
    program.Command(cmd::kChangeDbAttributes, {Click(IDOK)});
    EXPECT_EQ(g_ribbon_commands, std::vector<int>{note::kRedrawDatabase});
}

}  // namespace

namespace {

// The erased database's items leave the selection, so that the repaint after the dialog reads
// no record of the emptied file (that ended the program with "ReadRecord usc1.fil").
TEST(ChangeAttributes, TypeChangeDropsTheErasedDatabasesItemsFromTheSelection) {
    MapProgram program(MapWithParks());
    mapdata::Selection().exists = true;
    // Two entries belong to database 1, with different kind letters, and the third to database 0.
    // The type change must drop the first two and leave the third.
    mapdata::Selection().entries = {mapdata::SelectionEntry{{5, 5}, 0, 1, 'M'},
                                    mapdata::SelectionEntry{{7, 9}, 0, 1, 'L'},
                                    mapdata::SelectionEntry{{20, 30}, 0, 0, 'M'}};
    pt::AnswerMessageBoxes({IDOK});
    // The checks run inside the callable, as soon as SendMessage returns; the queue is pumped
    // until idle only afterwards, so a repaint then meets a selection already cut down. The result
    // counts the steps that were not played, and 0 shows that both clicks took place.
    const std::size_t unplayed = RunWithDialogSteps(
        [&program] {
            SendMessage(program.main_window(), WM_COMMAND, cmd::kChangeDbAttributes, 0);
            EXPECT_TRUE(program.ReadFile("usc1.fil")->empty());
            EXPECT_TRUE(mapdata::Selection().exists);
            ASSERT_EQ(mapdata::Selection().entries.size(), 1u);
            EXPECT_EQ(mapdata::Selection().entries[0].database, 0);
        },
        {Click(kSinglePoint), Click(IDOK)});
    EXPECT_EQ(unplayed, 0u);
    pt::PumpUntilIdle();
    EXPECT_TRUE(pt::MessageBoxesShown().size() <= 1) << "no fatal error after the change";
    for (const auto& box : pt::MessageBoxesShown())
        EXPECT_NE(box.caption, "Terravex Fatal Error");
}

}  // namespace

namespace {

// An update dialog holds record offsets into its database's file and writes records of its
// type: while one edits the current database, OK keeps the type (and the file) and says why,
// and the rest is stored as usual. The dialog's Enter then writes where it expects (it ended
// the program with "Cant Write File" and left the file empty). Other databases and a closed
// dialog change type as before.
TEST(ChangeAttributes, NoTypeChangeWhileAnUpdateDialogEditsTheDatabase) {
    struct Case {
        std::string_view what;
        std::string records;  // usc1.fil
        int type;             // of database 1
        int store;            // the dialog's button that stores the loaded item
    };
    const std::string site = testbytes::Site("Spring", "a", "b", "c", " ", {{5, 5}});
    const std::string line = testbytes::Road("Park", {{5, 5}, {9, 9}});
    const Case cases[] = {
        {"database update dialog", site, 0, add_ids::kEnter},
        {"map update dialog", line, 1, road_ids::kUpdate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto files = SampleMapFiles();
        files["usc.ini"] = kSetup + "[DataBase]\ndb1=Parks\ndb2=Schools\n[dbtype]\ntype1=" +
                           std::to_string(c.type) + "\n";
        files["usc1.fil"] = c.records;
        MapProgram program(files);
        program.Command(cmd::kUpdateDatabase);
        const HWND dialog = mapview::Windows().update_dialog;
        ASSERT_NE(dialog, 0u);
        // Loads the record at the start of the file into the update dialog, so the dialog now
        // depends on usc1.fil keeping its contents.
        SendMessage(dialog, WM_COMMAND, note::kRecordPicked, note::MakePickParam({1, 0}));
        program.Pump();
        // The radio button opposite to the stored type is pressed, or there would be no type
        // change to turn down.
        program.Command(cmd::kChangeDbAttributes, {Click(c.type == 0 ? kMultiPoint : kSinglePoint),
                                                   Click(kNextSymbol), Click(IDOK)});
        ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
        EXPECT_EQ(pt::MessageBoxesShown()[0].caption, "DataBase Type Change");
        EXPECT_EQ(pt::MessageBoxesShown()[0].text,
                  "Quit the Update dialog before changing the Type of its DataBase");
        EXPECT_EQ(pt::MessageBoxesShown()[0].flags, MB_ICONEXCLAMATION | MB_OK);
        EXPECT_EQ(mapdata::Session().databases[1].type, c.type);
        EXPECT_EQ(mapdata::Session().databases[1].symbol, 2);  // the rest was stored
        EXPECT_EQ(*program.ReadFile("usc1.fil"), c.records);
        EXPECT_NE(program.ReadFile("usc.ini")->find("type1=" + std::to_string(c.type) + "\n"),
                  std::string::npos);

        // Stores the loaded item without editing it. A file of n bytes grows to 2n: the old record
        // keeps its place with "!" as its first byte, and the item follows from byte n as an exact
        // copy.
        pt::ClickControl(dialog, c.store);
        program.Pump();
        EXPECT_FALSE(program.ended());
        const std::string after = *program.ReadFile("usc1.fil");
        ASSERT_EQ(after.size(), 2 * c.records.size());  // marked deleted, then appended anew
        EXPECT_EQ(after[0], '!');
        EXPECT_EQ(after.substr(c.records.size()), c.records);
    }
}

TEST(ChangeAttributes, TheTypeChangesWhileTheDialogEditsAnotherDatabaseOrIsClosed) {
    MapProgram program(MapWithParks());
    mapdata::Session().current_database = 2;
    program.Command(cmd::kUpdateDatabase);  // Schools, single-point
    ASSERT_NE(mapview::Windows().update_dialog, 0u);
    // Changing the current database does not move the open update dialog, which goes on editing
    // Schools, so Parks is free to change its type.
    mapdata::Session().current_database = 1;
    pt::AnswerMessageBoxes({IDOK});
    program.Command(cmd::kChangeDbAttributes, {Click(kSinglePoint), Click(IDOK)});
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(pt::MessageBoxesShown()[0].text, "Changing the Type will Erase Existing Data");
    EXPECT_EQ(mapdata::Session().databases[1].type, 0);
    EXPECT_TRUE(program.ReadFile("usc1.fil")->empty());

    // Quit: the dialog no longer edits Schools, whose type now changes too.
    mapdata::Session().current_database = 2;
    pt::ClickControl(mapview::Windows().update_dialog, add_ids::kQuit);
    program.Pump();
    ASSERT_EQ(mapview::Windows().update_dialog, 0u);
    pt::AnswerMessageBoxes({IDOK});
    program.Command(cmd::kChangeDbAttributes, {Click(kMultiPoint), Click(IDOK)});
    // The list of boxes grows over the whole run of the program, so the second question is at
    // index 1.
    ASSERT_EQ(pt::MessageBoxesShown().size(), 2u);
    EXPECT_EQ(pt::MessageBoxesShown()[1].text, "Changing the Type will Erase Existing Data");
    EXPECT_EQ(mapdata::Session().databases[2].type, 1);
}

}  // namespace
