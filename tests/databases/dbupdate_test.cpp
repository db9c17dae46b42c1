// The database update dialog in the running program: items added, changed and deleted in a
// single-point database, points placed by clicking the map, the file compacted on Quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapdata/recordops.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/pointer.h"
#include "mapview/roadwindow.h"
#include "mapview/view.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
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
using namespace add_ids;

namespace {

// Compares the whole of usc1.fil, byte for byte, with records built by testbytes::Site, next to
// the dialog's controls and the shared pointer, view and selection state. Each test starts a fresh
// program on the same map and must call Open before the other dialog helpers, which act on the
// handle it stores. Enter appends a record at the end of the file; when an item was loaded, its
// old record also gets '!' as its first byte. Marked records stay in the file until a Quit that
// follows a change drops them, so the expected bytes differ before and after Quit.
const std::string kSetup =
    "[setup]\nname=Sample\nunit=miles\nscale=100\nwidth=300\nheight=200\n"
    "[DataBase]\ndb1=Sites\ndb2=Wells\n[dbtype]\ntype1=0\ntype2=0\n";

const std::string kMill = testbytes::Site("Mill", "old", " ", " ", "abc", {{30, 40}});
const std::string kFord = testbytes::Site("Ford", "deep", "x", " ", " ", {{120, 90}});
// A record is addressed by its byte offset in the file. Ford follows Mill in usc1.fil, so Mill's
// length is Ford's offset, and being nonzero it can't be mistaken for the first record.
const std::uint32_t kFordAt = static_cast<std::uint32_t>(kMill.size());

// The record bytes the dialog writes for a name and a point, the other fields left empty.
std::string Entered(std::string_view name, int x, int y) {
    // A field left empty is stored as a single blank, not as an empty string. The coordinates are
    // signed 16-bit in the record, hence the narrowing.
    return testbytes::Site(name, " ", " ", " ", " ",
                           {{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}});
}

// Overrides three of the sample map's files. Sites is usc1.fil and Wells usc2.fil; the one Wells
// record is there to show that edits to Sites leave the other database's file alone.
std::map<std::string, std::string> SiteMapFiles() {
    auto files = SampleMapFiles();
    files["usc.ini"] = kSetup;
    files["usc1.fil"] = kMill + kFord;
    files["usc2.fil"] = testbytes::Site("Well", " ", " ", " ", " ", {{120, 90}});
    return files;
}

// A client point of the main window away from the ribbon and the mini view.
constexpr Point kOnTheMap{400, 200};

// Holds one running program and its open dialog. The helpers that act on the dialog or the map
// pump the message queue before they return, so a test can check the result on its next line.
class DatabaseUpdate : public ::testing::Test {
protected:
    DatabaseUpdate() : program_(SiteMapFiles()) {}

    // Takes the handle from the shared window table, so it is 0 when the command opened nothing.
    // Quit does not reset dialog_, which lets a test ask whether the old window still exists.
    HWND Open() {
        program_.Command(cmd::kUpdateDatabase);
        dialog_ = mapview::Windows().update_dialog;
        return dialog_;
    }
    void Press(int id) {
        pt::ClickControl(dialog_, id);
        program_.Pump();
    }
    void Type(int id, std::string_view text) {
        pt::TypeText(dialog_, id, text);
        program_.Pump();
    }
    // The main window (or the road window) reports a clicked item of database `db`.
    void ItemClicked(int db, std::uint32_t offset) {
        // Goes straight to the dialog, so neither a selection entry nor a particular scroll or
        // zoom is needed. The offset must be the start of a record in that database's file.
        SendMessage(dialog_, WM_COMMAND, note::kRecordPicked, note::MakePickParam({db, offset}));
        program_.Pump();
    }
    void ClickMap(Point at) {
        pt::Click(program_.main_window(), at);
        program_.Pump();
    }
    std::string Sites() { return *program_.ReadFile("usc1.fil"); }
    bool Enabled(int id) { return pt::ControlEnabled(dialog_, id); }
    bool StatusShown(int line, std::string_view text) {
        // Searches all the reports recorded so far, not just the latest, so a match tells that the
        // text was shown at some time. A negative check is meaningful only before the text's first
        // appearance.
        for (const auto& [l, t] : recorder_.status)
            if (l == line && t == text)
                return true;
        return false;
    }

