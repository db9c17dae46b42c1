// tvx dump and tvx check on record files made by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/record_bytes.h"
#include "tests/support/tempdir.h"
#include "tools/commands.h"
#include "tools/common/mapsetup.h"
#include "tools/common/reporter.h"

namespace {

using namespace testbytes;

// Runs the dump and check commands in-process on small files built byte by byte, and compares exit
// status and printed text. Tvx hands a command two string streams and packs the result into an
// Outcome. The TvxRecords fixture supplies a temporary working directory, so a test first writes
// its files by bare name and then passes those names to the command. The statuses asserted are 0
// for success, 1 for trouble with the files and 2 for bad arguments. The last tests leave the
// commands aside and cover the reading of setup files and the nesting of reporters.
struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

// args is taken by value and lives until the command has returned, so tvx::Args may refer to it
// during the call. The two streams are kept apart so that a test can require the listing in out
// and the complaint in err from one run.
Outcome Tvx(int (*command)(tvx::Args, std::ostream&, std::ostream&),
            std::vector<std::string_view> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = command(tvx::Args(args), out, err);
    return {status, out.str(), err.str()};
}

class TvxRecords : public ::testing::Test {
protected:
    // cwd_ is built from the path of dir_, so dir_ must stay declared first. Members are destroyed
    // in reverse order, which also ends cwd_ before the directory object it was made from.
    TvxRecords() : cwd_(dir_.path()) {}
    TempDir dir_;
    ScopedWorkingDir cwd_;
};

TEST_F(TvxRecords, DumpListsEveryRecord) {
    // A road record is its name, "||", five bytes a point and a closing "||". That gives the
    // offsets expected below: 7+2+5+2 = 16 bytes, then 3+2+10+2 = 17 to reach 33, then 7+2+0+2 =
    // 11 to reach 44. The tail is 5+3 = 8 bytes.
    std::string file = Road("default", {{1, 1}});
    std::string deleted = Road("Old", {{2, 3}, {-4, 5}});
    // A '!' over the first byte of the name is what marks a record as deleted. The other bytes
    // stay, so dump can still list its points and the offsets after it do not move.
    deleted[0] = '!';
    file += deleted + Road("Nothing", {}) + "Cut||" + Point('M', 1, 1).substr(0, 3);
    WriteFile("usc0.fil", file);
    const Outcome run = Tvx(tvx::RunDump, {"usc0.fil"});
    EXPECT_EQ(run.status, 1);  // the cut record at the end
    EXPECT_EQ(run.out,
              "0 live name \"default\" points 1: M(1,1)\n"
              "16 deleted name \"!ld\" points 2: M(2,3) L(-4,5)\n"
              "33 live name \"Nothing\" points 0\n"
              "44 incomplete: 8 bytes after the last complete record\n");
}

// A file cut at every length: dump lists exactly the records that end within it and counts
// the rest; check names the cut, and nothing else, once.
TEST_F(TvxRecords, DumpAndCheckOfAFileCutAnywhere) {
    // A site has five fields and a point list, each closed by "||", so 12 bytes are separators.
    // The three records take 26, 34 and 23 bytes and end at 26, 60 and 83.
    const std::string records[] = {Site("One", "a", "b", "c", "sfo", {{1, 2}}),
                                   Site("Two", " ", " ", " ", " ", Line(3)),
                                   Site("Three", "x", "y", "z", "usc", {})};
    std::string whole;
    std::vector<std::size_t> ends;
    for (const std::string& r : records) {
        whole += r;
        ends.push_back(whole.size());
    }
    // Makes check read usc3.fil as single-point records, the layout that --single gives to dump.
    WriteFile("usc.ini", "[dbtype]\ntype3=0\n");
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        WriteFile("usc3.fil", whole.substr(0, length));
        const Outcome dump = Tvx(tvx::RunDump, {"--single", "usc3.fil"});
        // Counts the records that end at or before the cut. For a length of 30 that is one record,
        // end is 26, and the line "26 incomplete: 4 bytes ..." is expected.
        std::size_t complete = 0;
        while (complete < ends.size() && ends[complete] <= length)
            ++complete;
        const std::size_t end = complete == 0 ? 0 : ends[complete - 1];
        // A file that ends in the middle of a record lists what is whole and fails.
        EXPECT_EQ(dump.status, end < length ? 1 : 0) << length;
        EXPECT_EQ(dump.err.empty(), end == length) << length << dump.err;
        std::string expected_last;
        if (end < length) {
            expected_last = std::to_string(end) + " incomplete: " + std::to_string(length - end) +
                            " bytes after the last complete record\n";
        }
        std::size_t lines = 0;
        for (const char c : dump.out)
            lines += c == '\n' ? 1 : 0;
        // One line for each whole record and one more for a remainder. This count is what catches
        // a needless last line, because on a clean cut expected_last is empty and the ends_with
        // test below holds for any output.
        EXPECT_EQ(lines, complete + (end < length ? 1 : 0)) << length;
        EXPECT_TRUE(dump.out.ends_with(expected_last)) << length << "\n" << dump.out;

        const Outcome check = Tvx(tvx::RunCheck, {"usc"});
        // An empty file holds no records and no remainder, so check accepts it just as it accepts
        // a cut on a record boundary.
        if (length == 0 || end == length) {
            EXPECT_EQ(check.status, 0) << length << check.out;
        } else {
            EXPECT_EQ(check.status, 1) << length;
            EXPECT_EQ(check.out, "usc3.fil: offset " + std::to_string(end) + ": " +
                                     std::to_string(length - end) +
                                     " bytes after the last complete record\n"
                                     "usc: 1 file, 1 problem\n")
                << length;
        }
    }
}

