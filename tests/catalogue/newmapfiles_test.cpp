// The setup file of a new map is written whole or not at all.
#include "catalogue/newmapfiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/base/file.h"
#include "platform/testing/filetesting.h"
#include "tests/support/tempdir.h"

namespace {

const std::string kWhole =
    "[setup]\nname=Lakeside\nunit=<none>\nbitmap=1\nZoom=1\nscale=1\nheight=1341\nwidth=1650\n";

std::optional<std::string> Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), {}};
}

std::size_t Entries(const std::filesystem::path& dir) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// A full disk at any byte of the setup file leaves no setup file: the next New Map would keep
// a partial one.
TEST(NewMapSetupFile, AWriteFailureAtAnyByteLeavesNoFile) {
    TempDir dir;
    ScopedWorkingDir here(dir.path());
    for (std::int64_t budget = 0; budget < std::int64_t(kWhole.size()); budget += 7) {
        platform::testing::SetWriteBudget(budget);
        EXPECT_FALSE(catalogue::WriteNewMapSetup("nm", "Lakeside", true)) << budget;
        platform::testing::SetWriteBudget(-1);
        EXPECT_EQ(Entries(dir.path()), 0u) << budget;
    }
    ASSERT_TRUE(catalogue::WriteNewMapSetup("nm", "Lakeside", true));
    EXPECT_EQ(Slurp(dir.path() / "nm.ini"), kWhole);
}

// Killed at any moment, New Map leaves no setup file or the whole one.
TEST(NewMapSetupFile, KilledMidwayLeavesNoFileOrTheWholeOne) {
    TempDir dir;
    ScopedWorkingDir here(dir.path());
    const std::filesystem::path path = dir.path() / "nm.ini";
    int saw_whole = 0;
    for (int round = 0; round < 20; ++round) {
        std::filesystem::remove(path);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                catalogue::WriteNewMapSetup("nm", "Lakeside", true);
                platform::DeleteFile("nm.ini");
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300 + 150 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const auto now = Slurp(path);
        ASSERT_TRUE(!now || *now == kWhole) << "round " << round << ": " << *now;
        saw_whole += now ? 1 : 0;
    }
    // The file being written when the kill came may be left beside it, never in its place;
    // the next rewrite clears it away.
    std::filesystem::remove(path);
    ASSERT_TRUE(catalogue::WriteNewMapSetup("nm", "Lakeside", true));
    EXPECT_EQ(Entries(dir.path()), 1u);
    RecordProperty("whole", saw_whole);
}

// A link planted in the setup file's place is not followed: nothing outside the folder is made.
TEST(NewMapSetupFile, ALinkInItsPlaceIsNotFollowed) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "maps");
    ScopedWorkingDir here(dir.path() / "maps");
    std::filesystem::create_symlink(dir.path() / "made.ini", dir.path() / "maps" / "nm.ini");
    EXPECT_FALSE(catalogue::WriteNewMapSetup("nm", "Lakeside", true));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "made.ini"));
}

}  // namespace
