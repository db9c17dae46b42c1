/*
 * Checks the bytes WriteRecord puts on disk and the fields ReadRecord gets back, for single-point
 * and multi-point databases. The file tests share the fixture's record_: Fill and direct
 * assignments prepare it, WriteRecord takes the number of points as a separate argument, and
 * ReadRecord overwrites the same buffer. Expected bytes are built by Site and Road, so reader and
 * writer can be checked apart from each other. Failures show up in reports_.fatals as well as in
 * the return values. The later tests cover a full disk, damaged input, reading passes and the two
 * lower-level functions SplitRecord and ReadBlock.
 */
#include "mapdata/record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "mapdata/recordops.h"
#include "mapdata/session.h"
#include "tests/mapdata/map_fixture.h"
#include "tests/support/record_bytes.h"

namespace {

using namespace testbytes;
using mapdata::kNoOffset;

class RecordFileTest : public MapFixture {
protected:
    // Sets only the name and the leading points. Texts, map code, piece starts and later points
    // keep what an earlier step left in record_, so a test that depends on them must set them
    // itself. The list must not be longer than the buffer's point array.
    void Fill(const std::string& name, std::vector<mapdata::WorldPoint> points) {
        record_.name = name;
        for (std::size_t i = 0; i < points.size(); ++i)
            record_.points[i] = points[i];
    }
};

TEST_F(RecordFileTest, NewMapRoadFileIsSixteenBytes) {
    Fill("default", {{1, 1}});
    // An append returns the offset at which the new record starts, which is 0 in a file that was
    // empty or not there.
    EXPECT_EQ(mapdata::WriteRecord(0, 0, mapdata::kAppendRecord, 1, record_), 0u);
    const std::string expected("\x64\x65\x66\x61\x75\x6C\x74\x7C\x7C\x4D\x01\x00\x01\x00\x7C\x7C",
                               16);
    EXPECT_EQ(ReadFile(Path("usc0.fil")), expected);

    // Cleared so that the values checked below can only have come from the file.
    record_ = mapdata::RecordBuffer{};
    EXPECT_EQ(mapdata::ReadRecord(0, 0, record_), 1);
    EXPECT_EQ(record_.name, "default");
    EXPECT_EQ(record_.points[0], (mapdata::WorldPoint{1, 1}));
    EXPECT_TRUE(reports_.fatals.empty());
}

TEST_F(RecordFileTest, EmptyTextsAreStoredAndReadAsOneBlank) {
    Fill("Depot", {{10, 20}});
    // An empty field would put two separators next to each other. The writer stores a blank
    // instead, and the reader hands that blank back rather than an empty text.
    record_.texts = {"", "", ""};
    record_.map_code = "";
    EXPECT_EQ(mapdata::WriteRecord(kSiteDb, 0, mapdata::kAppendRecord, 1, record_), 0u);
    EXPECT_EQ(ReadFile(Path("usc3.fil")), Site("Depot", " ", " ", " ", " ", {{10, 20}}));

    EXPECT_EQ(mapdata::ReadRecord(kSiteDb, 0, record_), 1);
    EXPECT_EQ(record_.texts[0], " ");
    EXPECT_EQ(record_.texts[1], " ");
    EXPECT_EQ(record_.texts[2], " ");
    EXPECT_EQ(record_.map_code, " ");
}

TEST_F(RecordFileTest, HandMadeSinglePointRecordReadsFieldByField) {
    // The literal is split after \x9F because the following e is a hexadecimal digit and would be
    // taken as part of the escape.
    const std::string first = Site("Harbour", "Pier 4", "open 24h",
                                   "Stra\xC3\x9F"
                                   "e",
                                   "sfo", {{300, 400}});
    WriteFile(Path("usc3.fil"), first + Site("Mill", "a", "b", "c", "nyc", {{1, 2}, {3, 4}}));

    EXPECT_EQ(mapdata::ReadRecord(kSiteDb, 0, record_), 1);
    EXPECT_EQ(record_.name, "Harbour");
    EXPECT_EQ(record_.texts[0], "Pier 4");
    EXPECT_EQ(record_.texts[1], "open 24h");
    EXPECT_EQ(record_.texts[2],
              "Stra\xC3\x9F"
              "e");
    EXPECT_EQ(record_.map_code, "sfo");
    EXPECT_EQ(record_.points[0], (mapdata::WorldPoint{300, 400}));

    // The second record starts where the first one ends, so the first one's length is its offset.
    // Its two points are both read, although the database is a single-point one.
    EXPECT_EQ(mapdata::ReadRecord(kSiteDb, static_cast<std::uint32_t>(first.size()), record_), 2);
    EXPECT_EQ(record_.name, "Mill");
    EXPECT_EQ(record_.map_code, "nyc");
    EXPECT_EQ(record_.points[1], (mapdata::WorldPoint{3, 4}));
}

TEST_F(RecordFileTest, MultiPointRecordLeavesTextsEmpty) {
    // Old values in the buffer show that reading a multi-point record empties the fields such a
    // record doesn't have.
    record_.texts = {"old", "old", "old"};
    record_.map_code = "old";
    WriteFile(Path("usc4.fil"), Road("Ring Road", {{-5, 7}, {8, -9}, {1000, 2000}}));
    EXPECT_EQ(mapdata::ReadRecord(kLineDb, 0, record_), 3);
    EXPECT_EQ(record_.name, "Ring Road");
    EXPECT_EQ(record_.texts, (std::array<std::string, 3>{"", "", ""}));
    EXPECT_EQ(record_.map_code, "");
    EXPECT_EQ(record_.points[0], (mapdata::WorldPoint{-5, 7}));
    EXPECT_EQ(record_.points[2], (mapdata::WorldPoint{1000, 2000}));

    Fill("Bypass", {{1, 2}, {3, 4}});
    // A multi-point record has no room for these texts, so the writer has to leave them out of the
    // file.
    record_.texts = {"ignored", "ignored", "ignored"};
    const std::uint32_t at = mapdata::WriteRecord(kLineDb, 0, mapdata::kAppendRecord, 2, record_);
    const std::string written = ReadFile(Path("usc4.fil")).substr(at);
    EXPECT_EQ(written, Road("Bypass", {{1, 2}, {3, 4}}));
}

TEST_F(RecordFileTest, ARoadOfPiecesKeepsItsPiecesThroughReadAndWrite) {
    // Two pieces and a third that a tag other than 'L' starts, as the drawing moves there; the
    // first point is written with a move whatever its tag.
    const std::string pieces = std::string("Oak St||") + Point('L', 0, 0) + Point('L', 10, 0) +
                               Point('M', 50, 0) + Point('L', 60, 0) + Point('X', 90, 0) +
                               Point('L', 95, 0) + "||";
    WriteFile(Path("usc0.fil"), pieces);
    // Set throughout beforehand, so that a flag the reader fails to clear shows up.
    record_.piece_starts.fill(true);
    ASSERT_EQ(mapdata::ReadRecord(0, 0, record_), 6);
    // Points 2 and 4 have the tags 'M' and 'X' and start pieces. Point 0 is not flagged, since a
    // line's first point starts one anyway.
    EXPECT_EQ(std::vector<bool>(record_.piece_starts.begin(), record_.piece_starts.begin() + 8),
              (std::vector<bool>{false, false, true, false, true, false, false, false}));
    // Writing turns the flags back into tags: the first point and each flagged one get 'M', the
    // others 'L'. The 'X' is therefore not preserved, but the piece it started is.
    const std::uint32_t at = mapdata::WriteRecord(0, 0, mapdata::kAppendRecord, 6, record_);
    EXPECT_EQ(ReadFile(Path("usc0.fil")).substr(at),
              std::string("Oak St||") + Point('M', 0, 0) + Point('L', 10, 0) + Point('M', 50, 0) +
                  Point('L', 60, 0) + Point('M', 90, 0) + Point('L', 95, 0) + "||");
    // A record of one line read into the same buffer leaves no piece start behind.
    WriteFile(Path("usc4.fil"), Road("Elm St", {{1, 2}, {3, 4}, {5, 6}}));
    ASSERT_EQ(mapdata::ReadRecord(kLineDb, 0, record_), 3);
    EXPECT_EQ(std::count(record_.piece_starts.begin(), record_.piece_starts.end(), true), 0);
}

TEST_F(RecordFileTest, ZeroPointRecordIsItsTextPartAndTheFinalSeparator) {
    Fill("Nowhere", {});
    EXPECT_EQ(mapdata::WriteRecord(kLineDb, 0, mapdata::kAppendRecord, 0, record_), 0u);
    // With no points between them, the separator after the name and the final one stand side by
    // side, giving four bars.
    EXPECT_EQ(ReadFile(Path("usc4.fil")), "Nowhere||||");
    record_.points[0] = {42, 42};
    EXPECT_EQ(mapdata::ReadRecord(kLineDb, 0, record_), 0);
    EXPECT_EQ(record_.name, "Nowhere");
    EXPECT_EQ(record_.points[0],
              (mapdata::WorldPoint{42, 42}));  // beyond the count: left as it was
}

TEST_F(RecordFileTest, TwoHundredPointsOnDiskReadAsOneHundredNinetyNine) {
    const auto points = Line(200, 5, 6);
    WriteFile(Path("usc4.fil"), Road("Long", points));
    // A marker in the last slot: the reader stops at 199 points and must leave this one alone,
    // although the file has a 200th.
    record_.points[199] = {-1, -1};
    EXPECT_EQ(mapdata::ReadRecord(kLineDb, 0, record_), 199);
    EXPECT_EQ(record_.points[198], points[198]);
    EXPECT_EQ(record_.points[199], (mapdata::WorldPoint{-1, -1}));
}

TEST_F(RecordFileTest, WritesAtMostTwoHundredPoints) {
    Fill("Clamp", Line(200));
    // The count is cut to 200, one more than a read returns, so a record written in full loses its
    // last point when it is read back.
    mapdata::WriteRecord(kLineDb, 0, mapdata::kAppendRecord, 250, record_);
    EXPECT_EQ(ReadFile(Path("usc4.fil")), Road("Clamp", Line(200)));
}

TEST_F(RecordFileTest, DeleteModeChangesExactlyOneByte) {
    const std::string a = Road("Alpha", {{1, 1}});
    const std::string b = Road("Beta", {{2, 2}, {3, 3}});
    WriteFile(Path("usc4.fil"), a + b);
    // Deleting returns kNoOffset even when it succeeds, because no record is added. Success can be
    // told from failure only by the absence of a fatal report, hence the check at the end.
    EXPECT_EQ(mapdata::WriteRecord(kLineDb, static_cast<std::uint32_t>(a.size()),
                                   mapdata::kDeleteRecord, 0, record_),
              kNoOffset);
    std::string expected = a + b;
    expected[a.size()] = '!';
    EXPECT_EQ(ReadFile(Path("usc4.fil")), expected);
    EXPECT_TRUE(reports_.fatals.empty());
}

TEST_F(RecordFileTest, ReplaceModeMarksTheOldRecordAndAppendsAtTheOldLength) {
    const std::string a = Site("Alpha", "x", "y", "z", "usc", {{1, 1}});
    WriteFile(Path("usc3.fil"), a);
    Fill("Alpha", {{5, 5}});
    record_.texts = {"x", "y", "new"};
    record_.map_code = "usc";
    // The result is the new record's offset, which equals the old file length. Callers that kept
    // offset 0 would still point at the deleted record.
    EXPECT_EQ(mapdata::WriteRecord(kSiteDb, 0, mapdata::kReplaceRecord, 1, record_), a.size());
    EXPECT_EQ(ReadFile(Path("usc3.fil")),
              "!" + a.substr(1) + Site("Alpha", "x", "y", "new", "usc", {{5, 5}}));
    // The deleted record still reads like any other.
    EXPECT_EQ(mapdata::ReadRecord(kSiteDb, 0, record_), 1);
    // The mark overwrote the first letter, so the original name can't be recovered in full from a
    // deleted record.
    EXPECT_EQ(record_.name, "!lpha");
}

TEST_F(RecordFileTest, WriterCutsFieldsToTheirCapacityAndKeepsSeparatorsOut) {
    Fill("A name of more than nineteen bytes", {{1, 2}});
    // A bar or a zero byte inside a field becomes a blank. The third text is seven characters of 3
    // bytes each, 21 in all; six of them, 18 bytes, are kept, so the cut falls between characters
    // and not inside one.
    record_.texts = {"a|b", std::string("z\0z", 3),
                     "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
                     "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"};
    record_.map_code = "abcdefg";
    mapdata::WriteRecord(kSiteDb, 0, mapdata::kAppendRecord, 1, record_);
    // The name keeps 19 bytes and the map code 5.
    EXPECT_EQ(ReadFile(Path("usc3.fil")),
              Site("A name of more than", "a b", "z z",
                   "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC",
                   "abcde", {{1, 2}}));
}

// The first byte of a record is its deletion mark, so a name may not begin with "!"; one
// anywhere else, and in the other fields, is kept.
TEST_F(RecordFileTest, ANameBeginningWithTheDeletionMarkIsStoredWithABlankInstead) {
    Fill("!Exit 12", {{1, 2}});
    record_.texts = {"!a", "b!", " "};
    record_.map_code = "!x";
    mapdata::WriteRecord(kSiteDb, 0, mapdata::kAppendRecord, 1, record_);
    EXPECT_EQ(ReadFile(Path("usc3.fil")), Site(" Exit 12", "!a", "b!", " ", "!x", {{1, 2}}));
    // A name of nothing but the mark becomes a single blank. The texts set above are still in
    // record_, but database 0 is multi-point and doesn't store them.
    Fill("!", {{3, 4}});
    mapdata::WriteRecord(0, 0, mapdata::kAppendRecord, 1, record_);
    Fill("Exit!", {{5, 6}});
    mapdata::WriteRecord(0, 0, mapdata::kAppendRecord, 1, record_);
    EXPECT_EQ(ReadFile(Path("usc0.fil")), Road(" ", {{3, 4}}) + Road("Exit!", {{5, 6}}));
}

TEST_F(RecordFileTest, CoordinatesBeyondTheFormatsRoomAreWrittenAsTheLargestItHolds) {
    // 0x7C7C and 0x7CFF would put "||" into the point list; 32767 goes beyond the format's room.
    Fill("Edge", {{0x7C7C, 0x7C7C}, {31744, 0x7CFF}, {32767, -5}, {31743, -32768}});
    ASSERT_EQ(mapdata::WriteRecord(kLineDb, 0, mapdata::kAppendRecord, 4, record_), 0u);
    Fill("Next", {{1, 2}});
    const std::uint32_t next = mapdata::WriteRecord(kLineDb, 0, mapdata::kAppendRecord, 1, record_);
    // 31743 is 0x7BFF, the largest value whose high byte is below 0x7C, the code of '|'. From
    // 31744 (0x7C00) up the high byte would be a bar, and a bar in the next byte would then form a
    // separator. Negative values have high bytes from 0x80 up and need no limit, so -5 and -32768
    // are stored unchanged.
    EXPECT_EQ(ReadFile(Path("usc4.fil")),
              Road("Edge", {{31743, 31743}, {31743, 31743}, {31743, -5}, {31743, -32768}}) +
                  Road("Next", {{1, 2}}));
    EXPECT_EQ(mapdata::ReadRecord(kLineDb, 0, record_), 4);
    EXPECT_EQ(mapdata::ReadRecord(kLineDb, next, record_), 1);
    EXPECT_EQ(record_.name, "Next");
    EXPECT_TRUE(reports_.fatals.empty());
}

TEST_F(RecordFileTest, ReadingAtTheEndOfTheFileIsFatal) {
    const std::string a = Road("Alpha", {{1, 1}});
    WriteFile(Path("usc4.fil"), a);
    // The offset just past the last byte is already an error, not an empty record, and so is one
    // far beyond the file. Both return 0 points, so only the report sets them apart from a record
    // without points.
    EXPECT_EQ(mapdata::ReadRecord(kLineDb, static_cast<std::uint32_t>(a.size()), record_), 0);
    EXPECT_EQ(mapdata::ReadRecord(kLineDb, 0xFFFFFFF0u, record_), 0);
    EXPECT_EQ(reports_.fatals,
              (std::vector<std::string>{"ReadRecord usc4.fil", "ReadRecord usc4.fil"}));
}

TEST_F(RecordFileTest, MissingFileIsCreatedEmpty) {
    // The read creates the file and then finds offset 0 already at its end, which is why a fatal
    // report follows.
    EXPECT_EQ(mapdata::ReadRecord(7, 0, record_), 0);
    EXPECT_TRUE(std::filesystem::exists(Path("usc7.fil")));
    EXPECT_EQ(std::filesystem::file_size(Path("usc7.fil")), 0u);
    EXPECT_EQ(reports_.fatals, (std::vector<std::string>{"ReadRecord usc7.fil"}));
}

TEST_F(RecordFileTest, FileThatCannotBeOpenedIsFatalWithItsName) {
    std::filesystem::create_directory(Path("usc5.fil"));
    EXPECT_EQ(mapdata::ReadRecord(5, 0, record_), 0);
    EXPECT_EQ(mapdata::WriteRecord(5, 0, mapdata::kAppendRecord, 0, record_), kNoOffset);
    // The two calls report the same failure differently: the reader gives the file's name, the
    // writer a fixed message.
    EXPECT_EQ(reports_.fatals, (std::vector<std::string>{"usc5.fil", "Cant Open File"}));
}

TEST_F(RecordFileTest, MapCodeLeadingOutOfTheDirectoryOpensNothing) {
    // Joined with the database number this gives "../4.fil", a path in the parent of the working
    // directory.
    mapdata::Session().code = "../";
    Fill("x", {});
    EXPECT_EQ(mapdata::WriteRecord(kLineDb, 0, mapdata::kAppendRecord, 0, record_), kNoOffset);
    EXPECT_EQ(mapdata::ReadRecord(kLineDb, 0, record_), 0);
    EXPECT_EQ(reports_.fatals, (std::vector<std::string>{"Cant Open File", "../4.fil"}));
    // Restructure adds no report of its own here, so the count stays at the two from the write and
    // the read.
    mapdata::Restructure(kLineDb);
    EXPECT_EQ(reports_.fatals.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir_.path().parent_path() / "4.fil"));
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(RecordFileTest, MarkOutsideTheFileIsRefused) {
    const std::string a = Road("Alpha", {{1, 1}});
    WriteFile(Path("usc4.fil"), a);
    Fill("Beta", {{2, 2}});
    EXPECT_EQ(mapdata::WriteRecord(kLineDb, 500, mapdata::kDeleteRecord, 0, record_), kNoOffset);
    // Replacing needs an existing record to mark. The offset equals the file's length, so nothing
    // is marked and the new record isn't appended either.
    EXPECT_EQ(mapdata::WriteRecord(kLineDb, static_cast<std::uint32_t>(a.size()),
                                   mapdata::kReplaceRecord, 1, record_),
              kNoOffset);
    EXPECT_EQ(ReadFile(Path("usc4.fil")), a);
    EXPECT_EQ(reports_.fatals, (std::vector<std::string>{"Cant Write File", "Cant Write File"}));
}

// On a full disk an append is undone whole, wherever the disk fills up.
TEST_F(RecordFileTest, FullDiskLeavesNoTornRecord) {
    const std::string a = Site("Alpha", "1", "2", "3", "usc", {{1, 1}});
    const std::string b = Site("Beta", "one", "two", "three", "sfo", Line(3));
    // Tries each budget from no bytes at all to one byte short of the whole record. The file, the
    // reports and the buffer are set up again each time, so that one round can't affect the next.
    for (std::size_t budget = 0; budget < b.size(); ++budget) {
        WriteFile(Path("usc3.fil"), a);
        reports_.fatals.clear();
        Fill("Beta", Line(3));
        record_.texts = {"one", "two", "three"};
        record_.map_code = "sfo";
        platform::testing::SetWriteBudget(static_cast<std::int64_t>(budget));
        EXPECT_EQ(mapdata::WriteRecord(kSiteDb, 0, mapdata::kAppendRecord, 3, record_), kNoOffset);
        // Lifts the limit again; -1 stands for no limit.
        platform::testing::SetWriteBudget(-1);
        EXPECT_EQ(ReadFile(Path("usc3.fil")), a) << "budget " << budget;
        EXPECT_EQ(reports_.fatals, (std::vector<std::string>{"Cant Write File"}));
    }
    // Exactly enough room must succeed, which shows that the loop stopped right at the boundary.
    // The fixture's destructor lifts this last budget.
    platform::testing::SetWriteBudget(static_cast<std::int64_t>(b.size()));
    EXPECT_EQ(mapdata::WriteRecord(kSiteDb, 0, mapdata::kAppendRecord, 3, record_), a.size());
    EXPECT_EQ(ReadFile(Path("usc3.fil")), a + b);
}

TEST_F(RecordFileTest, FullDiskDuringAChangeKeepsTheOldRecord) {
    const std::string a = Road("Alpha", {{1, 1}});
    WriteFile(Path("usc4.fil"), a);
    Fill("Alpha2", {{9, 9}});
    // Four bytes are too few for the new record. The old one must then stay unmarked, or the
    // change would lose both versions.
    platform::testing::SetWriteBudget(4);
    EXPECT_EQ(mapdata::WriteRecord(kLineDb, 0, mapdata::kReplaceRecord, 1, record_), kNoOffset);
    EXPECT_EQ(ReadFile(Path("usc4.fil")), a);
    EXPECT_EQ(reports_.fatals, (std::vector<std::string>{"Cant Write File"}));

    // With no room at all even the single byte of the mark can't be written, and the record stays
    // as it was.
    platform::testing::SetWriteBudget(0);
    EXPECT_EQ(mapdata::WriteRecord(kLineDb, 0, mapdata::kDeleteRecord, 0, record_), kNoOffset);
    EXPECT_EQ(ReadFile(Path("usc4.fil")), a);
    EXPECT_EQ(reports_.fatals.size(), 2u);
}

// Input that breaks the format: the reader stays inside its window and its file.
TEST_F(RecordFileTest, BrokenRecordsReadWithinTheirWindow) {
    struct Case {
        std::string file;
        std::string name;
        int points;
    };
    // Longer than the 2000-byte window, so the separator after the name lies out of reach: the
    // name is cut to 19 bytes and no points are found.
    const std::string huge_name(3000, 'n');
    // In the case with "||" in a point, the bytes are M, 01, 7C, 7C, 00: the high byte of x and
    // the low byte of y form a separator. The list ends after two bytes, less than one 5-byte
    // point, so 0 points are expected. A single bar, as in "Bar|in|name", separates nothing.
    const Case cases[] = {
        {huge_name + "||" + PointList(Line(3)) + "||", std::string(19, 'n'), 0},
        {"Cut||" + PointList(Line(3)).substr(0, 12), "Cut", 2},  // file ends inside a point
        {"Open road", "Open road", 0},                           // no separator at all
        {"Bar|in|name||" + PointList(Line(1)) + "||", "Bar|in|name", 1},
        {"|||" + PointList(Line(2)) + "||", "", 2},       // a bar that starts the point list
        {"A||" + PointList(Line(500)) + "||", "A", 199},  // longer than its 2000-byte window
        {"P||" + Point('M', 0x7C01, 0x007C) + Point('L', 2, 3) + "||", "P", 0},  // "||" in a point
        {"|", "|", 0},
    };
    for (const Case& c : cases) {
        WriteFile(Path("usc4.fil"), c.file);
        reports_.fatals.clear();
        EXPECT_EQ(mapdata::ReadRecord(kLineDb, 0, record_), c.points) << c.name;
        EXPECT_EQ(record_.name, c.name);
        EXPECT_TRUE(reports_.fatals.empty());
        // Every offset inside the file reads without a fatal error.
        for (std::uint32_t at = 0; at < c.file.size(); at += 7)
            mapdata::ReadRecord(kLineDb, at, record_);
        EXPECT_TRUE(reports_.fatals.empty());
    }
}

TEST_F(RecordFileTest, RandomBytesReadAtEveryOffset) {
    std::mt19937 random(11);
    const char alphabet[] = {'|', '|', 'M', 'L', 'n', '\0', '\x7C', '\xC3', '!', ' '};
    for (int round = 0; round < 40; ++round) {
        std::string bytes(1 + random() % 3000, ' ');
        for (char& c : bytes)
            c = alphabet[random() % sizeof alphabet];
        WriteFile(Path("usc3.fil"), bytes);
        WriteFile(Path("usc4.fil"), bytes);
        // Steps of 1 to 40 bytes start reads inside names, separators and points alike, where the
        // bytes are taken for a new record. The same bytes are read as both record types.
        for (std::uint32_t at = 0; at < bytes.size();
             at += static_cast<std::uint32_t>(1 + random() % 40)) {
            EXPECT_LE(mapdata::ReadRecord(kSiteDb, at, record_), mapdata::kMaxReadPoints);
            EXPECT_LE(record_.name.size(), std::size_t{mapdata::kNameCapacity});
            EXPECT_LE(record_.map_code.size(), std::size_t{mapdata::kLinkCodeCapacity});
            EXPECT_LE(mapdata::ReadRecord(kLineDb, at, record_), mapdata::kMaxReadPoints);
        }
    }
    EXPECT_TRUE(reports_.fatals.empty());
}

// Inside a reading pass every read gives what it gives outside: the same points, fields and
// fatal errors, at every offset of random files, past their end and for a missing file.
TEST_F(RecordFileTest, ReadsOfAPassMatchReadsWithout) {
    // What one read produced, kept so that it can be compared after record_ and the reports have
    // been reused.
    struct Read {
        int points;
        mapdata::RecordBuffer record;
        std::vector<std::string> fatals;
    };
    const auto read = [this](int db, std::uint32_t at) {
        // Reports and buffer start empty for each read; otherwise leftovers from the previous one
        // would be compared too.
        reports_.fatals.clear();
        record_ = mapdata::RecordBuffer{};
        const int points = mapdata::ReadRecord(db, at, record_);
        return Read{points, record_, reports_.fatals};
    };
    const auto same = [](const Read& a, const Read& b) {
        return a.points == b.points && a.record.name == b.record.name &&
               a.record.texts == b.record.texts && a.record.map_code == b.record.map_code &&
               a.record.points == b.record.points && a.fatals == b.fatals;
    };
    std::mt19937 random(5);
    const char alphabet[] = {'|', '|', 'M', 'L', 'n', '\0', '\x7C', '!', ' '};
    for (int round = 0; round < 10; ++round) {
        std::string bytes(1 + random() % 3000, ' ');
        for (char& c : bytes)
            c = alphabet[random() % sizeof alphabet];
        WriteFile(Path("usc3.fil"), bytes);
        WriteFile(Path("usc4.fil"), bytes);
        std::filesystem::remove(Path("usc5.fil"));
        std::vector<std::pair<int, std::uint32_t>> reads;
        // Runs up to 10 bytes beyond the end, so that reads which fail are compared as well.
        for (std::uint32_t at = 0; at < bytes.size() + 10;
             at += static_cast<std::uint32_t>(1 + random() % 40)) {
            reads.emplace_back(kSiteDb, at);
            reads.emplace_back(kLineDb, at);
        }
        reads.emplace_back(5, 0);  // no such file: created empty, so the read is past its end
        std::vector<Read> without;
        for (const auto& [db, at] : reads)
            without.push_back(read(db, at));
        // The first run created this file, so it is removed again to let the pass start from a
        // missing file too.
        std::filesystem::remove(Path("usc5.fil"));
        // Made only after the reads without a pass are done. It ends with the round, before the
        // next one rewrites the files, because a pass may go on using contents it has already
        // read.
        const mapdata::RecordReadingPass pass;
        for (std::size_t i = 0; i < reads.size(); ++i) {
            ASSERT_TRUE(same(read(reads[i].first, reads[i].second), without[i]))
                << "db " << reads[i].first << " at " << reads[i].second;
        }
    }
}

// A pass keeps a file only while it lives: a file changed after it ends is read anew.
TEST_F(RecordFileTest, AFileChangedAfterAPassIsReadAnew) {
    WriteFile(Path("usc4.fil"), "Old||" + PointList(Line(1)) + "||");
    {
        const mapdata::RecordReadingPass pass;
        mapdata::ReadRecord(kLineDb, 0, record_);
        EXPECT_EQ(record_.name, "Old");
    }
    WriteFile(Path("usc4.fil"), "New||" + PointList(Line(2)) + "||");
    const mapdata::RecordReadingPass pass;
    EXPECT_EQ(mapdata::ReadRecord(kLineDb, 0, record_), 2);
    EXPECT_EQ(record_.name, "New");
}

TEST(SplitRecord, FindsFieldsAndTheRecordLength) {
    // The four extra bytes stand for a following record; they must not be counted in this one's
    // length.
    const std::string record = Site("N", "t1", "t2", "t3", "lnk", Line(2)) + "next";
    const auto bytes = std::as_bytes(std::span(record));
    const auto single = mapdata::SplitRecord(bytes, mapdata::RecordType::SinglePoint);
    ASSERT_TRUE(single.complete());
    EXPECT_EQ(single.length, record.size() - 4);
    EXPECT_EQ(single.text_fields, 5);
    // The text part includes the separator after the last field: 20 bytes here, followed by 10
    // bytes of points and the final separator.
    EXPECT_EQ(single.text_part, std::string("N||t1||t2||t3||lnk||").size());
    EXPECT_EQ(single.point_count(), 2u);
    EXPECT_EQ(mapdata::PointAt(single.point_list, 1).tag, std::byte{'L'});
    EXPECT_EQ(mapdata::PointAt(single.point_list, 1).point, (mapdata::WorldPoint{1, 2}));

    // Read as multi-point, the same bytes end after the second separator.
    const auto multi = mapdata::SplitRecord(bytes, mapdata::RecordType::MultiPoint);
    ASSERT_TRUE(multi.complete());
    // As multi-point the name is "N" and "t1" is taken for the point list. Two bytes don't make a
    // 5-byte point, so the record is complete but has none.
    EXPECT_EQ(multi.length, std::string("N||t1||").size());
    EXPECT_EQ(multi.point_count(), 0u);

    // The first 10 bytes are "N||t1||t2|": two fields have their separator, the third has only
    // half of one.
    const auto cut = mapdata::SplitRecord(bytes.first(10), mapdata::RecordType::SinglePoint);
    EXPECT_FALSE(cut.complete());
    EXPECT_EQ(cut.text_fields, 2);
    EXPECT_EQ(cut.texts[2].size(), 3u);  // "t2|", cut off by the end of the bytes
    EXPECT_FALSE(cut.has_point_list);
}

TEST(ReadBlock, ReadsInPiecesAndFailsOnAShortFile) {
    TempDir dir;
    const std::string content(100000, 'r');
    WriteFile(dir.File("big"), content);
    auto file = platform::File::Open(dir.File("big"), platform::FileMode::Read);
    ASSERT_TRUE(file);
    std::vector<std::byte> out(content.size());
    EXPECT_EQ(mapdata::ReadBlock(*file, out), content.size());
    EXPECT_EQ(out[99999], std::byte{'r'});
    // One byte less than requested is left from here. The result is 0 and not 99999, so a caller
    // can't take a partial block for a whole one.
    file->Seek(1);
    EXPECT_EQ(mapdata::ReadBlock(*file, out), 0u);
}

}  // namespace
