// The Query dialog in the running program: its list, the names chosen, the selection they make
// and the map that shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "databases/databasestate.h"
#include "databases/queryscan.h"
#include "databases/queryselection.h"
#include "databases/recordlist.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "platform/controls.h"
#include "platform/dialog.h"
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
using namespace query_ids;

namespace {

const std::string kSetup =
    "[setup]\nname=Sample\nunit=miles\nscale=100\nwidth=300\nheight=200\n"
    "[DataBase]\ndb0=Roads\ndb1=Cities\ndb2=Rivers\n[dbtype]\ntype1=0\ntype2=1\n"
    "[dbSymbol]\nsymbol1=8\n[dbColor]\nred1=0\ngreen1=0\nblue1=255\nred2=0\ngreen2=160\nblue2=0\n";

// Cities in file order: Waco, austin, Boston (twice), a deleted Dallas.
const std::string kWaco = testbytes::Site("Waco", "TX", " ", " ", " ", {{100, 50}});
const std::string kAustin = testbytes::Site("austin", "TX", " ", " ", " ", {{120, 120}});
const std::string kBoston1 = testbytes::Site("Boston", "MA", " ", " ", " ", {{200, 30}});
const std::string kBoston2 = testbytes::Site("Boston", "GA", " ", " ", " ", {{210, 160}});
const std::string kDallas = testbytes::Site("!allas", "TX", " ", " ", " ", {{90, 90}});

std::uint32_t OffsetOf(std::size_t n) {
    return static_cast<std::uint32_t>(n);
}
const std::uint32_t kAustinAt = OffsetOf(kWaco.size());
const std::uint32_t kBoston1At = OffsetOf(kWaco.size() + kAustin.size());
const std::uint32_t kBoston2At = OffsetOf(kBoston1At + kBoston1.size());

std::map<std::string, std::string> QueryMapFiles() {
    auto files = SampleMapFiles();
    files["usc.ini"] = kSetup;
    files["usc0.fil"] = testbytes::Road("Main St", {{10, 10}, {60, 10}}) +
                        testbytes::Road("Elm St", {{10, 40}, {10, 90}, {40, 90}});
    files["usc1.fil"] = kWaco + kAustin + kBoston1 + kBoston2 + kDallas;
    files["usc2.fil"] = testbytes::Road("Red", {{20, 20}, {80, 20}, {80, 70}}) +
                        testbytes::Road("Blue", {{5, 150}, {50, 150}});
    return files;
}

class Query : public ::testing::Test {
protected:
    Query() : program_(QueryMapFiles()) {}

    // Runs the command with the steps, then reads the caption, list and selection the dialog
    // showed before its last step.
    void Run(int command, std::deque<DialogStep> steps) {
        steps.push_front([this](HWND d) {
            caption_ = GetWindowText(d);
            entries_ = pt::ListEntries(d, kNameList);
        });
        program_.Command(command, std::move(steps));
    }
    std::vector<std::pair<int, std::string>> LastStatus() const {
        const auto& s = recorder_.status;
        return s.size() < 2 ? s : std::vector<std::pair<int, std::string>>(s.end() - 2, s.end());
    }