TEST_F(TvxRecords, DumpShowsTheFieldsOfSinglePointRecords) {
    // The third text needs its explicit length of 4, or the string would end at the zero byte. In
    // the output the two-byte UTF-8 letter of the name passes unchanged, while the zero byte and
    // the lone 0xE9 are written as \x escapes and quotes get a backslash.
    WriteFile("usc3.fil", Site("Caf\xC3\xA9", " ", "say \"hi\"", std::string("a\0b\xE9", 4), "sfo",
                               {{10, 20}}) +
                              "Two||" + Point('L', 1, 2) + "xy||");
    const Outcome run = Tvx(tvx::RunDump, {"--single", "usc3.fil"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "0 live name \"Caf\xC3\xA9\" texts \" \" \"say \\\"hi\\\"\" \"a\\x00b\\xE9\" link "
              "\"sfo\" points 1: M(10,20)\n"
              "38 incomplete: 14 bytes after the last complete record\n");
    // Read as multi-point records, the same bytes split after two separators: the blank text
    // becomes a point list of one stray byte.
    const std::string multi = Tvx(tvx::RunDump, {"usc3.fil", "--multi"}).out;
    EXPECT_EQ(multi.substr(0, multi.find('\n')), "0 live name \"Caf\xC3\xA9\" points 0 +1 bytes");
}

TEST_F(TvxRecords, DumpRefusesBadArguments) {
    // Status 2 is for a command line that cannot be run: no file, two files or an unknown option.
    // A file that cannot be opened gives 1, since the words themselves were in order.
    EXPECT_EQ(Tvx(tvx::RunDump, {}).status, 2);
    EXPECT_EQ(Tvx(tvx::RunDump, {"a", "b"}).status, 2);
    EXPECT_EQ(Tvx(tvx::RunDump, {"--bogus", "a"}).status, 2);
    const Outcome missing = Tvx(tvx::RunDump, {"none.fil"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "tvx dump: cannot open none.fil: No such file or directory\n");
    // A file that is no record file (a picture) is no success.
    WriteFile("title.bmp", std::string("BM\x36\xF8\x07\x00\x00\x00\x00\x00\x36", 11));
    // The bytes hold no "||" at all, so no record ends and the remainder starts at offset 0. The
    // listing still goes to out, and err carries the explanation.
    const Outcome picture = Tvx(tvx::RunDump, {"title.bmp"});
    EXPECT_EQ(picture.status, 1);
    EXPECT_EQ(picture.out, "0 incomplete: 11 bytes after the last complete record\n");
    EXPECT_EQ(picture.err,
              "tvx dump: title.bmp: the 11 bytes from offset 0 make no whole record (a damaged "
              "record file, or no record file)\n");
}

TEST_F(TvxRecords, CheckPassesAWellFormedMap) {
    WriteFile("usc.ini", "[dbtype]\ntype3=0\ntype4=1\n");
    // These values sit on the accepted side of the limits: 200 points in a record here, and below
    // a coordinate of 0x7BFF, the last before the high byte becomes 0x7C.
    WriteFile("usc0.fil", Road("default", {{1, 1}}) + Road("Main", Line(200)));
    WriteFile("usc3.fil", Site("Depot", " ", " ", " ", " ", {{5, 5}}));
    WriteFile("usc4.fil", Road("Line", {{0x7BFF, 0x7BFF}}));
    const Outcome run = Tvx(tvx::RunCheck, {"usc"});
    EXPECT_EQ(run.out, "usc: 3 files, 0 problems\n");
    EXPECT_EQ(run.status, 0);
}

TEST_F(TvxRecords, CheckNamesEveryProblemWithFileAndOffset) {
    // Written with other capitals and with spaces round the equals sign, which the reader has to
    // accept.
    WriteFile("usc.ini", "[DBTYPE]\nType3 = 0\n");
    // 1000 + 2 + 201 * 5 + 2 = 2009 bytes, so this one record breaks both the size limit and the
    // point limit and must be reported twice at the same offset.
    const std::string big = Road(std::string(1000, 'B'), Line(201));  // 2009 bytes
    const std::string bar = Road("Bar|Road", {{1, 1}});
    // 0x7C00 is 31744, the first value over the limit. -1 is stored as 0xFFFF, so negative
    // coordinates fail the same test of the high byte.
    const std::string high = Road("High", {{1, 0x7C00}, {-1, 2}});
    // A later move starts a piece; any other tag is wrong.
    const std::string tags = Road("Tags", {{1, 1}, {2, 2}, {3, 3}})
                                 .replace(6, 1, "L")
                                 .replace(11, 1, "M")
                                 .replace(16, 1, "X");
    WriteFile("usc0.fil", big + bar + high + tags + "Torn||" + Point('M', 1, 1));
    // The site takes 17 bytes of content and 12 of separators, 29 in all. The extra "||" therefore
    // starts at 29 and is reported as a remainder of 2 bytes.
    WriteFile("usc3.fil", Site("Site", "", "t|2", "t3", "abc", {{1, 1}}) + "||");
    std::size_t at = 0;
    // Returns the position before the record and then moves past it, so the calls must follow the
    // order in which the records were joined.
    const auto offset = [&](const std::string& record) {
        const std::string text = std::to_string(at);
        at += record.size();
        return text;
    };
    // Declarators are initialised from left to right, which keeps the running position right. The
    // empty string asks for the position of the torn tail without moving on.
    const std::string big_at = offset(big), bar_at = offset(bar), high_at = offset(high),
                      tags_at = offset(tags), torn_at = offset("");
    const Outcome run = Tvx(tvx::RunCheck, {"usc"});
    EXPECT_EQ(run.status, 1);
    // Problems come by file, then by offset, with points and texts numbered from 1. The second
    // point of the tags record has an 'M' and is not listed, as that only starts a new piece.
    // Eight problems in usc0.fil and three in usc3.fil make the 11.
    EXPECT_EQ(run.out, "usc0.fil: offset " + big_at +
                           ": record of 2009 bytes, more than 2000\n"
                           "usc0.fil: offset " +
                           big_at +
                           ": 201 points, more than 200\n"
                           "usc0.fil: offset " +
                           bar_at +
                           ": name holds \"|\"\n"
                           "usc0.fil: offset " +
                           high_at +
                           ": point 1: y 31744 has the high byte 0x7C, 0x7C or more\n"
                           "usc0.fil: offset " +
                           high_at +
                           ": point 2: x -1 has the high byte 0xFF, 0x7C or more\n"
                           "usc0.fil: offset " +
                           tags_at +
                           ": point 1: tag 0x4C, not 'M'\n"
                           "usc0.fil: offset " +
                           tags_at +
                           ": point 3: tag 0x58, neither 'L' nor 'M'\n"
                           "usc0.fil: offset " +
                           torn_at +
                           ": 11 bytes after the last complete record\n"
                           "usc3.fil: offset 0: text 1 is empty\n"
                           "usc3.fil: offset 0: text 2 holds \"|\"\n"
                           "usc3.fil: offset 29: 2 bytes after the last complete record\n"
                           "usc: 2 files, 11 problems\n");
}

TEST_F(TvxRecords, CheckNamesAStreetOfSeveralRecordsWhenTheMapHasAnIndex) {
    const std::string first = Road("7th Street", {{1, 1}, {9, 1}});
    const std::string wood = Road("Wood Street", {{5, 1}, {5, 9}});
    const std::string deleted = Road("!ood Street", {{5, 1}, {5, 9}});
    const std::string second = Road("7th Street", {{1, 5}, {9, 5}});
    // The records take 24, 25, 25 and 24 bytes, so the second "7th Street" starts at 74. The
    // deleted record adds to that offset but brings no complaint.
    WriteFile("oak0.fil", first + wood + deleted + second);
    // Without an index a name may take several records.
    EXPECT_EQ(Tvx(tvx::RunCheck, {"oak"}).out, "oak: 1 file, 0 problems\n");
    WriteFile("oak.idx", "");
    // The record file is the same as in the first run; only the presence of oak.idx makes the
    // repeated name a problem. It is reported once, at the first record, with the other offset in
    // brackets.
    const Outcome run = Tvx(tvx::RunCheck, {"oak"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "oak0.fil: offset 0: \"7th Street\" is held by 2 road records (also at " +
                           std::to_string(first.size() + wood.size() + deleted.size()) +
                           "); oak.idx finds its numbers on the first only\n"
                           "oak: 1 file, 1 problem\n");
}

TEST_F(TvxRecords, CheckCountsTheRoadPointsLikeTheLoader) {
    std::string roads;
    // 122 records of 150 points make 18300, one over the limit, while each record alone keeps to
    // its own 200 points.
    for (int i = 0; i < 122; ++i)
        roads += Road("r", Line(150));  // 18300 points
    WriteFile("abc0.fil", roads);
    const Outcome run = Tvx(tvx::RunCheck, {"abc"});
    EXPECT_EQ(run.status, 1);
    // A record takes 1+2+750+2 = 755 bytes. The first 121 hold 18150 points, so the 18300th is the
    // last point of the record at 121 * 755 = 91355.
    EXPECT_EQ(run.out, "abc0.fil: offset " + std::to_string(121 * Road("r", Line(150)).size()) +
                           ": more than 18299 road points; the 18300th is in this record\n"
                           "abc: 1 file, 1 problem\n");
    // One point fewer is within the limit.
    WriteFile("abc0.fil", roads.substr(0, roads.size() - 2 - 5) + "||");
    // The file now lacks its last point: seven bytes were cut, the closing "||" and the five of
    // the point, and the "||" was put back so that the record stays whole. 18299 points pass.
    EXPECT_EQ(Tvx(tvx::RunCheck, {"abc"}).status, 0);
}

TEST_F(TvxRecords, CheckRefusesCodesAndMissingMaps) {
    EXPECT_EQ(Tvx(tvx::RunCheck, {}).status, 2);
    // A code with a path in it is refused as a bad argument, unlike a well-formed code that merely
    // has no files here.
    EXPECT_EQ(Tvx(tvx::RunCheck, {"../x"}).status, 2);
    const Outcome none = Tvx(tvx::RunCheck, {"zz"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "tvx check: no record files of map 'zz' here\n");
}

TEST_F(TvxRecords, SetupFileGivesTheDatabaseTypes) {
    WriteFile("m.ini",
              "[setup]\ntype5=1\n[ dbType ]\ntype0=0\nTYPE1=1\ntype2 = 7abc\ntype3=0\n"
              "type25=1\n[other]\ntype4=1\n");
    // Keys count only inside the dbtype section, whatever its capitals and inner spaces, so type5
    // and type4 in the other sections have no effect.
    const auto types = tvx::ReadDatabaseTypes("m.ini");
    using mapdata::RecordType;
    // type0=0 is overruled: database 0 holds the roads and is multi-point whatever the file says.
    EXPECT_EQ(types[0], RecordType::MultiPoint);
    EXPECT_EQ(types[1], RecordType::MultiPoint);
    // "7abc" is read as its leading number 7, and a value other than 0 means multi-point.
    EXPECT_EQ(types[2], RecordType::MultiPoint);
    EXPECT_EQ(types[3], RecordType::SinglePoint);
    EXPECT_EQ(types[4], RecordType::SinglePoint);
    EXPECT_EQ(types[5], RecordType::SinglePoint);
    EXPECT_EQ(types[25], RecordType::MultiPoint);
    // With no setup file the defaults show: multi-point for database 0 and single-point for
    // database 1.
    EXPECT_EQ(tvx::ReadDatabaseTypes("absent.ini")[0], RecordType::MultiPoint);
    EXPECT_EQ(tvx::ReadDatabaseTypes("absent.ini")[1], RecordType::SinglePoint);
}

TEST_F(TvxRecords, SetupFileIsReadByTheProgramsRules) {
    // A quoted value, a key given twice (the first counts) and a second section of the same
    // name (only the first counts).
    WriteFile("q.ini", "[dbtype]\ntype4=\"1\"\ntype6=1\ntype6=0\n[dbtype]\ntype7=1\n");
    const auto types = tvx::ReadDatabaseTypes("q.ini");
    using mapdata::RecordType;
    EXPECT_EQ(types[4], RecordType::MultiPoint);
    EXPECT_EQ(types[6], RecordType::MultiPoint);
    EXPECT_EQ(types[7], RecordType::SinglePoint);
}

TEST(ToolReporter, FatalErrorsGoToStderrAndFailTheCommand) {
    std::ostringstream err;
    {
        // The constructor puts the reporter in place for the whole mapdata code, since the calls
        // below reach it without being given it.
        tvx::ToolReporter reporter(err);
        EXPECT_FALSE(reporter.failed());
        mapdata::SetStatusLines("Map Pts Loaded");
        // The call returns here instead of ending the program, so failed() is how a command learns
        // that it has to fail.
        mapdata::FatalError(0, "Cant Open Roads");
        EXPECT_TRUE(reporter.failed());
    }
    // The status line must leave no trace. The text is compared after the reporter has ended, so
    // anything written at its end would show too.
    EXPECT_EQ(err.str(), "tvx: Cant Open Roads\n");
}

// tvx render's own reporter while it draws: its errors name the command and fail it alone, and
// the program's reporter takes the reports again once it ends.
TEST(ToolReporter, AReporterOfACommandGivesWayToTheOneBefore) {
    std::ostringstream err;
    // Reporters nest like the scopes that hold them: the inner one must end before the outer one,
    // and both write to the same err, which outlives them.
    tvx::ToolReporter program(err);
    {
        tvx::ToolReporter command(err, "tvx render");
        mapdata::FatalError(0, "Problem...Please Reselect");
        EXPECT_TRUE(command.failed());
    }
    EXPECT_FALSE(program.failed());
    mapdata::FatalError(0, "Cant Open Roads");
    EXPECT_TRUE(program.failed());
    EXPECT_EQ(err.str(), "tvx render: Problem...Please Reselect\ntvx: Cant Open Roads\n");
}

}  // namespace
