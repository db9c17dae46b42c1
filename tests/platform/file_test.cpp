#include "platform/base/file.h"
#include "platform/testing/filetesting.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace {

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(File, ShortWriteUnderWriteBudget) {
    TempDir dir;
    auto f = platform::File::Create((dir.path() / "a").string());
    ASSERT_TRUE(f);
    platform::testing::SetWriteBudget(3);
    EXPECT_EQ(f->Write("hello"), 3);
    EXPECT_EQ(f->Write("x"), 0);
    platform::testing::SetWriteBudget(-1);
    f->Close();
    EXPECT_EQ(Slurp(dir.path() / "a"), "hel");
}

TEST(File, ReplaceKeepsOldFileWhenWriteFails) {
    TempDir dir;
    const auto target = (dir.path() / "keep.txt").string();
    ASSERT_TRUE(platform::ReplaceFileContents(target, std::string_view("old contents")));
    platform::testing::SetWriteBudget(4);
    EXPECT_FALSE(platform::ReplaceFileContents(target, std::string_view("new contents")));
    platform::testing::SetWriteBudget(-1);
    EXPECT_EQ(Slurp(target), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(File, ReplaceGoesThroughALinkAndKeepsThePermissions) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "kept");
    const auto real = dir.path() / "kept" / "win.ini";
    const auto link = dir.path() / "win.ini";
    ASSERT_TRUE(platform::ReplaceFileContents(real.string(), std::string_view("old")));
    std::filesystem::permissions(
        real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_symlink(real, link);

    ASSERT_TRUE(platform::ReplaceFileContents(link.string(), std::string_view("new")));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Slurp(real), "new");
    EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "kept"), {}), 1);
}

TEST(File, OpenRefusesMissingFilesAndDirectories) {
    TempDir dir;
    EXPECT_FALSE(platform::File::Open((dir.path() / "none").string(), platform::FileMode::Read));
    EXPECT_FALSE(platform::File::Open(dir.path().string(), platform::FileMode::Read));
    auto created =
        platform::File::OpenOrCreate((dir.path() / "new").string(), platform::FileMode::Read);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->Length(), 0);
}

namespace fs = std::filesystem;

std::size_t Entries(const fs::path& dir) {
    return std::size_t(std::distance(fs::directory_iterator(dir), {}));
}

void Put(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(text.data(), std::streamsize(text.size()));
}

// Links planted under every name a rewrite used to take, and under the target's name with a
// link to nowhere: nothing outside the folder changes, and the rewritten file is a file.
TEST(File, ReplaceNeverWritesThroughAPlantedLink) {
    TempDir dir;
    const fs::path maps = dir.path() / "maps";
    const fs::path outside = dir.path() / "outside";
    fs::create_directory(maps);
    fs::create_directory(outside);
    Put(outside / "victim", "precious");
    for (const char* name : {"usc.ini", "win.ini", "usc3.fil", "my.oak"}) {
        SCOPED_TRACE(name);
        const fs::path target = maps / name;
        Put(target, "old");
        for (const char* suffix : {".new~", ".tmp", "~", ".tvx~"})
            fs::create_symlink(outside / "victim", maps / (std::string(name) + suffix));
        ASSERT_TRUE(platform::ReplaceFileContents(target.string(), std::string_view("new")));
        EXPECT_EQ(Slurp(target), "new");
        EXPECT_FALSE(fs::is_symlink(target));
    }
    // A link to nowhere in the target's place is not followed to make the file it names.
    fs::create_symlink(outside / "made", maps / "dangling.ini");
    EXPECT_FALSE(
        platform::ReplaceFileContents((maps / "dangling.ini").string(), std::string_view("new")));
    platform::ReplacementFile piecewise((maps / "dangling.ini").string());
    EXPECT_FALSE(piecewise.IsOpen());
    // A create does not truncate what a link in its place names.
    fs::create_symlink(outside / "victim", maps / "usc5.fil");
    EXPECT_FALSE(platform::File::Create((maps / "usc5.fil").string()));
    EXPECT_EQ(Slurp(outside / "victim"), "precious");
    EXPECT_EQ(Entries(outside), 1u);
    EXPECT_EQ(Entries(maps), 4u * 5 + 2);  // the targets, the planted links, the two links
}

TEST(File, ReplacementKeepsTheModeAndNewFilesGetTheUsualOne) {
    TempDir dir;
    const fs::path kept = dir.path() / "private.ini";
    Put(kept, "old");
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(platform::ReplaceFileContents(kept.string(), std::string_view("new")));
    EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(
        platform::ReplaceFileContents((dir.path() / "fresh").string(), std::string_view("x")));
    ::umask(mask);
    EXPECT_EQ(fs::status(dir.path() / "fresh").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

// A named pipe is no file: opening it neither waits for a writer nor succeeds, and a rewrite
// leaves it in place.
TEST(File, NamedPipesAreRefusedWithoutWaiting) {
    TempDir dir;
    const fs::path pipe = dir.path() / "usc0.fil";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const auto mode :
         {platform::FileMode::Read, platform::FileMode::Write, platform::FileMode::ReadWrite}) {
        EXPECT_FALSE(platform::File::Open(pipe.string(), mode));
        EXPECT_FALSE(platform::File::OpenOrCreate(pipe.string(), mode));
    }
    EXPECT_FALSE(platform::File::Create(pipe.string()));
    EXPECT_FALSE(platform::MayRewrite(pipe.string()));
    EXPECT_FALSE(platform::ReplaceFileContents(pipe.string(), std::string_view("x")));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(Entries(dir.path()), 1u);
}

// A file without write permission bits is read but never written, not even by the superuser
// (the tests may run as root, where the bits alone stop nothing).
TEST(File, ReadOnlyFilesAreNeitherOpenedForWritingNorReplaced) {
    TempDir dir;
    const fs::path locked = dir.path() / "usc.ini";
    Put(locked, "old");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(platform::File::Open(locked.string(), platform::FileMode::Read));
    EXPECT_FALSE(platform::File::Open(locked.string(), platform::FileMode::Write));
    EXPECT_FALSE(platform::File::OpenOrCreate(locked.string(), platform::FileMode::ReadWrite));
    EXPECT_FALSE(platform::File::Create(locked.string()));
    EXPECT_FALSE(platform::MayRewrite(locked.string()));
    EXPECT_FALSE(platform::ReplaceFileContents(locked.string(), std::string_view("new")));
    platform::ReplacementFile piecewise(locked.string());
    EXPECT_FALSE(piecewise.IsOpen());
    EXPECT_FALSE(piecewise.Commit());
    EXPECT_EQ(Slurp(locked), "old");
    EXPECT_EQ(Entries(dir.path()), 1u);
    EXPECT_TRUE(platform::MayRewrite((dir.path() / "missing").string()));
}

}  // namespace
