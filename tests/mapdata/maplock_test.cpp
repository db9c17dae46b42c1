// Who has a map: the first Terravex may write it, a second shows it read-only, and tvx may
// write it only while no Terravex shows it.
#include "mapdata/maplock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "mapdata/mapcommit.h"
#include "tests/support/tempdir.h"

namespace {

using mapdata::MapHold;
using mapdata::MapLock;
using mapdata::MapWriteLock;

TEST(MapLock, TheFirstMayWriteAndASecondReads) {
    TempDir dir;
    const std::string folder = dir.path().string();
    MapLock first = MapLock::Take(folder, "usc");
    EXPECT_EQ(first.hold(), MapHold::Writer);
    MapLock second = MapLock::Take(folder, "usc");
    EXPECT_EQ(second.hold(), MapHold::Reader);
    EXPECT_FALSE(second.held_by_tvx());
    // Another map of the folder is free.
    EXPECT_EQ(MapLock::Take(folder, "oak").hold(), MapHold::Writer);
    std::string error;
    EXPECT_FALSE(MapWriteLock::Take(folder, "usc", error));
    EXPECT_EQ(error, "map usc is open in another Terravex");
    first = MapLock{};
    // The reader still shows the map: tvx may not write it.
    EXPECT_FALSE(MapWriteLock::Take(folder, "usc", error));
    second = MapLock{};
    EXPECT_TRUE(MapWriteLock::Take(folder, "usc", error)) << error;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / ".usc.lock"));
}

TEST(MapLock, TvxNamesTheProcessOfTheTerravexThatShowsTheMap) {
    TempDir dir;
    const std::string folder = dir.path().string();
    int held[2], done[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(done[1]);
        const MapLock lock = MapLock::Take(folder, "usc");
        const char byte = lock.hold() == MapHold::Writer ? '1' : '0';
        static_cast<void>(::write(held[1], &byte, 1));
        char ignored = 0;
        static_cast<void>(::read(done[0], &ignored, 1));
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(held[0], &byte, 1), 1);
    ASSERT_EQ(byte, '1');
    std::string error;
    EXPECT_FALSE(MapWriteLock::Take(folder, "usc", error));
    EXPECT_EQ(error, "map usc is open in Terravex, process " + std::to_string(child));
    const MapLock second = MapLock::Take(folder, "usc");
    EXPECT_EQ(second.hold(), MapHold::Reader);
    EXPECT_EQ(second.holder(), child);
    // tvx's commit refuses before it writes anything.
    EXPECT_FALSE(mapdata::MapCommit::Begin(folder, "usc", error));
    EXPECT_NE(error.find("map usc is open in Terravex, process "), std::string::npos) << error;

    ::close(done[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(done[0]);
    ::close(held[0]);
    ::close(held[1]);
}

TEST(MapLock, AMapThatTvxWritesIsShownReadOnly) {
    TempDir dir;
    const std::string folder = dir.path().string();
    std::string error;
    auto writing = MapWriteLock::Take(folder, "usc", error);
    ASSERT_TRUE(writing) << error;
    const auto start = std::chrono::steady_clock::now();
    const MapLock lock = MapLock::Take(folder, "usc", std::chrono::milliseconds(60));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(lock.hold(), MapHold::Reader);
    EXPECT_TRUE(lock.held_by_tvx());
}

// Where no lock file can be made, nothing can be held, and nothing is refused for it.
TEST(MapLock, AFolderWithoutALockFileGuardsNothing) {
    TempDir dir;
    const std::string missing = (dir.path() / "no such folder").string();
    EXPECT_EQ(MapLock::Take(missing, "usc").hold(), MapHold::Unguarded);
    std::string error;
    EXPECT_TRUE(MapWriteLock::Take(missing, "usc", error));
}

// shrink and render write one file: the maps that file belongs to are locked for it.
TEST(MapLock, TheMapsOfOneFileAreThoseItsNameGives) {
    TempDir dir;
    const std::string folder = dir.path().string();
    const MapLock shown = MapLock::Take(folder, "usc");
    std::string error;
    for (const char* name : {"usc0.fil", "usc25.fil", "usc.ini", "uscmap.bmp", "SAVE.usc"}) {
        EXPECT_FALSE(mapdata::LockMapsOfFile(folder, name, error)) << name;
        EXPECT_EQ(error, "map usc is open in another Terravex") << name;
    }
    for (const char* name : {"oak0.fil", "us0.fil", "picture.png", "usc0.fil.bak"})
        EXPECT_TRUE(mapdata::LockMapsOfFile(folder, name, error)) << name << ": " << error;
}

}  // namespace