    MapProgram program_;
    ReportRecorder recorder_;
    HWND dialog_ = 0;
};

TEST_F(DatabaseUpdate, OpensForTheCurrentDatabaseWithTheButtonsDisabled) {
    ASSERT_NE(Open(), HWND{0});
    EXPECT_TRUE(IsDialog(dialog_));
    EXPECT_EQ(GetWindowText(dialog_), "Update Sites");
    // "<0>" stands for no point chosen yet. A point placed at the origin reads "0" instead,
    // without the brackets.
    EXPECT_EQ(pt::ControlText(dialog_, kXCoord), "<0>");
    EXPECT_EQ(pt::ControlText(dialog_, kYCoord), "<0>");
    for (int id : {kPlace, kEnter, kDelete})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(kQuit));
}

TEST_F(DatabaseUpdate, ANameEnablesEnterAndPlaceAndItsRemovalDisablesThem) {
    Open();
    Type(kNameBox, "a");
    EXPECT_TRUE(Enabled(kEnter));
    EXPECT_TRUE(Enabled(kPlace));
    EXPECT_FALSE(Enabled(kDelete));
    // Backspace takes away the only character, so the name is empty again and not merely changed.
    Type(kNameBox, "\b");
    EXPECT_FALSE(Enabled(kEnter));
    EXPECT_FALSE(Enabled(kPlace));
}

TEST_F(DatabaseUpdate, SecondCommandFocusesTheOpenDialogInsteadOfOpeningAnother) {
    Open();
    // Sent without Open, which would overwrite dialog_ and make the comparison with the first
    // handle pointless.
    program_.Command(cmd::kUpdateDatabase);
    EXPECT_EQ(mapview::Windows().update_dialog, dialog_);
    EXPECT_EQ(pt::ActiveDialog(), dialog_);
}

TEST_F(DatabaseUpdate, PlacingClickShowsTheWorldPointAndEnterAppendsTheItem) {
    Open();
    // Scroll is added before the zoom multiplies: (400 + 100) * 2 = 1000 and (200 + 50) * 2 = 500.
    // Unequal scroll values also expose swapped axes.
    mapview::View().scroll_x = 100;
    mapview::View().scroll_y = 50;
    mapview::View().zoom = 2;
    Type(kNameBox, "Pond");
    Press(kPlace);
    EXPECT_TRUE(mapview::Pointer().place_mode);
    EXPECT_EQ(CursorName(mapview::Windows().map_cursor), "PLACE");
    EXPECT_TRUE(StatusShown(1, "Place Active"));
    EXPECT_TRUE(StatusShown(2, "Click on Location"));
    ClickMap(kOnTheMap);
    EXPECT_EQ(pt::ControlText(dialog_, kXCoord), "1000");
    EXPECT_EQ(pt::ControlText(dialog_, kYCoord), "500");
    EXPECT_FALSE(mapview::Pointer().place_mode);
    EXPECT_EQ(CursorName(mapview::Windows().map_cursor), "CROSSHAIR");
    // The main window gives the dialog the focus, which passes it to one of its controls.
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == dialog_ || GetParent(focus) == dialog_) << focus;

    Press(kEnter);
    EXPECT_EQ(Sites(), kMill + kFord + Entered("Pond", 1000, 500));
    EXPECT_TRUE(StatusShown(1, "Item Added"));
    // Enter puts the dialog back to its opening state, coordinates included, so the next item
    // doesn't inherit this one's text or point.
    for (int id : {kNameBox, kText1Box, kText2Box, kText3Box, kMapCodeBox})
        EXPECT_EQ(pt::ControlText(dialog_, id), "") << id;
    EXPECT_EQ(pt::ControlText(dialog_, kXCoord), "<0>");
    for (int id : {kPlace, kEnter, kDelete})
        EXPECT_FALSE(Enabled(id)) << id;
}

// One click with the view it is made in; x and y are the texts expected in the coordinate
// controls, not numbers.
struct PlacingCase {
    Point click;
    int scroll_x;
    int scroll_y;
    int zoom;
    const char* x;
    const char* y;
};

