// Two programs on one record file, with the program's own functions: every write holds the
// file's lock, so a compaction racing appends loses none of them; and a write at a record
// offset the program knows first checks that the file is still the one it knew, so another
// program's compaction never makes a deletion mark hit the record after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "mapdata/mapwatch.h"
#include "mapdata/record.h"
#include "mapdata/recordops.h"
#include "mapdata/restructure.h"
#include "tests/mapdata/map_fixture.h"
#include "tests/support/record_bytes.h"

namespace {

using namespace testbytes;

// The names of the records of a multi-point record file, in their order ("!" kept).
std::vector<std::string> NamesIn(const std::string& bytes) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto rest = std::as_bytes(std::span(bytes)).subspan(at);
        const mapdata::RecordLayout record =
            mapdata::SplitRecord(rest, mapdata::RecordType::MultiPoint);
        if (!record.complete())
            break;
        names.emplace_back(reinterpret_cast<const char*>(record.texts[0].data()),
                           record.texts[0].size());
        at += record.length;
    }
    return names;
}

// A child that compacts the file again and again, a moment apart, until it is killed.
pid_t CompactForever(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        for (;;) {
            mapdata::RestructureFile(path, mapdata::RecordType::MultiPoint);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    return child;
}

void Stop(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

class RecordLockTest : public MapFixture {};

TEST_F(RecordLockTest, ACompactionRacingAppendsLosesNone) {
    std::string file;
    for (int i = 0; i < 30; ++i) {
        const std::string record = Road("Old " + std::to_string(i), Line(3, i));
        file += i % 3 == 0 ? "!" + record.substr(1) : record;
    }
    const std::string path = Path("usc4.fil");
    WriteFile(path, file);
    const pid_t child = CompactForever(path);
    ASSERT_GT(child, 0);
    int stored = 0;
    for (int i = 0; i < 40; ++i) {
        record_ = mapdata::RecordBuffer{};
        record_.name = "Append " + std::to_string(i);
        record_.points[0] = {static_cast<std::int16_t>(i), 1};
        if (mapdata::WriteRecord(kLineDb, 0, mapdata::kAppendRecord, 1, record_) !=
            mapdata::kNoOffset)
            ++stored;
        std::this_thread::sleep_for(std::chrono::microseconds(700));
    }
    Stop(child);
    EXPECT_EQ(stored, 40);
    EXPECT_TRUE(reports_.fatals.empty());
    const std::vector<std::string> names = NamesIn(ReadFile(path));
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Append " + std::to_string(i);
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    }
    for (int i = 1; i < 30; i += (i % 3 == 2 ? 2 : 1)) {
        EXPECT_EQ(std::count(names.begin(), names.end(), "Old " + std::to_string(i)), 1) << i;
    }
}

// A write waits for another program's lock while it is held for a moment.
TEST_F(RecordLockTest, AWriteWaitsForTheLockOfAnotherProgram) {
    const std::string path = Path("usc4.fil");
    WriteFile(path, Road("Held", Line(2)));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto file = platform::File::Open(path, platform::FileMode::ReadWrite);
        const bool locked = file && file->Lock(platform::LockKind::Exclusive, {});
        const char byte = locked ? '1' : '0';
        static_cast<void>(::write(ready[1], &byte, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, '1');
    const auto start = std::chrono::steady_clock::now();
    record_.name = "After";
    EXPECT_EQ(mapdata::WriteRecord(kLineDb, 0, mapdata::kAppendRecord, 1, record_),
              Road("Held", Line(2)).size());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(NamesIn(ReadFile(path)), (std::vector<std::string>{"Held", "After"}));
}

// The offset of Street5 was known before another program compacted the file (dropping the
// deleted Street3): a deletion mark or a change there would hit Street6 now. Neither is
// written; the map is to be reloaded, and the record reads as empty until then.
TEST_F(RecordLockTest, AWriteAtAKnownOffsetAfterAnotherProgramsCompactionWritesNothing) {
    for (const int mode : {mapdata::kDeleteRecord, mapdata::kReplaceRecord}) {
        SCOPED_TRACE(mode);
        reports_.status.clear();
        reports_.map_changes = 0;
        std::string file;
        std::uint32_t street5 = 0;
        for (int i = 1; i <= 6; ++i) {
            if (i == 5)
                street5 = static_cast<std::uint32_t>(file.size());
            const std::string record = Road("Street" + std::to_string(i), Line(2, i));
            file += i == 3 ? "!" + record.substr(1) : record;
        }
        const std::string path = Path("usc4.fil");
        WriteFile(path, file);
        mapdata::WatchMapFiles("usc");
        ASSERT_EQ(mapdata::ReadRecord(kLineDb, street5, record_), 2);
        ASSERT_EQ(record_.name, "Street5");

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const auto result = mapdata::RestructureFile(path, mapdata::RecordType::MultiPoint);
            _exit(result.outcome == mapdata::RestructureOutcome::Done ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::string compacted = ReadFile(path);

        record_.name = "Changed";
        EXPECT_EQ(mapdata::WriteRecord(kLineDb, street5, mode, 1, record_), mapdata::kNoOffset);
        EXPECT_EQ(ReadFile(path), compacted);
        EXPECT_EQ(NamesIn(compacted), (std::vector<std::string>{"Street1", "Street2", "Street4",
                                                                "Street5", "Street6"}));
        const std::string first =
            mode == mapdata::kDeleteRecord ? "Item Not Deleted" : "Item Not Stored";
        EXPECT_EQ(reports_.status, (std::vector<std::pair<int, std::string>>{
                                       {1, first}, {2, " -usc4.fil Changed"}}));
        EXPECT_EQ(reports_.map_changes, 1);
        EXPECT_TRUE(reports_.fatals.empty());
        EXPECT_EQ(mapdata::ReadRecord(kLineDb, street5, record_), 0);
        EXPECT_EQ(record_.name, "");
        EXPECT_TRUE(mapdata::MapFilesChanged());
        mapdata::StopWatchingMapFiles();
    }
}

// The program's own writes keep the file known; another program's append to it does not.
TEST_F(RecordLockTest, OwnWritesKeepTheFileKnownAndAForeignAppendDoesNot) {
    const std::string path = Path("usc4.fil");
    WriteFile(path, Road("First", Line(2)));
    mapdata::WatchMapFiles("usc");
    record_.name = "Own";
    const std::uint32_t own = mapdata::WriteRecord(kLineDb, 0, mapdata::kAppendRecord, 1, record_);
    ASSERT_NE(own, mapdata::kNoOffset);
    mapdata::WriteRecord(kLineDb, own, mapdata::kDeleteRecord, 0, record_);
    EXPECT_EQ(ReadFile(path)[own], '!');
    mapdata::Restructure(kLineDb);
    EXPECT_EQ(NamesIn(ReadFile(path)), std::vector<std::string>{"First"});
    EXPECT_TRUE(mapdata::RecordFileUnchanged(kLineDb));
    EXPECT_TRUE(mapdata::MapFilesUnchanged());
    EXPECT_EQ(reports_.map_changes, 0);

    std::ofstream(path, std::ios::binary | std::ios::app) << Road("Foreign", Line(2));
    EXPECT_FALSE(mapdata::RecordFileUnchanged(kLineDb));
    EXPECT_FALSE(mapdata::RecordFileUnchanged(kLineDb));
    EXPECT_EQ(reports_.map_changes, 1);
    EXPECT_EQ(mapdata::FileWatch().changed_file, "usc4.fil");
}

// A file missing when the map was opened, made empty by a read, is no change; one that another
// program filled is. So is a setup file written under the program.
TEST_F(RecordLockTest, WhatCountsAsAChange) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"made empty", [this] { WriteFile(Path("usc5.fil"), ""); }, false},
        {"made with records", [this] { WriteFile(Path("usc5.fil"), Road("X", Line(1))); }, true},
        {"setup rewritten", [this] { WriteFile(Path("usc.ini"), "[setup]\nname=Another\n"); },
         true},
        {"setup removed", [this] { std::filesystem::remove(Path("usc.ini")); }, true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Path("usc5.fil"));
        WriteFile(Path("usc.ini"), "[setup]\nname=Sample\n");
        mapdata::WatchMapFiles("usc");
        c.change();
        EXPECT_EQ(!mapdata::RecordFileUnchanged(5), c.changed) << c.what;
    }
}

}  // namespace