    MapProgram program_;
    ReportRecorder recorder_;
    std::string caption_;
    std::vector<std::string> entries_;
};

DialogStep Click(int id) {
    return [id](HWND d) { pt::ClickControl(d, id); };
}
DialogStep ClickEntry(int index) {
    return [index](HWND d) { pt::ClickListEntry(d, kNameList, index); };
}
DialogStep Type(std::string text) {
    return [text](HWND d) { pt::TypeText(d, kNameBox, text); };
}
DialogStep ExpectSelected(std::vector<int> rows) {
    return [rows](HWND d) { EXPECT_EQ(pt::ListSelection(d, kNameList), rows); };
}

TEST_F(Query, ListsASinglePointDatabaseSortedWithAllFirst) {
    Run(cmd::kQueryDatabase, {Click(kCancel)});
    EXPECT_EQ(caption_, "Query Cities");
    EXPECT_EQ(entries_,
              (std::vector<std::string>{"<All>", "!allas", "austin", "Boston", "Boston", "Waco"}));
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_FALSE(mapdata::Selection().exists);
    EXPECT_TRUE(databases::query::PointIndex().empty());
}

TEST_F(Query, ChoosingTwoNamesAddsTheirPointsInListOrder) {
    // "<All>", highlighted since the opening, stands for no record beside other names.
    Run(cmd::kQueryDatabase,
        {ClickEntry(5), ClickEntry(2), ExpectSelected({0, 2, 5}), Click(kQuery)});
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    ASSERT_TRUE(mapdata::Selection().exists);
    ASSERT_EQ(mapdata::Selection().entries.size(), 2u);
    const mapdata::SelectionEntry& austin = mapdata::Selection().entries[0];
    EXPECT_EQ(austin.point, (mapdata::WorldPoint{120, 120}));
    EXPECT_EQ(austin.record, kAustinAt);
    EXPECT_EQ(austin.database, 1);
    EXPECT_EQ(austin.tag, 'M');
    const mapdata::SelectionEntry& waco = mapdata::Selection().entries[1];
    EXPECT_EQ(waco.point, (mapdata::WorldPoint{100, 50}));
    EXPECT_EQ(waco.record, 0u);
    EXPECT_EQ(LastStatus(), (std::vector<std::pair<int, std::string>>{
                                {1, "2 Item(s) Selected"}, {2, "2 Total Points in Query"}}));
    EXPECT_TRUE(databases::query::PointIndex().empty());
}

TEST_F(Query, TheMapShowsTheChosenItemsInTheirDatabaseColour) {
    const Rgb blue{0, 0, 255};
    const Surface& map = pt::WindowSurface(program_.main_window());
    ASSERT_NE(PixelAt(map, 120, 120), blue);
    Run(cmd::kQueryDatabase, {ClickEntry(2), Click(kQuery)});
    // Symbol 8, a 7 x 7 square, centred on the item; Waco was not chosen.
    const Surface& after = pt::WindowSurface(program_.main_window());
    EXPECT_EQ(PixelAt(after, 120, 120), blue);
    EXPECT_EQ(PixelAt(after, 117, 123), blue);
    EXPECT_NE(PixelAt(after, 116, 120), blue);
    EXPECT_NE(PixelAt(after, 100, 50), blue);
}

TEST_F(Query, TwoRecordsOfOneNameAreBothListedAndBothAdded) {
    Run(cmd::kQueryDatabase, {Type("bos"), Click(kQuery)});
    // Typing only scrolled; leaving the box for the button chose the first Boston.
    ASSERT_EQ(mapdata::Selection().entries.size(), 1u);
    EXPECT_EQ(mapdata::Selection().entries[0].record, kBoston1At);
    Run(cmd::kQueryDatabase, {ClickEntry(3), ClickEntry(4), Click(kQuery)});
    ASSERT_EQ(mapdata::Selection().entries.size(), 3u);  // the queries accumulate
    EXPECT_EQ(mapdata::Selection().entries[1].record, kBoston1At);
    EXPECT_EQ(mapdata::Selection().entries[2].record, kBoston2At);
    EXPECT_EQ(LastStatus()[1].second, "3 Total Points in Query");
}

TEST_F(Query, TypingAllSelectsEveryRecord) {
    Run(cmd::kQueryDatabase, {Type("<All>"), ExpectSelected({1, 2, 3, 4, 5}), Click(kQuery)});
    EXPECT_EQ(mapdata::Selection().entries.size(), 5u);
    EXPECT_EQ(LastStatus()[0].second, "5 Item(s) Selected");
}

TEST_F(Query, CancelLeavesTheSelectionAsItWas) {
    Run(cmd::kQueryDatabase, {ClickEntry(5), Click(kQuery)});
    ASSERT_EQ(mapdata::Selection().entries.size(), 1u);
    Run(cmd::kQueryDatabase, {ClickEntry(2), ClickEntry(3), Click(kCancel)});
    EXPECT_EQ(mapdata::Selection().entries.size(), 1u);
    EXPECT_TRUE(databases::query::PointIndex().empty());
}

TEST_F(Query, QueryMapListsTheRoadsAndAddsTheirPolylines) {
    // The first road is highlighted from the opening.
    Run(cmd::kQueryMap, {[](HWND) { EXPECT_TRUE(databases::State().map_flag); },
                         ExpectSelected({0}), ClickEntry(1), Click(kQuery)});
    EXPECT_EQ(caption_, "Query Map");
    EXPECT_EQ(entries_, (std::vector<std::string>{"Elm St", "Main St"}));
    EXPECT_FALSE(databases::State().map_flag);
    const auto& e = mapdata::Selection().entries;
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].point, (mapdata::WorldPoint{10, 40}));
    EXPECT_EQ(e[0].tag, 'M');
    EXPECT_EQ(e[2].tag, 'L');
    EXPECT_EQ(e[3].point, (mapdata::WorldPoint{10, 10}));
    EXPECT_EQ(e[3].record, 0u);
    EXPECT_EQ(e[3].tag, 'M');
    for (const mapdata::SelectionEntry& entry : e)
        EXPECT_EQ(entry.database, 0);
}

