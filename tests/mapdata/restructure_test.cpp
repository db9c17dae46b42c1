/*
 * Checks that compacting a record file drops the records marked with a leading "!" and keeps the
 * others byte for byte and in order. The tests build a file in memory together with the bytes that
 * must survive, write it into the fixture's folder, run the compaction and compare file, folder
 * listing and reported messages. The failure tests narrow the permissions, limit how much may be
 * written or kill a child process midway, and then expect the old file or the fully compacted one.
 * Forked children report back by exit code or are killed, since their memory is not the parent's.
 */
#include "mapdata/restructure.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "mapdata/recordops.h"
#include "tests/mapdata/map_fixture.h"
#include "tests/support/record_bytes.h"

namespace {

using namespace testbytes;

// A file of records, some of them marked deleted, and what compacting it must leave.
struct Records {
    std::string file;
    std::string kept;
    // The mark replaces the record's first byte, so the length stays the same: "Road 1..." becomes
    // "!oad 1...". The record must not be empty, as substr(1) would throw.
    void Add(const std::string& record, bool deleted) {
        file += deleted ? "!" + record.substr(1) : record;
        if (!deleted)
            kept += record;
    }
};

// Directory order is unspecified, so the result is compared here with one-name lists. Such a
// comparison also proves that no temporary file was left behind.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class RestructureTest : public MapFixture {};

TEST_F(RestructureTest, DropsExactlyTheDeletedRecords) {
    struct Case {
        const char* what;
        std::vector<bool> deleted;
    };
    const Case cases[] = {
        {"first", {true, false, false}},  {"last", {false, false, true}},
        {"middle", {false, true, false}}, {"none", {false, false, false}},
        {"all", {true, true, true}},      {"single record", {true}},
    };
    for (const Case& c : cases) {
        Records records;
        for (std::size_t i = 0; i < c.deleted.size(); ++i) {
            // The names differ by index, so dropping the wrong record shows in the bytes. For
            // "middle", kept is "Road 0" followed by "Road 2".
            records.Add(Road("Road " + std::to_string(i), Line(static_cast<int>(i) + 1)),
                        c.deleted[i]);
        }
        WriteFile(Path("usc4.fil"), records.file);
        mapdata::Restructure(kLineDb);
        EXPECT_EQ(ReadFile(Path("usc4.fil")), records.kept) << c.what;
    }
    // Checked after the loop, so a fatal report or a stray file from an earlier case is caught
    // too.
    EXPECT_TRUE(reports_.fatals.empty());
    EXPECT_EQ(FilesIn(dir_.path()), (std::vector<std::string>{"usc4.fil"}));
}

TEST_F(RestructureTest, AllDeletedLeavesAnEmptyFile) {
    Records records;
    records.Add(Road("A", Line(2)), true);
    records.Add(Road("B", Line(0)), true);
    WriteFile(Path("usc4.fil"), records.file);
    mapdata::Restructure(kLineDb);
    // A file whose records are all deleted must remain as an empty file, not vanish. If it were
    // missing, file_size on the next line would throw.
    EXPECT_TRUE(std::filesystem::exists(Path("usc4.fil")));
    EXPECT_EQ(std::filesystem::file_size(Path("usc4.fil")), 0u);
}

TEST_F(RestructureTest, SinglePointRecordsKeepTheirFiveTextFields) {
    Records records;
    records.Add(Site("One", "a", "b", "c", "usc", Line(1)), true);
    const std::string second = Site("Two", " ", " ", " ", " ", Line(1, 7, 8));
    records.Add(second, false);
    // The single "|" in "Three|x" does not end a field, so the five texts are "Three|x", a, b, c
    // and d. Once "e" is dropped, the separator after d and the one closing the empty point list
    // stand together as "||||".
    WriteFile(Path("usc3.fil"), records.file + "Three|x||a||b||c||d||e||||");
    mapdata::Restructure(kSiteDb);
    // The third record's point list is the lone "e", no whole point; the "||" after it starts
    // a record that never ends.
    EXPECT_EQ(ReadFile(Path("usc3.fil")), second + "Three|x||a||b||c||d||||");
}

TEST_F(RestructureTest, DropsBytesAfterTheLastCompleteRecordAndCutOffPoints) {
    const std::string good = Road("Good", Line(2));
    // The first 12 bytes of the three-point list hold two whole points and a cut-off one, so the
    // record is kept with the list of two. "Half" lacks its closing "||" and is dropped entirely.
    const std::string torn = "Torn||" + PointList(Line(3)).substr(0, 12) + "||";
    WriteFile(Path("usc4.fil"), good + torn + "Half||" + PointList(Line(2)));
    mapdata::Restructure(kLineDb);
    EXPECT_EQ(ReadFile(Path("usc4.fil")), good + "Torn||" + PointList(Line(2)) + "||");
}

TEST_F(RestructureTest, ReportsProgressAndRestoresThePointer) {
    WriteFile(Path("usc4.fil"), Road("A", Line(1)));
    mapdata::Restructure(kLineDb);
    const std::vector<std::pair<int, std::string>> expected{{1, "Restructuring Data"},
                                                            {2, " -Please Wait"},
                                                            {1, "Restructure Done"},
                                                            {2, " -Continue"}};
    EXPECT_EQ(reports_.status, expected);
    // One wait begun and a depth of zero mean that the pointer change was undone exactly once.
    EXPECT_EQ(reports_.waits_begun, 1);
    EXPECT_EQ(reports_.wait_depth, 0);
}

// Nothing to compact is a compaction done: the wait text does not stay.
TEST_F(RestructureTest, MissingFileIsLeftMissing) {
    mapdata::Restructure(kLineDb);
    EXPECT_FALSE(std::filesystem::exists(Path("usc4.fil")));
    EXPECT_TRUE(reports_.fatals.empty());
    const std::vector<std::pair<int, std::string>> expected{{1, "Restructuring Data"},
                                                            {2, " -Please Wait"},
                                                            {1, "Restructure Done"},
                                                            {2, " -Continue"}};
    EXPECT_EQ(reports_.status, expected);
    EXPECT_EQ(reports_.wait_depth, 0);
}

// A compaction that cannot happen says so and why on the status lines, in place of the wait
// text, and leaves the file with its deleted records. Run in a child that is not the superuser
// (who may write any folder), so that the folder's bits count.
TEST_F(RestructureTest, ACompactionThatCannotHappenSaysWhy) {
    struct Case {
        const char* what;
        mode_t folder;
        mode_t file;
    };
    // In a read-only folder no new file can be created beside the old one. In the second case the
    // folder would allow a replacement, so the refusal has to come from the file's own bits.
    const Case cases[] = {
        {"read-only folder", 0555, 0644},
        {"read-only file", 0777, 0444},
    };
    Records records;
    records.Add(Road("Kept", Line(2)), false);
    records.Add(Road("Gone", Line(2)), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(dir_.path().c_str(), 0755);
        // Starting from a new file keeps the mode set for the previous case from carrying over.
        std::filesystem::remove(Path("usc4.fil"));
        WriteFile(Path("usc4.fil"), records.file);
        ::chmod(Path("usc4.fil").c_str(), c.file);
        ::chmod(dir_.path().c_str(), c.folder);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is changed first, because a process that has given up user 0 may no longer
            // change it. Exit code 2 tells this failure apart from a wrong report, which gives 1.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                _exit(2);
            ReportRecorder reports;
            mapdata::Restructure(kLineDb);
            const std::vector<std::pair<int, std::string>> expected{{1, "Restructuring Data"},
                                                                    {2, " -Please Wait"},
                                                                    {1, "usc4.fil Not Compacted"},
                                                                    {2, " -Permission denied"}};
            // An expectation failing in the child would not reach the parent's test result, so the
            // verdict travels as the exit code. _exit also skips destructors, so the child does
            // not tear down the fixture it shares with the parent on disk.
            _exit(reports.status == expected && reports.fatals.empty() && reports.wait_depth == 0
                      ? 0
                      : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ::chmod(dir_.path().c_str(), 0755);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(ReadFile(Path("usc4.fil")), records.file);
    }
}

// Whenever the disk fills, the old file stays as it was and nothing is left beside it.
TEST_F(RestructureTest, FullDiskKeepsTheOriginal) {
    Records records;
    // Records 0, 3, 6 up to 39 are deleted, 14 of 40, and the argument to Line cycles through 0 to
    // 4.
    for (int i = 0; i < 40; ++i)
        records.Add(Road("R" + std::to_string(i), Line(i % 5)), i % 3 == 0);
    WriteFile(Path("usc4.fil"), records.file);
    // Every budget is smaller than the compacted contents, so the write can never finish. The
    // steps of 13 bytes make it fail at many different places, inside records as well as at the
    // very start.
    for (std::size_t budget = 0; budget < records.kept.size(); budget += 13) {
        // Cleared so that exactly one message is expected per round.
        reports_.fatals.clear();
        platform::testing::SetWriteBudget(static_cast<std::int64_t>(budget));
        mapdata::Restructure(kLineDb);
        platform::testing::SetWriteBudget(-1);
        EXPECT_EQ(reports_.fatals, (std::vector<std::string>{"Cannot Finish Cleaning"}));
        ASSERT_EQ(ReadFile(Path("usc4.fil")), records.file) << "budget " << budget;
        EXPECT_EQ(FilesIn(dir_.path()), (std::vector<std::string>{"usc4.fil"}));
    }
    // Failed rounds must end their wait as well; one left open would make the depth nonzero here.
    EXPECT_EQ(reports_.wait_depth, 0);
}

TEST_F(RestructureTest, MegabyteFileWithEveryThirdRecordDeleted) {
    Records records;
    // Adds records until the file holds at least 1 MiB, with records 2, 5, 8 and so on deleted.
    for (int i = 0; records.file.size() < (1u << 20); ++i) {
        records.Add(Road("Street " + std::to_string(i), Line(1 + i % 40, i, -i)), i % 3 == 2);
    }
    WriteFile(Path("usc0.fil"), records.file);
    mapdata::Restructure(0);
    EXPECT_EQ(ReadFile(Path("usc0.fil")), records.kept);
    EXPECT_TRUE(reports_.fatals.empty());
}

// A restructure killed at any moment leaves the old file or the new one, never a third.
TEST_F(RestructureTest, KilledMidwayLeavesTheOldOrTheNewFile) {
    Records records;
    for (int i = 0; records.file.size() < 400000; ++i) {
        records.Add(Road("Lane " + std::to_string(i), Line(1 + i % 30)), i % 3 == 0);
    }
    const std::string path = Path("usc0.fil");
    int saw_old = 0;
    int saw_new = 0;
    for (int round = 0; round < 12; ++round) {
        WriteFile(path, records.file);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Restructure, put the old file back the same safe way, and again, until killed.
            const auto old_bytes = std::as_bytes(std::span(records.file));
            for (;;) {
                mapdata::RestructureFile(path, mapdata::RecordType::MultiPoint);
                platform::ReplaceFileContents(path, old_bytes);
            }
        }
        // The delay grows from 500 microseconds in round 0 to 10400 in round 11, so the kills land
        // at different points of the child's loop.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 900 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child's loop has no exit, so ending in any way other than by a signal is a failure.
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string now = ReadFile(path);
        ASSERT_TRUE(now == records.file || now == records.kept)
            << "round " << round << ": a file of " << now.size() << " bytes";
        (now == records.file ? saw_old : saw_new)++;
    }
    // Which of the two files a kill leaves depends on timing, so the counts are checked just as a
    // sum.
    EXPECT_EQ(saw_old + saw_new, 12);
    // The file that was being written may be left beside it; the next restructure replaces it.
    mapdata::Restructure(0);
    // This holds whichever file the last round left: the old one is compacted now, and the new one
    // has no deleted records to lose.
    EXPECT_EQ(ReadFile(path), records.kept);
    EXPECT_EQ(FilesIn(dir_.path()), (std::vector<std::string>{"usc0.fil"}));
}

}  // namespace