TEST_F(DatabaseUpdate, PlacingClickConvertsTheClientPointToSignedWorldUnits) {
    // The last case gives (500 + 16000) * 3 = 49500, which as a signed 16-bit value is 49500 -
    // 65536 = -16036.
    const PlacingCase cases[] = {
        {{10, 20}, 100, 50, 2, "220", "140"},
        {{0, 0}, 0, 0, 1, "0", "0"},
        {{7, 3}, 0, 0, 5, "35", "15"},
        // Past 32767 the world point wraps, as every world point of the program does.
        {{500, 0}, 16000, 0, 3, "-16036", "0"},
    };
    Open();
    for (const PlacingCase& c : cases) {
        mapview::View().scroll_x = c.scroll_x;
        mapview::View().scroll_y = c.scroll_y;
        mapview::View().zoom = c.zoom;
        // Set by hand in each round, because a placing click ends the mode and the Place button is
        // disabled while the name is empty.
        mapview::Pointer().place_mode = true;
        // Hands the client point to the dialog directly, so points such as {0, 0} can be tried
        // without regard to what the main window shows there.
        SendMessage(dialog_, WM_COMMAND, note::kRedrawDatabase, MakePointParam(c.click));
        EXPECT_EQ(pt::ControlText(dialog_, kXCoord), c.x) << c.click.x << "," << c.click.y;
        EXPECT_EQ(pt::ControlText(dialog_, kYCoord), c.y) << c.click.x << "," << c.click.y;
        EXPECT_FALSE(mapview::Pointer().place_mode);
    }
}

TEST_F(DatabaseUpdate, EnterWithoutPlacingStoresTheOriginAndEveryFieldCut) {
    Open();
    // The name is cut to 19 characters, which here leaves a trailing blank, and the map code to 5.
    // The second text is not typed and is stored as a blank.
    Type(kNameBox, "A name longer than nineteen");
    Type(kText1Box, "t1");
    Type(kText3Box, "t3");
    Type(kMapCodeBox, "abcdefg");
    Press(kEnter);
    EXPECT_EQ(
        Sites(),
        kMill + kFord + testbytes::Site("A name longer than ", "t1", " ", "t3", "abcde", {{0, 0}}));
}

TEST_F(DatabaseUpdate, AClickedItemIsLoadedAndEnterReplacesIt) {
    Open();
    ItemClicked(1, kFordAt);
    EXPECT_EQ(pt::ControlText(dialog_, kNameBox), "Ford");
    EXPECT_EQ(pt::ControlText(dialog_, kText1Box), "deep");
    EXPECT_EQ(pt::ControlText(dialog_, kText2Box), "x");
    EXPECT_EQ(pt::ControlText(dialog_, kXCoord), "120");
    EXPECT_EQ(pt::ControlText(dialog_, kYCoord), "90");
    for (int id : {kPlace, kEnter, kDelete})
        EXPECT_TRUE(Enabled(id)) << id;

    // The typed letter is added to the loaded name, giving "Fords"; the fields left alone must be
    // carried over into the new record.
    Type(kNameBox, "s");
    Press(kEnter);
    std::string marked = kFord;
    marked[0] = '!';
    EXPECT_EQ(Sites(),
              kMill + marked + testbytes::Site("Fords", "deep", "x", " ", " ", {{120, 90}}));
    // Dropping the marked Ford moves the new record up into its place, directly after Mill.
    Press(kQuit);
    EXPECT_EQ(Sites(), kMill + testbytes::Site("Fords", "deep", "x", " ", " ", {{120, 90}}));
    EXPECT_EQ(mapview::Windows().update_dialog, HWND{0});
    EXPECT_FALSE(IsWindow(dialog_));
}

TEST_F(DatabaseUpdate, DeleteMarksTheItemAndALaterEnterMarksNothing) {
    Open();
    // Offset 0 is a real item, the first record, so it must not be read as "nothing loaded".
    ItemClicked(1, 0);
    Press(kDelete);
    std::string marked = kMill;
    marked[0] = '!';
    EXPECT_EQ(Sites(), marked + kFord);
    EXPECT_FALSE(Enabled(kDelete));
    EXPECT_FALSE(Enabled(kEnter));
    EXPECT_EQ(pt::ControlText(dialog_, kNameBox), "");
    EXPECT_EQ(pt::ControlText(dialog_, kYCoord), "<0>");
    EXPECT_FALSE(StatusShown(1, "Item Added"));

    // Delete has also unloaded Mill, so this Enter only appends. Were the old offset kept, it
    // would mark a record a second time.
    Type(kNameBox, "New");
    Press(kEnter);
    EXPECT_EQ(Sites(), marked + kFord + Entered("New", 0, 0));
    Press(kQuit);
    EXPECT_EQ(Sites(), kFord + Entered("New", 0, 0));
}

