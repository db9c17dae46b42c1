/*
 * Checks the scan that lists a database file's records and indexes their points, and the step that
 * copies chosen records' points into a selection. The scan tests build record bytes in memory,
 * note the offset at which each record starts, write the bytes out through the fixture and compare
 * the result with what was built. The selection tests use no file and pass a small hand-written
 * index straight to AddRecordsToSelection. The record offset joins the two halves: the scan stamps
 * it on each point, and the addition finds a record's points by it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "databases/queryscan.h"
#include "databases/queryselection.h"
#include "mapdata/selection.h"
#include "tests/support/record_bytes.h"
#include "tests/support/tempdir.h"

using databases::query::IndexPoint;
using databases::query::ListedRecord;
using databases::query::RecordScan;
using databases::query::ScanRecordFile;
using mapdata::RecordType;

namespace {

// Googletest builds a new fixture for each test, so tests do not see each other's directory.
// Within one test every Scan call writes the same db.fil, so a later call stands on the new bytes
// replacing the old ones.
class QueryScan : public ::testing::Test {
protected:
    RecordScan Scan(const std::string& bytes, RecordType type = RecordType::MultiPoint,
                    std::size_t window = databases::query::kScanWindowBytes) {
        testbytes::WriteFile(dir_.path() / "db.fil", bytes);
        return ScanRecordFile(dir_.File("db.fil"), type, window);
    }
    TempDir dir_;
};

// Offsets are kept in 32 bits, while sizes here are std::size_t. The cast is explicit because the
// braced initialisers below would reject a narrowing conversion.
std::uint32_t Offset(std::size_t n) {
    return static_cast<std::uint32_t>(n);
}

// The index entries of a record: its points, the first 'M' and the rest 'L'.
std::vector<IndexPoint> Indexed(const std::vector<mapdata::WorldPoint>& points,
                                std::size_t record) {
    std::vector<IndexPoint> out;
    // Every point carries the offset of the record's first byte, not its own position. A record
    // without points gives an empty list.
    for (std::size_t i = 0; i < points.size(); ++i)
        out.push_back({i == 0 ? 'M' : 'L', points[i], Offset(record)});
    return out;
}

TEST_F(QueryScan, ListsEveryRecordInFileOrderAndIndexesItsPoints) {
    const std::string a = testbytes::Road("Main", {{1, 2}, {3, 4}});
    // A record without points must still be listed, yet it adds nothing to the index, so the
    // expected points go straight from the first record to the third.
    const std::string b = testbytes::Road("Empty", {});
    const std::string c = testbytes::Road("!ld", {{-5, 7}});  // deleted, listed all the same
    const RecordScan scan = Scan(a + b + c);
    EXPECT_EQ(scan.error, databases::query::ScanError::None);
    EXPECT_FALSE(scan.cut_off);
    EXPECT_EQ(scan.records,
              (std::vector<ListedRecord>{
                  {"Main", 0}, {"Empty", Offset(a.size())}, {"!ld", Offset(a.size() + b.size())}}));
    std::vector<IndexPoint> expected = Indexed({{1, 2}, {3, 4}}, 0);
    const auto deleted = Indexed({{-5, 7}}, a.size() + b.size());
    expected.insert(expected.end(), deleted.begin(), deleted.end());
    EXPECT_EQ(scan.points, expected);
}

// The name and four more fields come before the point, and the scan is told so only by the record
// type. Blank fields are written as a single space.
TEST_F(QueryScan, ASinglePointRecordHasFiveFieldsBeforeItsPoint) {
    const std::string a = testbytes::Site("Austin", "TX", " ", " ", "aus", {{10, 20}});
    const std::string b = testbytes::Site("Boston", "MA", " ", " ", " ", {{30, 40}});
    const RecordScan scan = Scan(a + b, RecordType::SinglePoint);
    EXPECT_EQ(scan.records,
              (std::vector<ListedRecord>{{"Austin", 0}, {"Boston", Offset(a.size())}}));
    std::vector<IndexPoint> expected = Indexed({{10, 20}}, 0);
    expected.push_back({'M', {30, 40}, Offset(a.size())});
    EXPECT_EQ(scan.points, expected);
    // Read as a line database the same bytes split differently; no record spans the end.
    EXPECT_NE(Scan(a + b, RecordType::MultiPoint).records, scan.records);
}

TEST_F(QueryScan, AFileLongerThanTheWindowListsEveryRecordOnce) {
    std::string bytes;
    std::vector<ListedRecord> records;
    std::vector<IndexPoint> points;
    // The file outgrows three windows by at least 777 bytes, so one filling of the window cannot
    // cover it and records have to be carried over from one filling to the next.
    for (int i = 0; bytes.size() < 3 * databases::query::kScanWindowBytes + 777; ++i) {
        // Lengths vary so that window edges fall at different places within records: records 0,
        // 97, 194 and so on have 150 points, the others 1 to 10. Record 13, for example, has 4.
        const auto line = testbytes::Line(i % 97 == 0 ? 150 : 1 + i % 10, i, i % 50);
        const std::string name = "Road number " + std::to_string(i);
        // The size of the bytes so far is the offset of the record about to be added, so the name
        // and the points must be noted before the record is appended.
        records.push_back({name, Offset(bytes.size())});
        const auto indexed = Indexed(line, bytes.size());
        points.insert(points.end(), indexed.begin(), indexed.end());
        bytes += testbytes::Road(name, line);
    }
    // At the index's capacity the scan stops adding points, and the comparison below would then
    // fail for a reason that has nothing to do with windows.
    ASSERT_LT(points.size(), std::size_t{mapdata::kMaxMapPoints});
    const RecordScan scan = Scan(bytes);
    EXPECT_EQ(scan.records, records);
    EXPECT_EQ(scan.points, points);
    // A window of any size down to one that holds just a record gives the same.
    for (std::size_t window : {2100u, 4096u, 39999u}) {
        const RecordScan small = Scan(bytes, RecordType::MultiPoint, window);
        EXPECT_EQ(small.records, records) << window;
        EXPECT_EQ(small.points, points) << window;
    }
}

TEST_F(QueryScan, AMissingFileListsNothingAndIsNotCreated) {
    // Calls the scan directly, because the fixture's Scan would first create the file. The last
    // check catches an open mode that creates what it cannot find.
    const RecordScan scan = ScanRecordFile(dir_.File("none.fil"), RecordType::MultiPoint);
    EXPECT_EQ(scan.error, databases::query::ScanError::Open);
    EXPECT_TRUE(scan.records.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "none.fil"));
}

TEST_F(QueryScan, AFileCutAtAnyLengthListsWhatEndedAndIndexesWholeRecords) {
    const std::string a = testbytes::Road("First", {{1, 1}, {2, 2}});
    const std::string b = testbytes::Road("Second", {{3, 3}, {4, 4}, {5, 5}});
    const std::string whole = a + b;
    // Runs through each possible length, from the empty file to the whole one. A name is expected
    // as soon as its separator is there, but points only once the entire record is.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        const RecordScan scan = Scan(whole.substr(0, cut));
        std::vector<ListedRecord> records;
        std::size_t points = 0;
        if (cut >= 7)  // "First||"
            records.push_back({"First", 0});
        // The count is set, not added to: 2 once the first record is whole, then 5 when the second
        // brings its 3. Between those lengths the second record may be listed with none of its
        // points indexed.
        if (cut >= a.size())
            points = 2;
        if (cut >= a.size() + 8)  // "Second||"
            records.push_back({"Second", Offset(a.size())});
        if (cut == whole.size())
            points = 5;
        EXPECT_EQ(scan.records, records) << cut;
        EXPECT_EQ(scan.points.size(), points) << cut;
        // Three lengths count as clean ends: nothing at all, exactly one record and both records.
        // A cut at 3 leaves "Fir", which lists nothing but still reports the file as cut off.
        EXPECT_EQ(scan.cut_off, cut != 0 && cut != a.size() && cut != whole.size()) << cut;
    }
}

TEST_F(QueryScan, ARecordOfMoreThan200PointsKeepsThemAll) {
    const auto line = testbytes::Line(250);
    const std::string next = testbytes::Road("Next", {{9, 9}});
    const std::string big = testbytes::Road("Long", line);
    const RecordScan scan = Scan(big + next);
    ASSERT_EQ(scan.records.size(), 2u);
    EXPECT_EQ(scan.records[1], (ListedRecord{"Next", Offset(big.size())}));
    EXPECT_EQ(scan.points.size(), 251u);
    // Index 249 is the last point of the long record, which starts at offset 0. The 251st entry
    // belongs to the record after it, which shows that the scan found the true end of the long
    // one.
    EXPECT_EQ(scan.points[249], (IndexPoint{'L', line[249], 0}));
}

TEST_F(QueryScan, ASeparatorInsideAPointDoesNotEndThePointList) {
    // x 0x7C7C; y 0x7C00 before the final separator ("|||"); x 0x7C00 with y 0x007C.
    const std::vector<mapdata::WorldPoint> odd = {{1, 1}, {0x7C7C, 5}, {6, 0x7C00}, {0x7C00, 0x7C}};
    // '|' is 0x7C and the low byte comes first, so {0x7C00, 0x7C} is stored as 00 7C 7C 00, with a
    // separator lying across x and y. With y 0x7C00 last, a plain search would match one byte
    // early. The list's end therefore has to be looked for in steps of whole points.
    for (std::size_t i = 1; i < odd.size(); ++i) {
        const std::vector<mapdata::WorldPoint> points = {odd[0], odd[i]};
        const std::string a = testbytes::Road("Odd", points);
        const std::string b = testbytes::Road("After", {{2, 3}});
        const RecordScan scan = Scan(a + b);
        EXPECT_EQ(scan.records,
                  (std::vector<ListedRecord>{{"Odd", 0}, {"After", Offset(a.size())}}))
            << i;
        std::vector<IndexPoint> expected = Indexed(points, 0);
        expected.push_back({'M', {2, 3}, Offset(a.size())});
        EXPECT_EQ(scan.points, expected) << i;
    }
}

TEST_F(QueryScan, ARecordLongerThanTheWindowEndsTheScan) {
    const std::string first = testbytes::Road("Short", {{1, 1}});
    const std::string huge = "Huge||" + std::string(5000, 'x');  // no final separator in reach
    const std::string after = testbytes::Road("Later", {{2, 2}});
    // The long record takes over 5000 bytes against a window of 3000, so its end is never in view.
    // Its name is listed because that part fits, its points are not indexed, and the scan does not
    // go on to "Later" although that record is intact.
    const RecordScan scan = Scan(first + huge + "||" + after, RecordType::MultiPoint, 3000);
    EXPECT_TRUE(scan.cut_off);
    EXPECT_EQ(scan.records,
              (std::vector<ListedRecord>{{"Short", 0}, {"Huge", Offset(first.size())}}));
    EXPECT_EQ(scan.points.size(), 1u);
}

TEST_F(QueryScan, NamesAreCutToTheirCapacity) {
    const RecordScan scan = Scan(testbytes::Road("A name much longer than nineteen", {{1, 1}}));
    ASSERT_EQ(scan.records.size(), 1u);
    // Nineteen characters are kept, and the nineteenth is the space after "longer", so the cut
    // does not trim blanks.
    EXPECT_EQ(scan.records[0].name, "A name much longer ");
}

TEST_F(QueryScan, TheIndexEndsWithTheLastRecordWhosePointsAllFit) {
    std::string bytes;
    const auto line = testbytes::Line(200);
    const int whole = mapdata::kMaxMapPoints / 200;  // 91 records fit, the 92nd does not
    for (int i = 0; i < whole + 3; ++i)
        bytes += testbytes::Road("R" + std::to_string(i), line);
    const RecordScan scan = Scan(bytes);
    EXPECT_TRUE(scan.index_full);
    // A full index does not stop the listing: all 94 records are named, while the points end after
    // 91 times 200, which is 18200. No part of the 92nd record's points is kept.
    EXPECT_EQ(scan.records.size(), std::size_t(whole + 3));
    EXPECT_EQ(scan.points.size(), std::size_t(whole * 200));
    EXPECT_EQ(scan.points.back().record, scan.records[std::size_t(whole - 1)].offset);
}

// --- additions to the selection ---

TEST(QuerySelectionAdd, AppendsTheRecordsInTheOrderChosenAndAccumulates) {
    const std::vector<IndexPoint> index = {
        {'M', {1, 1}, 0}, {'L', {2, 2}, 0}, {'M', {3, 3}, 20}, {'M', {4, 4}, 40}};
    mapdata::QuerySelection selection;
    // Offset 40 brings one point and offset 0 brings two. The "no record" mark and 77, which no
    // point carries, are passed over without an error, so three entries result.
    const std::uint32_t chosen[] = {40, 0, databases::query::kNoRecord, 77};
    EXPECT_EQ(databases::query::AddRecordsToSelection(selection, 3, chosen, index),
              databases::query::AddResult::Added);
    EXPECT_TRUE(selection.exists);
    ASSERT_EQ(selection.entries.size(), 3u);
    EXPECT_EQ(selection.entries[0].point, (mapdata::WorldPoint{4, 4}));
    EXPECT_EQ(selection.entries[0].record, 40u);
    EXPECT_EQ(selection.entries[1].tag, 'M');
    EXPECT_EQ(selection.entries[2].tag, 'L');
    EXPECT_EQ(selection.entries[2].record, 0u);
    for (const mapdata::SelectionEntry& e : selection.entries)
        EXPECT_EQ(e.database, 3);
    // A second call appends to what is there: the two points of record 0 become entries 3 and 4
    // and carry the new database number.
    const std::uint32_t again[] = {0};
    databases::query::AddRecordsToSelection(selection, 5, again, index);
    ASSERT_EQ(selection.entries.size(), 5u);
    EXPECT_EQ(selection.entries[4].database, 5);
}

// What a query adds, by its definition: for each chosen record, the whole index walked in
// order for that record's points.
std::vector<mapdata::SelectionEntry> WalkedWhole(std::span<const std::uint32_t> chosen,
                                                 std::span<const IndexPoint> index, int db,
                                                 std::size_t room) {
    // This plain double loop is the reference the real function is compared with. A record chosen
    // twice is added twice, and one that is not in the index adds nothing.
    std::vector<mapdata::SelectionEntry> out;
    for (const std::uint32_t record : chosen) {
        for (const IndexPoint& point : index) {
            if (point.record != record || record == databases::query::kNoRecord)
                continue;
            // The room is checked before each addition, so the list may stop in the middle of a
            // record and never exceeds the room given.
            if (out.size() == room)
                return out;
            out.push_back({point.point, record, static_cast<std::int16_t>(db), point.tag});
        }
    }
    return out;
}

bool SameEntries(const std::vector<mapdata::SelectionEntry>& a,
                 const std::vector<mapdata::SelectionEntry>& b) {
    // The form of std::equal with both end iterators also returns false when the lengths differ,
    // so a missing or surplus entry is noticed.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const mapdata::SelectionEntry& x, const mapdata::SelectionEntry& y) {
                          return x.point == y.point && x.record == y.record &&
                                 x.database == y.database && x.tag == y.tag;
                      });
}

TEST(QuerySelectionAdd, EachRecordsPointsComeInIndexOrderWhateverOrderTheIndexIsIn) {
    struct Case {
        const char* what;
        std::vector<IndexPoint> index;
        std::vector<std::uint32_t> chosen;
        std::size_t room;  // entries the selection still has room for
    };
    // In the first case 40, 0, 40 and 20 give 2 + 2 + 2 + 1, or 7 entries. The second scatters a
    // record's points through the index, so code that expects them side by side would lose some.
    const Case cases[] = {
        {"file order, chosen out of order and twice",
         {{'M', {1, 1}, 0},
          {'L', {2, 2}, 0},
          {'M', {3, 3}, 20},
          {'M', {4, 4}, 40},
          {'L', {5, 5}, 40}},
         {40, 0, 40, 99, databases::query::kNoRecord, 20},
         100},
        {"a record's points apart and records out of order",
         {{'M', {1, 1}, 40},
          {'M', {2, 2}, 0},
          {'L', {3, 3}, 40},
          {'L', {4, 4}, 0},
          {'M', {5, 5}, 20},
          {'L', {6, 6}, 40}},
         {0, 40, 20, 0},
         100},
        {"the capacity reached inside a record",
         {{'M', {1, 1}, 0}, {'L', {2, 2}, 0}, {'L', {3, 3}, 0}, {'M', {4, 4}, 9}},
         {9, 0},
         2},
        {"an empty index", {}, {0, 1}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mapdata::QuerySelection selection;
        selection.exists = true;
        // Filler entries take up all but the wanted room, so the capacity is reached after a
        // handful of points.
        selection.entries.resize(std::size_t(mapdata::kMaxSelectionEntries) - c.room);
        const auto result =
            databases::query::AddRecordsToSelection(selection, 7, c.chosen, c.index);
        const std::vector<mapdata::SelectionEntry> expected =
            WalkedWhole(c.chosen, c.index, 7, c.room);
        // One more place than there is tells a selection that was exactly filled from one that ran
        // out. With room for 2 and chosen {9, 0}, a room of 3 yields 3 entries, so a point was
        // left out and Full is expected.
        const bool full = WalkedWhole(c.chosen, c.index, 7, c.room + 1).size() > c.room;
        EXPECT_EQ(result,
                  full ? databases::query::AddResult::Full : databases::query::AddResult::Added);
        // Skips the filler, leaving only what the call appended.
        const std::vector<mapdata::SelectionEntry> added(
            selection.entries.begin() + std::ptrdiff_t(mapdata::kMaxSelectionEntries - c.room),
            selection.entries.end());
        EXPECT_TRUE(SameEntries(added, expected))
            << added.size() << " added, " << expected.size() << " expected";
    }
}

TEST(QuerySelectionAdd, StopsAtTheCapacity) {
    mapdata::QuerySelection selection;
    selection.exists = true;
    // One place is left, so only the first point of record 0 goes in. Unlike the scan's index,
    // which takes a record's points whole or not at all, a selection keeps the part that fitted.
    selection.entries.resize(mapdata::kMaxSelectionEntries - 1);
    const std::vector<IndexPoint> index = {{'M', {1, 1}, 0}, {'L', {2, 2}, 0}, {'M', {3, 3}, 9}};
    const std::uint32_t chosen[] = {0, 9};
    EXPECT_EQ(databases::query::AddRecordsToSelection(selection, 1, chosen, index),
              databases::query::AddResult::Full);
    ASSERT_EQ(selection.entries.size(), std::size_t(mapdata::kMaxSelectionEntries));
    EXPECT_EQ(selection.entries.back().point, (mapdata::WorldPoint{1, 1}));
}

}  // namespace