TEST_F(Query, ALineDatabaseHasNoAllEntryAndDrawsInItsColour) {
    mapdata::Session().current_database = 2;
    // Blue, the first entry, is highlighted from the opening; a click takes it off again.
    Run(cmd::kQueryDatabase,
        {ExpectSelected({0}), ClickEntry(0), ClickEntry(1), ExpectSelected({1}), Click(kQuery)});
    EXPECT_EQ(caption_, "Query Rivers");
    EXPECT_EQ(entries_, (std::vector<std::string>{"Blue", "Red"}));
    ASSERT_EQ(mapdata::Selection().entries.size(), 3u);
    EXPECT_EQ(PixelAt(pt::WindowSurface(program_.main_window()), 50, 20), (Rgb{0, 160, 0}));
}

TEST_F(Query, AMissingFileGivesAnEmptyListAndAQueryOfNothing) {
    mapdata::Session().current_database = 7;
    Run(cmd::kQueryDatabase, {Click(kQuery)});
    EXPECT_TRUE(entries_.empty());
    EXPECT_TRUE(mapdata::Selection().entries.empty());
    EXPECT_EQ(LastStatus(), (std::vector<std::pair<int, std::string>>{
                                {1, "0 Item(s) Selected"}, {2, "0 Total Points in Query"}}));
    EXPECT_FALSE(std::filesystem::exists(program_.Path("usc7.fil")));
}

TEST_F(Query, WipeClearAfterAQueryReleasesEverything) {
    program_.WriteFile("usc25.fil", testbytes::Site("Found", " ", " ", " ", " ", {{1, 1}}));
    Run(cmd::kQueryDatabase, {ClickEntry(2), Click(kQuery)});
    ASSERT_TRUE(mapdata::Selection().exists);
    program_.Command(cmd::kWipeClear);
    EXPECT_FALSE(mapdata::Selection().exists);
    EXPECT_EQ(mapdata::Selection().entries.capacity(), 0u);
    EXPECT_TRUE(databases::query::PointIndex().empty());
    EXPECT_FALSE(std::filesystem::exists(program_.Path("usc25.fil")));
    EXPECT_NE(PixelAt(pt::WindowSurface(program_.main_window()), 120, 120), (Rgb{0, 0, 255}));
}

TEST_F(Query, AFullSelectionStopsAtItsCapacityWithAFatalError) {
    mapdata::Selection().exists = true;
    mapdata::Selection().entries.resize(mapdata::kMaxSelectionEntries - 1,
                                        mapdata::SelectionEntry{{1, 1}, 0, 1, 'M'});
    Run(cmd::kQueryDatabase, {Type("<All>"), Click(kQuery)});
    EXPECT_EQ(recorder_.fatals, (std::vector<std::string>{"Pointcount Mem exceeded!"}));
    EXPECT_EQ(mapdata::Selection().entries.size(), std::size_t(mapdata::kMaxSelectionEntries));
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
}

TEST_F(Query, AtMostFiveThousandNamesAreQueried) {
    std::string bytes;
    for (int i = 0; i < 5003; ++i) {
        bytes += testbytes::Site("N" + std::to_string(10000 + i), " ", " ", " ", " ",
                                 {{std::int16_t(i % 300), std::int16_t(i / 300)}});
    }
    program_.WriteFile("usc1.fil", bytes);
    Run(cmd::kQueryDatabase, {Type("<All>"), Click(kQuery)});
    EXPECT_EQ(entries_.size(), 5004u);
    ASSERT_EQ(mapdata::Selection().entries.size(), 5000u);
    EXPECT_EQ(mapdata::Selection().entries.back().point,
              (mapdata::WorldPoint{4999 % 300, 4999 / 300}));
    EXPECT_EQ(LastStatus()[0].second, "5000 Item(s) Selected");
}