// The button is disabled then; a Delete that reaches the dialog anyway must not take the
// file's first record for the loaded item.
TEST_F(DatabaseUpdate, DeleteWithoutALoadedItemMarksNothing) {
    Open();
    // Sends the click notification itself, since a disabled button would not produce one.
    SendMessage(dialog_, WM_COMMAND, kDelete,
                MakeNotifyParam(GetDlgItem(dialog_, kDelete), BN_CLICKED));
    program_.Pump();
    EXPECT_EQ(Sites(), kMill + kFord);
    Press(kQuit);
    EXPECT_EQ(Sites(), kMill + kFord);
}

TEST_F(DatabaseUpdate, ClicksOnOtherDatabasesAndRoadsLeaveTheLoadedItem) {
    Open();
    ItemClicked(1, kFordAt);
    ItemClicked(2, 0);
    ItemClicked(0, 0);
    EXPECT_EQ(pt::ControlText(dialog_, kNameBox), "Ford");
    // Nothing was edited, yet Enter still replaces: the old Ford is marked and an identical copy
    // appended. That the marked record is Ford proves the loaded offset survived the two foreign
    // clicks.
    Press(kEnter);
    std::string marked = kFord;
    marked[0] = '!';
    EXPECT_EQ(Sites(), kMill + marked + kFord);
}

TEST_F(DatabaseUpdate, AnotherCurrentDatabaseChangesNeitherCaptionNorEditedDatabase) {
    Open();
    // Changed while the dialog is open: the dialog stays with the database it was opened for, in
    // its caption and in where Enter writes.
    mapdata::Session().current_database = 2;
    Type(kNameBox, "Spring");
    Press(kEnter);
    EXPECT_EQ(GetWindowText(dialog_), "Update Sites");
    EXPECT_EQ(Sites(), kMill + kFord + Entered("Spring", 0, 0));
    EXPECT_EQ(*program_.ReadFile("usc2.fil"),
              testbytes::Site("Well", " ", " ", " ", " ", {{120, 90}}));
}

TEST_F(DatabaseUpdate, QuitWithoutChangesKeepsTheFileAndTheSelection) {
    // A record marked before the dialog opened shows whether Quit rewrote the file, as compaction
    // would remove it.
    std::string deleted = kFord;
    deleted[0] = '!';
    program_.WriteFile("usc1.fil", kMill + deleted);
    mapdata::Selection().exists = true;
    mapdata::Selection().entries = {mapdata::SelectionEntry{{30, 40}, 0, 1, 'M'}};
    Open();
    // Text in the boxes is no change until Enter, so Quit discards it and skips the compaction.
    Type(kNameBox, "typed but not entered");
    Press(kQuit);
    EXPECT_EQ(Sites(), kMill + deleted);
    EXPECT_TRUE(mapdata::Selection().exists);
    EXPECT_EQ(mapdata::Selection().entries.size(), 1u);
    EXPECT_EQ(mapview::Windows().update_dialog, HWND{0});
}

TEST_F(DatabaseUpdate, AnItemClickedOnTheMapIsChangedAndQuitReleasesTheSelection) {
    mapdata::Selection().exists = true;
    // The second entry lies at the clicked point, while Ford's record holds {120, 90}: the click
    // is matched against the selection's points, and the entry's offset then tells which record to
    // load.
    mapdata::Selection().entries = {mapdata::SelectionEntry{{30, 40}, 0, 1, 'M'},
                                    mapdata::SelectionEntry{{400, 200}, kFordAt, 1, 'M'}};
    Open();
    ClickMap(kOnTheMap);
    ASSERT_EQ(pt::ControlText(dialog_, kNameBox), "Ford");
    Press(kPlace);
    // The same kind of click now sets a point instead of picking an item, because place mode is
    // on. World and client units agree in this view, so 420 is shown as it is.
    ClickMap({420, 260});
    EXPECT_EQ(pt::ControlText(dialog_, kXCoord), "420");
    Press(kEnter);
    Press(kQuit);
    EXPECT_EQ(Sites(), kMill + testbytes::Site("Ford", "deep", "x", " ", " ", {{420, 260}}));
    // Selection entries hold file offsets, and compaction moves records, so the old entries can't
    // be kept after a change.
    EXPECT_FALSE(mapdata::Selection().exists);
    EXPECT_TRUE(mapdata::Selection().entries.empty());
    EXPECT_FALSE(mapview::Pointer().place_mode);
    EXPECT_EQ(CursorName(mapview::Windows().map_cursor), "CROSSHAIR");
}

