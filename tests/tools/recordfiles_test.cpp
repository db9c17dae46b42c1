// tvx dump and tvx check in a folder that holds what it should not: named pipes, a sparse file
// of gigabytes, records that never end; and dump's record types from the map setup file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/record_bytes.h"
#include "tests/support/tempdir.h"
#include "tests/tools/program.h"
#include "tools/commands.h"
#include "tools/common/inputfile.h"

namespace {

using namespace testbytes;

class TvxRecordFiles : public ::testing::Test {
protected:
    TvxRecordFiles() : cwd_(dir_.path()) {}

    CommandRun Run(int (*command)(tvx::Args, std::ostream&, std::ostream&),
                   const std::vector<std::string>& words) {
        return RunTool(command, words);
    }

    TempDir dir_;
    ScopedWorkingDir cwd_;
};

// A pipe is never opened for reading as a file would be (without a writer that waits for
// ever): each is reported unreadable, the rest of the map is still checked. Run as a separate
// program so that a wait fails the test instead of stopping the suite.
TEST_F(TvxRecordFiles, NamedPipesAreReportedNotWaitedOn) {
    WriteFile("ab.ini", "[dbtype]\ntype2=0\n");
    WriteFile("ab0.fil", Road("Main", {{1, 1}, {5, 5}}));
    ASSERT_EQ(::mkfifo("ab1.fil", 0644), 0);
    ASSERT_EQ(::mkfifo("cd.ini", 0644), 0);
    WriteFile("cd0.fil", Road("Main", {{1, 1}}));
    ASSERT_EQ(::mkfifo("cd2.fil", 0644), 0);
    const std::string here = dir_.path().string();
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string out;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"check", "ab"},
         1,
         "ab1.fil: cannot be read (not a regular file)\nab: 2 files, 1 problem\n",
         ""},
        {{"check", "cd"},
         1,
         "cd.ini: cannot be read (not a regular file)\ncd2.fil: cannot be read (not a regular "
         "file)\ncd: 2 files, 2 problems\n",
         ""},
        {{"dump", "ab1.fil"}, 1, "", "tvx dump: cannot open ab1.fil: not a regular file\n"},
        // The setup file beside the road file is a pipe: not read, the road file still is.
        {{"dump", "cd0.fil"}, 0, "0 live name \"Main\" points 1: M(1,1)\n", ""},
        {{"shrink", "cd2.fil", "x2.fil", "--by", "2"},
         1,
         "",
         "tvx shrink: cannot open cd2.fil: not a regular file\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(TVX_PROGRAM, c.words, here, std::chrono::seconds(20));
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        ASSERT_FALSE(run.stopped) << "still waiting after 20 s";
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// A file longer than any record file can be is reported from its size alone: a sparse file of
// 4 GiB costs neither the time to read it nor the memory to hold it.
TEST_F(TvxRecordFiles, AFileLongerThanARecordFileIsReportedAtOnce) {
    WriteFile("ab0.fil", Road("Main", {{1, 1}}));
    WriteFile("ab1.fil", "");
    std::filesystem::resize_file("ab1.fil", 4ull << 30);
    WriteFile("ab2.fil", "");
    std::filesystem::resize_file("ab2.fil", tvx::kMaxRecordFileBytes + 1);
    const CommandRun check = Run(tvx::RunCheck, {"ab"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out,
              "ab1.fil: 4294967296 bytes, longer than a record file can be (at most 36600000)\n"
              "ab2.fil: 36600001 bytes, longer than a record file can be (at most 36600000)\n"
              "ab: 3 files, 2 problems\n");
    const CommandRun dump = Run(tvx::RunDump, {"ab1.fil"});
    EXPECT_EQ(dump.status, 1);
    EXPECT_EQ(dump.err,
              "tvx dump: ab1.fil: 4294967296 bytes, longer than a record file can be (at most "
              "36600000)\n");
}

// The check reads a file in pieces of 256 KiB: records across the seams are checked whole and
// placed at their own offsets; a record with no end within 1 MiB is reported once and ends the
// check of that file.
TEST_F(TvxRecordFiles, CheckReadsInPiecesAndPlacesProblemsAcrossTheSeams) {
    std::string roads;
    std::vector<std::size_t> bad;  // the offsets of the records with an empty name
    for (int i = 0; roads.size() < 700 * 1024; ++i) {
        if (i % 997 == 0) {
            bad.push_back(roads.size());
            roads += Road("", Line(30));
        } else {
            roads += Road("Road " + std::to_string(i), Line(1 + i % 30));
        }
    }
    WriteFile("ab0.fil", roads);
    const std::string site = Site("Ab", " ", " ", " ", " ", {{1, 1}});
    WriteFile("ab1.fil", site + std::string(1100 * 1024, 'x'));
    std::string expected;
    for (const std::size_t at : bad)
        expected += "ab0.fil: offset " + std::to_string(at) + ": name is empty\n";
    const CommandRun check = Run(tvx::RunCheck, {"ab"});
    EXPECT_EQ(check.status, 1);
    // The road file also holds more points than the program takes: that problem comes after.
    ASSERT_TRUE(check.out.starts_with(expected)) << check.out.substr(0, 400);
    EXPECT_NE(check.out.find("ab1.fil: offset " + std::to_string(site.size()) +
                             ": no end of record within 1048576 bytes; the rest of the file is "
                             "not checked\n"),
              std::string::npos)
        << check.out;
}

// Without --single or --multi, dump reads a file as its map's setup file types it.
TEST_F(TvxRecordFiles, DumpTakesTheRecordTypeFromTheSetupFile) {
    const std::string site = Site("Ab", "t1", "t2", "t3", "oak", {{1, 2}});
    const std::string as_single =
        "0 live name \"Ab\" texts \"t1\" \"t2\" \"t3\" link \"oak\" points 1: M(1,2)\n";
    WriteFile("ab.ini", "[dbtype]\ntype1=0\ntype3=1\n");
    WriteFile("ab1.fil", site);
    WriteFile("ab3.fil", Road("Line", {{1, 2}, {3, 4}}));
    WriteFile("xy1.fil", site);  // no xy.ini: multi-point
    WriteFile("b.ini", "[dbtype]\ntype1=0\n");
    WriteFile("b-1.fil", site);
    std::filesystem::create_directory("sub");
    WriteFile("sub/ab.ini", "[dbtype]\ntype12=0\n");
    WriteFile("sub/ab12.fil", site);
    struct Case {
        std::vector<std::string> words;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"ab1.fil"}, as_single},
        {{"ab3.fil"}, "0 live name \"Line\" points 2: M(1,2) L(3,4)\n"},
        {{"ab1.fil", "--multi"}, ""},
        {{"xy1.fil"}, ""},
        {{"xy1.fil", "--single"}, as_single},
        // ab12.fil could be database 2 of ab1: there is no ab1.ini, so it is database 12 of ab.
        {{"ab12.fil", "--dir", "sub"}, as_single},
        {{dir_.File("ab1.fil")}, as_single},
        // No database number: "b-1.fil" is no record file of a map b.
        {{"b-1.fil"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : ""));
        const CommandRun run = Run(tvx::RunDump, c.words);
        EXPECT_EQ(run.status, 0) << run.err;
        if (!c.out.empty()) {
            EXPECT_EQ(run.out, c.out);
        } else {
            // Read as multi-point, the site's texts are its point list: not the single reading.
            EXPECT_NE(run.out, as_single);
            EXPECT_EQ(run.out.find("texts"), std::string::npos) << run.out;
        }
    }
}

}  // namespace