TEST_F(Query, AHostileFileListsWhatItCanAndQueriesWithinIt) {
    // A record of 250 points, one with "||" inside a point, and one cut off by the file's end.
    const std::string big = testbytes::Road("Big", testbytes::Line(250, 1, 1));
    const std::string odd = testbytes::Road("Odd", {{1, 1}, {0x7C7C, 3}});
    program_.WriteFile("usc2.fil", big + odd + "Cut||M\x01\x00\x01");
    mapdata::Session().current_database = 2;
    Run(cmd::kQueryDatabase,
        {ClickEntry(1), ClickEntry(2), ExpectSelected({0, 1, 2}), Click(kQuery)});
    EXPECT_EQ(entries_, (std::vector<std::string>{"Big", "Cut", "Odd"}));
    EXPECT_TRUE(recorder_.fatals.empty());
    const auto& e = mapdata::Selection().entries;
    ASSERT_EQ(e.size(), 252u);
    EXPECT_EQ(e[250].record, OffsetOf(big.size()));
    EXPECT_EQ(e[251].point, (mapdata::WorldPoint{0x7C7C, 3}));
}

}  // namespace

namespace {

// The focus entering the empty name box at the opening highlights the first entry: "<All>" of a
// point database, which alone stands for every record, so Query (clicked or Enter) at once shows
// everything; on a line database or the road network the first name.
TEST_F(Query, QueryAtOnceQueriesTheFirstEntryHighlightedAtTheOpening) {
    Run(cmd::kQueryDatabase, {ExpectSelected({0}), Click(kQuery)});
    EXPECT_EQ(mapdata::Selection().entries.size(), 5u);
    EXPECT_EQ(LastStatus()[0].second, "5 Item(s) Selected");
    Run(cmd::kQueryDatabase, {ExpectSelected({0}), [](HWND d) { pt::DialogKey(d, VK_RETURN); }});
    EXPECT_EQ(mapdata::Selection().entries.size(), 10u);
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    Run(cmd::kQueryMap, {[](HWND d) { pt::DialogKey(d, VK_RETURN); }});
    ASSERT_EQ(mapdata::Selection().entries.size(), 13u);  // Elm St's three points
    EXPECT_EQ(mapdata::Selection().entries[10].point, (mapdata::WorldPoint{10, 40}));
    EXPECT_EQ(LastStatus()[0].second, "1 Item(s) Selected");
}

// What the user typed counts whether "Query" is clicked or Enter pressed with the focus still
// in the name box; "<All>" highlighted from the opening then stands for no record.
TEST_F(Query, EnterQueriesTheTypedName) {
    Run(cmd::kQueryDatabase,
        {Type("wa"), ExpectSelected({0}), [](HWND d) { pt::DialogKey(d, VK_RETURN); }});
    ASSERT_EQ(mapdata::Selection().entries.size(), 1u);
    EXPECT_EQ(mapdata::Selection().entries[0].record, 0u);  // Waco
    EXPECT_EQ(mapdata::Selection().entries[0].database, 1);
    EXPECT_EQ(LastStatus()[0].second, "1 Item(s) Selected");
    // On the road network the first road stays highlighted beside the typed one.
    Run(cmd::kQueryMap,
        {Type("main"), ExpectSelected({0}), [](HWND d) { pt::DialogKey(d, VK_RETURN); }});
    ASSERT_EQ(mapdata::Selection().entries.size(), 6u);  // Elm St's three, Main St's two
    EXPECT_EQ(mapdata::Selection().entries[4].record, 0u);
    EXPECT_EQ(mapdata::Selection().entries[4].database, 0);
}

// Type a name, click another entry, Query: both. The focus leaving the box for the list counts
// the typed name once; coming back and leaving again counts nothing more.
TEST_F(Query, ATypedNameCountsOnceWhenTheFocusLeavesTheBox) {
    Run(cmd::kQueryDatabase, {Type("aus"), ExpectSelected({0}), ClickEntry(5),
                              ExpectSelected({0, 2, 5}), Click(kQuery)});
    ASSERT_EQ(mapdata::Selection().entries.size(), 2u);
    EXPECT_EQ(mapdata::Selection().entries[0].record, kAustinAt);  // in list order
    EXPECT_EQ(mapdata::Selection().entries[1].record, 0u);
    const auto tab = [](HWND d) { pt::DialogKey(d, VK_TAB); };
    const auto into_box = [](HWND d) { pt::ClickControl(d, kNameBox); };
    Run(cmd::kQueryDatabase, {Type("aus"), tab, ExpectSelected({0, 2}), into_box, tab, into_box,
                              ExpectSelected({0, 2}), Click(kQuery)});
    ASSERT_EQ(mapdata::Selection().entries.size(), 3u);
    EXPECT_EQ(mapdata::Selection().entries[2].record, kAustinAt);
    // Typing again counts the new text once more.
    Run(cmd::kQueryMap, {ClickEntry(0), [](HWND d) { SetDlgItemText(d, kNameBox, ""); },
                         Type("mai"), ExpectSelected({}), tab, ExpectSelected({1}), Click(kQuery)});
    ASSERT_EQ(mapdata::Selection().entries.size(), 5u);
    EXPECT_EQ(mapdata::Selection().entries[3].record, 0u);  // Main St alone
}

TEST_F(Query, AHighlightedNameAndATypedOneAreBothQueried) {
    Run(cmd::kQueryDatabase, {ClickEntry(5), [](HWND d) { SetDlgItemText(d, kNameBox, ""); },
                              Type("aus"), ExpectSelected({0, 5}), Click(kQuery)});
    ASSERT_EQ(mapdata::Selection().entries.size(), 2u);
    EXPECT_EQ(mapdata::Selection().entries[0].record, kAustinAt);  // in list order
    EXPECT_EQ(mapdata::Selection().entries[1].record, 0u);
    // A name copied from the list was not typed: clicked on and off again, Main St is not
    // queried although the box shows it; Elm St, highlighted from the opening, is.
    Run(cmd::kQueryMap, {ClickEntry(1), ClickEntry(1), ExpectSelected({0}), Click(kQuery)});
    EXPECT_EQ(mapdata::Selection().entries.size(), 5u);
    EXPECT_EQ(mapdata::Selection().entries[2].point, (mapdata::WorldPoint{10, 40}));
    EXPECT_EQ(LastStatus()[0].second, "1 Item(s) Selected");
}

// The text "<All>" highlights every record, also of a line database and the road network,
// whose lists have no "<All>" entry.
TEST_F(Query, TypingAllSelectsEveryRecordOfEveryKindOfList) {
    mapdata::Session().current_database = 2;
    Run(cmd::kQueryDatabase, {Type("<All>"), ExpectSelected({0, 1}), Click(kQuery)});
    EXPECT_EQ(mapdata::Selection().entries.size(), 5u);
    EXPECT_EQ(LastStatus()[0].second, "2 Item(s) Selected");
    Run(cmd::kQueryMap,
        {Type("<All>"), ExpectSelected({0, 1}), [](HWND d) { pt::DialogKey(d, VK_RETURN); }});
    EXPECT_EQ(mapdata::Selection().entries.size(), 10u);
    EXPECT_EQ(LastStatus()[0].second, "2 Item(s) Selected");
}

TEST_F(Query, AClickedNameIsShownWholeInTheNameBox) {
    program_.WriteFile("usc1.fil",
                       kWaco + testbytes::Site("St. Louis", "MO", " ", " ", " ", {{150, 100}}));
    std::string shown;
    Run(cmd::kQueryDatabase,
        {ClickEntry(1),
         [&](HWND d) {
             shown = pt::ControlText(d, kNameBox);
             EXPECT_EQ(pt::ListSelection(d, kNameList), (std::vector<int>{0, 1}));
         },
         Click(kQuery)});
    EXPECT_EQ(shown, "St. Louis");
    ASSERT_EQ(mapdata::Selection().entries.size(), 1u);
    EXPECT_EQ(mapdata::Selection().entries[0].point, (mapdata::WorldPoint{150, 100}));
}

TEST_F(Query, TypingScrollsToTheFirstNameThatBeginsWithTheTextAndHighlightsNothing) {
    std::string bytes;
    for (int i = 0; i < 40; ++i)
        bytes += testbytes::Site("N" + std::to_string(10 + i), " ", " ", " ", " ", {{1, 1}});
    program_.WriteFile("usc1.fil", bytes);
    int top = -1;
    Run(cmd::kQueryDatabase, {Type("n3"), ExpectSelected({0}),  // "<All>" from the opening
                              [&](HWND d) {
                                  top = pt::ListTopIndex(d, kNameList);
                                  EXPECT_EQ(pt::ControlText(d, kNameBox), "n3");
                              },
                              Click(kCancel)});
    EXPECT_EQ(top, 21);  // "<All>", then N10 to N29 before N30
}

TEST_F(Query, WipeReleasesTheSelectionAndTheScratchFileReleaseKeepsTheFile) {
    program_.WriteFile("usc25.fil", testbytes::Site("Found", " ", " ", " ", " ", {{1, 1}}));
    databases::query::WipeQuerySelection();  // no selection: the scratch file stays
    EXPECT_TRUE(std::filesystem::exists(program_.Path("usc25.fil")));

    Run(cmd::kQueryDatabase, {ClickEntry(2), Click(kQuery)});
    ASSERT_TRUE(mapdata::Selection().exists);
    databases::query::ReleaseQuerySelection();
    EXPECT_FALSE(mapdata::Selection().exists);
    EXPECT_EQ(mapdata::Selection().entries.capacity(), 0u);
    EXPECT_TRUE(std::filesystem::exists(program_.Path("usc25.fil")));

    Run(cmd::kQueryDatabase, {ClickEntry(2), Click(kQuery)});
    databases::query::WipeQuerySelection();
    EXPECT_FALSE(mapdata::Selection().exists);
    EXPECT_FALSE(std::filesystem::exists(program_.Path("usc25.fil")));
}

// --- a query on a real map ---

// The sample map "usc" of data/: its 347 cities and its 261 state lines of some 14000 points.
std::map<std::string, std::string> SampleFolderFiles() {
    std::map<std::string, std::string> files;
    const std::filesystem::path data = std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data";
    for (const auto& f : std::filesystem::directory_iterator(data)) {
        if (!f.is_regular_file())
            continue;
        std::ifstream in(f.path(), std::ios::binary);
        files[f.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The records of the list's rows in list order, as a query takes them (at most 5000 names).
std::vector<std::uint32_t> ListedRecords(HWND d) {
    std::vector<std::uint32_t> records;
    const LRESULT count = SendDlgItemMessage(d, kNameList, LB_GETCOUNT);
    for (LRESULT row = 0; row < count && records.size() < 5000; ++row) {
        const auto record = static_cast<std::uint32_t>(
            SendDlgItemMessage(d, kNameList, LB_GETITEMDATA, WPARAM(row)));
        if (record != databases::query::kNoRecord)
            records.push_back(record);
    }
    return records;
}

// What the query adds by its definition: for each chosen record, the whole point index of
// the file walked in order for that record's points.
void AppendWalked(std::vector<mapdata::SelectionEntry>& out, const std::string& file,
                  mapdata::RecordType type, int db, const std::vector<std::uint32_t>& chosen) {
    const databases::query::RecordScan scan = databases::query::ScanRecordFile(file, type);
    for (const std::uint32_t record : chosen) {
        for (const databases::query::IndexPoint& p : scan.points) {
            if (p.record == record)
                out.push_back({p.point, record, static_cast<std::int16_t>(db), p.tag});
        }
    }
}

// The selection as its bytes, the overlay format: 11 bytes an entry.
std::string SelectionBytes(const std::vector<mapdata::SelectionEntry>& entries) {
    std::string bytes;
    for (const mapdata::SelectionEntry& e : entries) {
        const auto put = [&bytes](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        put(static_cast<std::uint16_t>(e.point.x), 2);
        put(static_cast<std::uint16_t>(e.point.y), 2);
        put(e.record, 4);
        put(static_cast<std::uint16_t>(e.database), 2);
        put(static_cast<std::uint8_t>(e.tag), 1);
    }
    return bytes;
}

TEST(QueryOnTheSampleMap, AllPlacesThenAllRoadsGiveTheBytesOfTheWholeIndexWalk) {
    MapProgram program(SampleFolderFiles());
    mapdata::Session().current_database = 1;
    std::vector<std::uint32_t> places;
    program.Command(cmd::kQueryDatabase, {[&places](HWND d) { places = ListedRecords(d); },
                                          ClickEntry(0), Click(kQuery)});
    std::vector<std::uint32_t> roads;
    program.Command(cmd::kQueryMap, {[&roads](HWND d) {
                                         SendDlgItemMessage(d, kNameList, LB_SETSEL, 1, -1);
                                         roads = ListedRecords(d);
                                     },
                                     Click(kQuery)});
    ASSERT_EQ(places.size(), 347u);
    ASSERT_EQ(roads.size(), 261u);
    std::vector<mapdata::SelectionEntry> expected;
    AppendWalked(expected, program.Path("usc1.fil"), mapdata::RecordType::SinglePoint, 1, places);
    AppendWalked(expected, program.Path("usc0.fil"), mapdata::RecordType::MultiPoint, 0, roads);
    ASSERT_GT(expected.size(), 10000u);
    ASSERT_TRUE(mapdata::Selection().exists);
    EXPECT_EQ(SelectionBytes(mapdata::Selection().entries), SelectionBytes(expected));
}

}  // namespace