// "Item Added" must hold after Quit's compaction: a leading "!" would be the deletion mark.
TEST_F(DatabaseUpdate, AnItemNamedWithALeadingExclamationMarkIsKeptByQuit) {
    Open();
    // The name is the record's first field, so its first character shares the byte used for the
    // mark and is stored as a blank. The "!" in the text field lies further in and is kept.
    Type(kNameBox, "!Spring");
    Type(kText1Box, "!cold");
    Press(kEnter);
    EXPECT_TRUE(StatusShown(1, "Item Added"));
    Press(kQuit);
    EXPECT_EQ(Sites(),
              kMill + kFord + testbytes::Site(" Spring", "!cold", " ", " ", " ", {{0, 0}}));
}

TEST_F(DatabaseUpdate, QuitWhilePlacingEndsPlaceMode) {
    Open();
    Type(kNameBox, "P");
    Press(kPlace);
    ASSERT_TRUE(mapview::Pointer().place_mode);
    SendMessage(dialog_, WM_COMMAND, kQuit,
                MakeNotifyParam(GetDlgItem(dialog_, kQuit), BN_CLICKED));
    program_.Pump();
    EXPECT_FALSE(mapview::Pointer().place_mode);
    EXPECT_EQ(CursorName(mapview::Windows().map_cursor), "CROSSHAIR");
    // The next command opens a new dialog.
    EXPECT_NE(Open(), HWND{0});
}

// A multi-point database is edited in the map update dialog, titled for the database; this
// dialog's fields are not in it.
TEST_F(DatabaseUpdate, MultiPointDatabaseOpensTheMapUpdateDialogInstead) {
    // Overrides the type read from the setup for Wells in the running session, before the command
    // chooses which dialog to open.
    mapdata::Session().databases[2].type = 1;
    mapdata::Session().current_database = 2;
    program_.Command(cmd::kUpdateDatabase);
    const HWND dialog = mapview::Windows().update_dialog;
    ASSERT_NE(dialog, HWND{0});
    EXPECT_TRUE(IsDialog(dialog));
    EXPECT_EQ(GetWindowText(dialog), "UpdateWells");
    EXPECT_NE(GetDlgItem(dialog, road_ids::kPointList), HWND{0});
    EXPECT_EQ(GetDlgItem(dialog, kText1Box), HWND{0});
}

// A linked map code is stored as typed; only one that names a map of the working directory is
// followed by the double click, so a path in it leads nowhere.
TEST_F(DatabaseUpdate, ALinkedMapCodeThatIsNoMapCodeIsStoredButNotFollowed) {
    std::filesystem::create_directory(program_.dir() / "a");
    // This map file really exists, so following the code "a/b" as a path would find something to
    // open; the test doesn't pass merely because the target is absent.
    program_.WriteFile("a/b.ini", kSetup);
    Open();
    Type(kNameBox, "Gate");
    Type(kMapCodeBox, "a/b");
    Press(kEnter);
    const std::string gate = testbytes::Site("Gate", " ", " ", " ", "a/b", {{0, 0}});
    EXPECT_EQ(Sites(), kMill + kFord + gate);

    // Gate is the third record, so its offset is the length of the two before it.
    const auto gate_at = static_cast<std::uint32_t>(kMill.size() + kFord.size());
    mapdata::Selection().exists = true;
    mapdata::Selection().entries = {mapdata::SelectionEntry{{400, 200}, gate_at, 1, 'M'}};
    pt::DoubleClick(program_.main_window(), kOnTheMap);
    program_.Pump();
    EXPECT_EQ(pt::ControlText(dialog_, kMapCodeBox), "a/b");
    mapdata::RecordBuffer stored;
    ASSERT_EQ(mapdata::ReadRecord(1, gate_at, stored), 1);
    EXPECT_EQ(stored.map_code, "a/b");
    // The session's map code would change if the link had been followed.
    EXPECT_EQ(mapdata::Session().code, "usc");
    EXPECT_TRUE(recorder_.fatals.empty());
}

}  // namespace
