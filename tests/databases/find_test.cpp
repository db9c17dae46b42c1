// Find Address: the address index reader, where a number goes on its segment, and the FIND
// dialog in the running program, with the item it adds to the scratch file and the map.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "databases/addressindex.h"
#include "databases/addressplace.h"
#include "databases/queryscan.h"
#include "databases/recordlist.h"
#include "mapdata/selection.h"
#include "mapdata/types.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/record_bytes.h"
#include "tests/support/recorder.h"
#include "tests/support/tempdir.h"

using namespace platform;
namespace pt = platform::testing;
using databases::address::Lookup;
using databases::address::RangeItem;

namespace {

std::string Number(int value) {
    const auto u = static_cast<std::uint16_t>(value);
    return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// One street record of an index: the name, "||", the range items, "||".
std::string Street(std::string_view name, const std::vector<RangeItem>& items) {
    std::string out = std::string(name) + "||";
    for (const RangeItem& item : items) {
        out += Number(item.even_low) + Number(item.even_high) + Number(item.odd_low) +
               Number(item.odd_high);
    }
    return out + "||";
}

// ---- Placement -------------------------------------------------------------------------------

struct PlaceCase {
    const char* what;
    mapdata::WorldPoint a;
    mapdata::WorldPoint b;
    int number;
    RangeItem item;
    mapdata::WorldPoint expected;
};

TEST(AddressPlacement, PutsTheNumberAlongItsSegmentAndToItsSide) {
    const RangeItem item{2, 12, 1, 11};
    const PlaceCase cases[] = {
        {"odd, horizontal", {100, 200}, {160, 200}, 7, item, {124, 197}},
        {"even, horizontal", {100, 200}, {160, 200}, 8, item, {124, 203}},
        {"low end beside point k", {100, 200}, {160, 200}, 2, item, {160, 203}},
        {"high end beside point k-1", {100, 200}, {160, 200}, 11, item, {100, 197}},
        {"vertical moves x", {50, 10}, {50, 110}, 4, item, {53, 90}},
        {"diagonal moves both", {0, 0}, {100, 100}, 7, item, {37, 37}},
        // The arithmetic alone: a number beyond its parity's range goes beyond the segment's
        // end (the lookup matches a number only against the range of its own parity).
        {"even beyond its range", {100, 200}, {160, 200}, 14, {2, 12, 13, 15}, {88, 203}},
        {"equal ends stay at point k", {100, 200}, {160, 200}, 5, {0, 0, 5, 5}, {160, 197}},
        {"kept within the file's coordinates", {0, 0}, {32000, 0}, 2, {4, 6, 1, 1}, {0x7BFF, 3}},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(databases::address::PlaceAddress(c.a, c.b, c.number, c.item), c.expected)
            << c.what;
    }
}

TEST(AddressPlacement, TheNameIsTheNumberAndTheStreetCutTo19Bytes) {
    EXPECT_EQ(databases::address::FoundAddressName(7, "Main St"), "7 Main St");
    EXPECT_EQ(databases::address::FoundAddressName(-12, "Elm"), "-12 Elm");
    EXPECT_EQ(databases::address::FoundAddressName(31500, "Martin Luther King Jr Way"),
              "31500 Martin Luther");
    // A cut never splits a character: "é" is two bytes at bytes 18 and 19.
    EXPECT_EQ(databases::address::FoundAddressName(1, "abcdefghijklmnop\xC3\xA9"),
              "1 abcdefghijklmnop");
}

// ---- The index reader ----------------------------------------------------------------------

class AddressIndex : public ::testing::Test {
protected:
    databases::address::Match Look(const std::string& bytes, std::string_view street, int number,
                                   std::size_t window = databases::address::kIndexWindowBytes) {
        testbytes::WriteFile(dir_.File("t.idx"), bytes);
        return databases::address::LookUpAddress(dir_.File("t.idx"), street, number, window);
    }
    TempDir dir_;
};

const std::string kTwoStreets = Street("Elm St", {{2, 10, 1, 9}}) +
                                Street("Main St", {{20, 40, 21, 41}, {2, 18, 1, 19}}) +
                                Street("Main St", {{100, 200, 101, 201}});

TEST_F(AddressIndex, FindsTheFirstItemThatHoldsTheNumber) {
    const databases::address::Match m = Look(kTwoStreets, "Main St", 7);
    ASSERT_EQ(m.result, Lookup::Found);
    EXPECT_EQ(m.item, 2u);
    EXPECT_EQ(m.range, (RangeItem{2, 18, 1, 19}));
    EXPECT_EQ(Look(kTwoStreets, "Main St", 40).item, 1u);
    EXPECT_EQ(Look(kTwoStreets, "Elm St", 1).result, Lookup::Found);
}

TEST_F(AddressIndex, ANumberMatchesOnlyTheRangeOfItsOwnParity) {
    // The first item's even range runs past 11 and 13; the odd numbers lie on the second item.
    const std::string index = Street("Main St", {{10, 14, 3, 1}, {2, 0, 11, 13}, {20, 24, 21, 23}});
    struct Case {
        int number;
        Lookup result;
        std::size_t item;
    };
    const Case cases[] = {
        {11, Lookup::Found, 2},
        {13, Lookup::Found, 2},
        {12, Lookup::Found, 1},
        {10, Lookup::Found, 1},
        {22, Lookup::Found, 3},
        {21, Lookup::Found, 3},
        // Inside the other parity's range only.
        {15, Lookup::NotFound, 0},
        {-12, Lookup::NotFound, 0},
    };
    for (const Case& c : cases) {
        const databases::address::Match m = Look(index, "Main St", c.number);
        EXPECT_EQ(m.result, c.result) << c.number;
        EXPECT_EQ(m.item, c.item) << c.number;
    }
    // An empty range (low above high) holds nothing, a negative odd number its own range.
    EXPECT_EQ(Look(Street("Elm St", {{2, 0, 3, 1}}), "Elm St", 2).result, Lookup::NotFound);
    EXPECT_EQ(Look(Street("Elm St", {{-4, -2, -5, -3}}), "Elm St", -3).result, Lookup::Found);
    EXPECT_EQ(Look(Street("Elm St", {{-4, -2, 3, 1}}), "Elm St", -3).result, Lookup::NotFound);
}

TEST_F(AddressIndex, OnlyTheFirstRecordOfANameCountsAndNamesMatchExactly) {
    EXPECT_EQ(Look(kTwoStreets, "Main St", 150).result, Lookup::NotFound);
    EXPECT_EQ(Look(kTwoStreets, "main st", 7).result, Lookup::NotFound);
    EXPECT_EQ(Look(kTwoStreets, "Main", 7).result, Lookup::NotFound);
    EXPECT_EQ(Look(kTwoStreets, "Oak St", 7).result, Lookup::NotFound);
    EXPECT_EQ(Look("", "Main St", 7).result, Lookup::NotFound);
    EXPECT_EQ(databases::address::LookUpAddress(dir_.File("none.idx"), "Main St", 7).result,
              Lookup::Missing);
}

TEST_F(AddressIndex, ReadsThroughASmallWindowAcrossItsEnds) {
    std::string bytes;
    for (int i = 0; i < 30; ++i)
        bytes += Street("Street " + std::to_string(i), {{2, 4, 1, 3}, {6, 8, 5, 7}});
    bytes += Street("Last", {{10, 20, 11, 21}});
    for (const std::size_t window : {std::size_t{30}, std::size_t{41}, std::size_t{64}}) {
        const databases::address::Match m = Look(bytes, "Last", 15, window);
        EXPECT_EQ(m.result, Lookup::Found) << window;
        EXPECT_EQ(Look(bytes, "Street 29", 8, window).item, 2u) << window;
    }
    // A field that the whole window cannot hold breaks the format.
    EXPECT_EQ(
        Look(Street(std::string(50, 'x'), {}) + Street("Last", {{10, 20, 11, 21}}), "Last", 15, 30)
            .result,
        Lookup::Damaged);
}

TEST_F(AddressIndex, ABarAsALowByteIsNoSeparator) {
    // 124 is 0x7C 0x00: a single "|" inside the range list, right after the name's separator.
    const databases::address::Match m =
        Look(Street("Bar St", {{124, 130, 125, 131}}), "Bar St", 125);
    ASSERT_EQ(m.result, Lookup::Found);
    EXPECT_EQ(m.range, (RangeItem{124, 130, 125, 131}));
}

struct HostileCase {
    const char* what;
    std::string bytes;
};

TEST_F(AddressIndex, AHostileIndexIsDamagedNotRead) {
    const std::string good = Street("Main St", {{2, 18, 1, 19}});
    const HostileCase cases[] = {
        {"cut inside the range list", Street("Elm St", {{2, 10, 1, 9}}) + good.substr(0, 12)},
        {"cut inside the name", "Elm St||" + Number(2) + "||Mai"},
        {"no final separator", "Main St||" + good.substr(9, 8)},
        {"range list of 7 bytes", "Elm St||1234567||" + good},
        {"range list past the end", "Elm St||" + std::string(3, '\x01')},
        {"empty name", "||||" + good},
        {"only a name", "Main St"},
        {"a lone separator", "||"},
    };
    for (const HostileCase& c : cases) {
        EXPECT_EQ(Look(c.bytes, "Main St", 7).result, Lookup::Damaged) << c.what;
    }
}

TEST(SampleAddressIndex, EveryRoadOfTheSampleMapIsReadWithoutDamage) {
    const std::filesystem::path data = std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data";
    const std::string index = (data / "oak.idx").string();
    const databases::query::RecordScan roads = databases::query::ScanRecordFile(
        (data / "oak0.fil").string(), mapdata::RecordType::MultiPoint);
    ASSERT_FALSE(roads.records.empty());
    for (const databases::query::ListedRecord& road : roads.records) {
        // No house has number -1: the whole index is read for every name.
        EXPECT_EQ(databases::address::LookUpAddress(index, road.name, -1).result, Lookup::NotFound)
            << road.name;
    }
    const databases::address::Match goss =
        databases::address::LookUpAddress(index, "Goss Street", 161);
    ASSERT_EQ(goss.result, Lookup::Found);
    // The road has a point every few feet: 161 falls on its 102nd segment, whose odd range
    // holds 161 and 163 and whose even range none.
    EXPECT_EQ(goss.item, 102u);
    EXPECT_EQ(goss.range, (RangeItem{2, 0, 161, 163}));
}

// ---- The dialog in the program ------------------------------------------------------------

using namespace find_ids;

const std::string kRoads = testbytes::Road("Main St", {{100, 100}, {160, 100}, {160, 160}}) +
                           testbytes::Road("Elm St", {{20, 20}, {20, 80}}) +
                           testbytes::Road("Elm St", {{200, 20}, {260, 20}});
const std::uint32_t kElm1At = static_cast<std::uint32_t>(
    testbytes::Road("Main St", {{100, 100}, {160, 100}, {160, 160}}).size());

const std::string kIndex =
    Street("Main St", {{2, 12, 1, 11}, {14, 24, 13, 23}}) + Street("Elm St", {{2, 20, 1, 21}});

std::map<std::string, std::string> FindMapFiles(const std::string& index) {
    auto files = SampleMapFiles();
    files["usc0.fil"] = kRoads;
    files["usc.idx"] = index;
    return files;
}

class FindDialog : public ::testing::Test {
protected:
    FindDialog() : program_(FindMapFiles(kIndex)) { pt::ResetMessageBoxes(); }

    static DialogStep Type(int id, std::string text) {
        return [id, text](HWND d) { pt::TypeText(d, id, text); };
    }
    static DialogStep Click(int id) {
        return [id](HWND d) { pt::ClickControl(d, id); };
    }
    static DialogStep ExpectChosen(int row) {
        return [row](HWND d) { EXPECT_EQ(pt::ListSelection(d, kStreetList), std::vector{row}); };
    }
    void Find(std::string number, std::string street, std::deque<DialogStep> after = {}) {
        std::deque<DialogStep> steps{Type(kNumberBox, number), Type(kStreetBox, street),
                                     Click(kFind)};
        steps.insert(steps.end(), after.begin(), after.end());
        program_.Command(cmd::kFindAddress, std::move(steps));
    }

    MapProgram program_;
    ReportRecorder recorder_;
};

TEST_F(FindDialog, OpensWithTheRoadNamesAndFindDisabled) {
    std::vector<std::string> entries;
    bool enabled = true;
    std::string caption;
    program_.Command(cmd::kFindAddress, {[&](HWND d) {
                                             caption = GetWindowText(d);
                                             entries = pt::ListEntries(d, kStreetList);
                                             enabled = pt::ControlEnabled(d, kFind);
                                         },
                                         Click(kCancel)});
    EXPECT_EQ(caption, "Find Address");
    EXPECT_EQ(entries, (std::vector<std::string>{"Elm St", "Elm St", "Main St"}));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_TRUE(databases::query::PointIndex().empty());
    EXPECT_EQ(recorder_.status.front(), (std::pair<int, std::string>{1, "Query DataBase"}));
}

TEST_F(FindDialog, FindPlacesTheNumberOnItsSegmentAsAScratchItem) {
    Find("7", "main");
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    ASSERT_TRUE(mapdata::Selection().exists);
    ASSERT_EQ(mapdata::Selection().entries.size(), 1u);
    const mapdata::SelectionEntry& e = mapdata::Selection().entries[0];
    EXPECT_EQ(e.point, (mapdata::WorldPoint{124, 97}));
    EXPECT_EQ(e.record, 0u);
    EXPECT_EQ(e.database, mapdata::kScratchDatabase);
    EXPECT_EQ(e.tag, 'L');
    EXPECT_EQ(program_.ReadFile("usc25.fil"),
              testbytes::Site("7 Main St", " ", " ", " ", " ", {{124, 97}}));
    // The second segment, vertical: even numbers 3 units to the right of it.
    Find("20", "Main St");
    ASSERT_EQ(mapdata::Selection().entries.size(), 2u);
    EXPECT_EQ(mapdata::Selection().entries[1].point, (mapdata::WorldPoint{163, 124}));
    EXPECT_GT(mapdata::Selection().entries[1].record, 0u);
}

TEST_F(FindDialog, TheFoundPointAppearsOnTheMapInRed) {
    const Rgb red{255, 0, 0};
    ASSERT_NE(PixelAt(pt::WindowSurface(program_.main_window()), 124, 97), red);
    Find("7", "Main St");
    // Symbol 1, a 5 x 5 square, in database 25's default pure red.
    const Surface& map = pt::WindowSurface(program_.main_window());
    EXPECT_EQ(PixelAt(map, 124, 97), red);
    EXPECT_EQ(PixelAt(map, 122, 99), red);
    EXPECT_NE(PixelAt(map, 121, 97), red);
}

// A look-up the index cannot answer: one message box over the main window, the dialog still
// open for another try, nothing placed, no fatal error.
TEST_F(FindDialog, LookUpsTheIndexCannotAnswerAreRefusedAndTheDialogStays) {
    struct Case {
        const char* what;
        std::string index;
        const char* number;
        const char* street;
        const char* message;
    };
    const Case cases[] = {
        {"a number beyond the street's ranges", kIndex, "99", "Main St",
         "Cannot Find that Address"},
        {"a street without an index record", Street("Oak St", {{2, 12, 1, 11}}), "7", "Main St",
         "Cannot Find that Address"},
        {"an index cut inside a range list", Street("Elm St", {{2, 20, 1, 21}}).substr(0, 13), "7",
         "Main St", "The address index is damaged"},
        {"an index of control bytes", "Elm St||" + std::string(13, '\x05') + "||" + kIndex, "7",
         "Main St", "The address index is damaged"},
        // Elm St has one segment; the number lies in its index record's second item.
        {"an item for a segment the road lacks",
         Street("Elm St", {{2, 20, 1, 21}, {22, 40, 23, 41}}), "30", "Elm",
         "The address index does not fit the road file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pt::ResetMessageBoxes();
        program_.WriteFile("usc.idx", c.index);
        bool open_after = false;
        Find(c.number, c.street,
             {[&](HWND d) { open_after = pt::ActiveDialog() == d; }, Click(kCancel)});
        ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
        const pt::MessageBoxRecord& box = pt::MessageBoxesShown()[0];
        EXPECT_EQ(box.caption, "Terravex Find");
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.flags & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(box.owner, program_.main_window());
        EXPECT_TRUE(open_after);
        EXPECT_TRUE(recorder_.fatals.empty());
        EXPECT_FALSE(mapdata::Selection().exists);
        EXPECT_FALSE(program_.ReadFile("usc25.fil").has_value());
    }
}

TEST_F(FindDialog, FindWithNoRoadChosenReadsNoRecord) {
    bool enabled = false;
    program_.Command(cmd::kFindAddress,
                     {Type(kNumberBox, "7"), [](HWND d) { SetDlgItemText(d, kStreetBox, "zzz"); },
                      [&](HWND d) {
                          EXPECT_TRUE(pt::ListSelection(d, kStreetList).empty());
                          enabled = pt::ControlEnabled(d, kFind);
                          // Any read of a road from here on would be a fatal error.
                          program_.WriteFile("usc0.fil", "");
                      },
                      Click(kFind), Click(kCancel)});
    EXPECT_TRUE(enabled);
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(pt::MessageBoxesShown()[0].text, "Cannot Find that Address");
    EXPECT_TRUE(recorder_.fatals.empty());
    EXPECT_FALSE(mapdata::Selection().exists);
}

TEST_F(FindDialog, AMissingIndexClosesTheDialogAndPlacesNothing) {
    // Removed while the dialog is open, after the program compared the map's files.
    program_.Command(cmd::kFindAddress,
                     {[this](HWND) { std::filesystem::remove(program_.Path("usc.idx")); },
                      Type(kNumberBox, "7"), Type(kStreetBox, "Main St"), Click(kFind)});
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    EXPECT_FALSE(mapdata::Selection().exists);
    EXPECT_FALSE(program_.ReadFile("usc25.fil").has_value());
}

TEST_F(FindDialog, FindNeedsBothBoxes) {
    std::vector<bool> enabled;
    const auto look = [&](HWND d) { enabled.push_back(pt::ControlEnabled(d, kFind)); };
    program_.Command(cmd::kFindAddress,
                     {Type(kNumberBox, "7"), look, Click(kFind), Type(kStreetBox, "Ma"), look,
                      Type(kNumberBox, "\b"), look, Click(kCancel)});
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    EXPECT_FALSE(mapdata::Selection().exists);
}

TEST_F(FindDialog, RoadsOfOneNameComeInTurnAsTheStreetBoxNotifies) {
    // Setting the text notifies twice: the first Elm St, then the second. Each further change
    // notice takes the next one, wrapping round past "Main St", which does not match; the
    // focus coming and going moves nothing.
    std::vector<std::vector<int>> chosen;
    const auto look = [&](HWND d) { chosen.push_back(pt::ListSelection(d, kStreetList)); };
    const auto notify = [](int code) {
        return [code](HWND d) {
            SendMessage(d, WM_COMMAND, WPARAM(kStreetBox),
                        MakeNotifyParam(GetDlgItem(d, kStreetBox), code));
        };
    };
    program_.Command(
        cmd::kFindAddress,
        {[](HWND d) { SetDlgItemText(d, kStreetBox, "elm"); }, look, notify(EN_CHANGE), look,
         notify(EN_UPDATE), look, notify(EN_KILLFOCUS), notify(EN_SETFOCUS), look, Click(kCancel)});
    EXPECT_EQ(chosen, (std::vector<std::vector<int>>{{1}, {0}, {1}, {1}}));
}

// Where 5 lies on the first Elm St, (20, 20) to (20, 80).
constexpr mapdata::WorldPoint kFiveOnElm{17, 68};

// Either Elm St chosen in the list stays chosen, and Enter finds; the index describes the first
// road record of the name, so the number goes on that one, whichever was chosen.
TEST_F(FindDialog, AChosenRoadStaysChosenAndEnterFindsOnTheFirstRoadOfItsName) {
    std::vector<std::uint32_t> chosen;
    for (const int row : {1, 0}) {
        program_.Command(
            cmd::kFindAddress,
            {Type(kNumberBox, "5"), [row](HWND d) { pt::ClickListEntry(d, kStreetList, row); },
             ExpectChosen(row),
             [&](HWND d) {
                 EXPECT_EQ(pt::ControlText(d, kStreetBox), "Elm St");
                 chosen.push_back(static_cast<std::uint32_t>(
                     SendDlgItemMessage(d, kStreetList, LB_GETITEMDATA, WPARAM(row))));
             },
             [](HWND d) { pt::DialogKey(d, VK_RETURN); }});
        EXPECT_EQ(pt::ActiveDialog(), HWND{0});
        ASSERT_FALSE(mapdata::Selection().entries.empty());
        EXPECT_EQ(mapdata::Selection().entries.back().point, kFiveOnElm) << row;
    }
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_NE(chosen[0], chosen[1]) << "both roads of the name were chosen in turn";
    EXPECT_TRUE(chosen[0] == kElm1At || chosen[1] == kElm1At);
    ASSERT_EQ(mapdata::Selection().entries.size(), 2u);
}

// A street of two road records whose first has more segments, as a street of two pieces
// imported before tvx joined them: typing the name leaves the second record chosen, and the
// number is found on the first record's second segment, where its index item lies.
TEST_F(FindDialog, ANameOfSeveralRoadsIsLookedUpOnItsFirstRoad) {
    const std::string first = testbytes::Road("Oak St", {{10, 300}, {70, 300}, {70, 360}});
    program_.WriteFile("usc0.fil", first + testbytes::Road("Oak St", {{500, 40}, {560, 40}}));
    program_.WriteFile("usc.idx", Street("Oak St", {{2, 12, 1, 11}, {14, 24, 13, 23}}));
    program_.Command(cmd::kFindAddress, {Type(kNumberBox, "20"), Type(kStreetBox, "Oak St"),
                                         ExpectChosen(1), Click(kFind)});
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    ASSERT_EQ(mapdata::Selection().entries.size(), 1u);
    // On the vertical segment (70, 300) to (70, 360): 20 is 6 of 10 steps from 14 at (70, 360).
    EXPECT_EQ(mapdata::Selection().entries[0].point, (mapdata::WorldPoint{73, 324}));
    Find("7", "Oak St");
    ASSERT_EQ(mapdata::Selection().entries.size(), 2u);
    EXPECT_EQ(mapdata::Selection().entries[1].point, (mapdata::WorldPoint{34, 297}));
}

// The street shown is the street looked up: clicking "Find" (the focus leaves the street box)
// keeps the road that the box chose, and a street the list lacks places nothing even where an
// earlier choice is still selected.
TEST_F(FindDialog, FindLooksUpTheStreetTheBoxShows) {
    program_.Command(cmd::kFindAddress, {Type(kNumberBox, "5"),
                                         [](HWND d) { SetDlgItemText(d, kStreetBox, "Elm St"); },
                                         ExpectChosen(1), Click(kFind)});
    ASSERT_EQ(mapdata::Selection().entries.size(), 1u);
    EXPECT_EQ(mapdata::Selection().entries[0].point, kFiveOnElm);

    bool open_after = false;
    program_.Command(
        cmd::kFindAddress,
        {Type(kNumberBox, "7"), [](HWND d) { pt::ClickListEntry(d, kStreetList, 2); },
         ExpectChosen(2), [](HWND d) { SetDlgItemText(d, kStreetBox, "Nowhere"); }, ExpectChosen(2),
         Click(kFind), [&](HWND d) { open_after = pt::ActiveDialog() == d; }, Click(kCancel)});
    EXPECT_TRUE(open_after);
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(pt::MessageBoxesShown()[0].text, "Cannot Find that Address");
    EXPECT_EQ(mapdata::Selection().entries.size(), 1u);
    EXPECT_EQ(program_.ReadFile("usc25.fil"),
              testbytes::Site("5 Elm St", " ", " ", " ", " ", {{kFiveOnElm}}));
}

TEST_F(FindDialog, AChosenNameWithAFullStopIsShownWhole) {
    program_.WriteFile("usc0.fil", testbytes::Road("St. Marks", {{10, 10}, {70, 10}}) +
                                       testbytes::Road("St. Mark", {{10, 50}, {70, 50}}));
    program_.WriteFile(
        "usc.idx", Street("St. Marks", {{2, 12, 1, 11}}) + Street("St. Mark", {{2, 12, 1, 11}}));
    std::string shown;
    program_.Command(cmd::kFindAddress,
                     {Type(kNumberBox, "2"), [](HWND d) { pt::ClickListEntry(d, kStreetList, 1); },
                      [&](HWND d) { shown = pt::ControlText(d, kStreetBox); }, Click(kFind)});
    EXPECT_EQ(shown, "St. Marks");
    ASSERT_EQ(mapdata::Selection().entries.size(), 1u);
    EXPECT_EQ(mapdata::Selection().entries[0].point, (mapdata::WorldPoint{70, 13}));
}

TEST_F(FindDialog, TwoFindsAddTwoItemsAndWipeClearRemovesThem) {
    Find("7", "Main St");
    Find("8", "Main St");
    ASSERT_EQ(mapdata::Selection().entries.size(), 2u);
    EXPECT_EQ(mapdata::Selection().entries[1].point, (mapdata::WorldPoint{124, 103}));
    const std::string scratch = *program_.ReadFile("usc25.fil");
    EXPECT_EQ(scratch, testbytes::Site("7 Main St", " ", " ", " ", " ", {{124, 97}}) +
                           testbytes::Site("8 Main St", " ", " ", " ", " ", {{124, 103}}));
    program_.Command(cmd::kWipeClear);
    EXPECT_FALSE(mapdata::Selection().exists);
    EXPECT_FALSE(program_.ReadFile("usc25.fil").has_value());
}

TEST_F(FindDialog, ALongNameIsStoredCutTo19) {
    program_.WriteFile("usc0.fil", testbytes::Road("Martin Luther King", {{10, 10}, {70, 10}}));
    program_.WriteFile("usc.idx", Street("Martin Luther King", {{1000, 1200, 1001, 1201}}));
    Find("1100", "Martin");
    ASSERT_EQ(mapdata::Selection().entries.size(), 1u);
    EXPECT_EQ(program_.ReadFile("usc25.fil"),
              testbytes::Site("1100 Martin Luther ", " ", " ", " ", " ", {{40, 13}}));
}

}  // namespace
