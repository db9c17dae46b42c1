#include "platform/base/file.h"
#include "platform/testing/filetesting.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// A link that leads out of its folder is kept and what it names is not written (a folder of
// maps is often made by someone else); the user's own settings file, kept elsewhere and linked
// into place, is rewritten where it points, the new file made beside the file it names.
TEST(File, ReplaceFollowsALinkOutOfItsFolderOnlyWhenAskedTo) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "kept");
    std::filesystem::create_directory(dir.path() / "maps");
    const auto real = dir.path() / "kept" / "win.ini";
    const auto link = dir.path() / "maps" / "win.ini";
    ASSERT_TRUE(platform::ReplaceFileContents(real.string(), std::string_view("old")));
    std::filesystem::permissions(
        real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_symlink(real, link);

    EXPECT_FALSE(platform::MayRewrite(link.string()));
    EXPECT_FALSE(platform::ReplaceFileContents(link.string(), std::string_view("new")));
    platform::ReplacementFile refused(link.string());
    EXPECT_FALSE(refused.IsOpen());
    EXPECT_TRUE(refused.refused_link());
    EXPECT_EQ(Slurp(real), "old");

    ASSERT_TRUE(platform::ReplaceFileContents(link.string(), std::string_view("new"),
                                              platform::LinkRule::Anywhere));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Slurp(real), "new");
    EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "kept"), {}), 1);
}

// Where a link leads, judged from the folder the link lies in: into it or below is inside;
// out of it (also through a chain of links, or to a file that is not there yet) is outside.
TEST(File, ALinkLeadsOutOfItsFolderWhenItsEndLiesElsewhere) {
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path maps = dir.path() / "maps";
    fs::create_directories(maps / "sub");
    fs::create_directory(dir.path() / "out");
    for (const char* file : {"maps/usc1.fil", "maps/sub/real.fil", "out/deploy.sh"})
        std::ofstream(dir.path() / file) << "x";
    struct Case {
        const char* name;
        std::string target;  // empty: no link, the file itself
        bool outside;
    };
    const Case cases[] = {
        {"usc1.fil", "", false},
        {"same.fil", "usc1.fil", false},
        {"below.fil", "sub/real.fil", false},
        {"absolute.fil", (maps / "usc1.fil").string(), false},
        {"up.fil", "../out/deploy.sh", true},
        {"away.fil", (dir.path() / "out" / "deploy.sh").string(), true},
        {"nowhere.fil", "../out/missing", true},
        {"nowhere-here.fil", "missing.fil", false},
        {"chain.fil", "up.fil", true},
        {"round.fil", "sub/../../maps/usc1.fil", false},
    };
    for (const Case& c : cases) {
        if (!c.target.empty())
            fs::create_symlink(c.target, maps / c.name);
    }
    for (const Case& c : cases)
        EXPECT_EQ(platform::LinkLeadsOutOfFolder((maps / c.name).string()), c.outside) << c.name;
    // Nothing is opened for writing through a link out, and what it names stays.
    EXPECT_FALSE(platform::File::Open((maps / "up.fil").string(), platform::FileMode::ReadWrite));
    EXPECT_FALSE(
        platform::File::OpenOrCreate((maps / "nowhere.fil").string(), platform::FileMode::Write));
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "missing"));
    EXPECT_TRUE(platform::File::Open((maps / "up.fil").string(), platform::FileMode::Read));
    EXPECT_TRUE(platform::File::Open((maps / "below.fil").string(), platform::FileMode::ReadWrite));
    EXPECT_EQ(Slurp(dir.path() / "out" / "deploy.sh"), "x");
}

// A file's identity changes with every write and with a file put in its place.
TEST(File, TheIdentityTellsAChangedOrReplacedFile) {
    TempDir dir;
    const std::string path = dir.File("usc1.fil");
    EXPECT_FALSE(platform::IdentityOf(path).exists);
    ASSERT_TRUE(platform::ReplaceFileContents(path, std::string_view("one")));
    const platform::FileIdentity first = platform::IdentityOf(path);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 3);
    auto open = platform::File::Open(path, platform::FileMode::ReadWrite);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->Identity(), first);
    ASSERT_EQ(open->Write("t"), 1);  // rewritten in place: same size, same inode
    const platform::FileIdentity written = platform::IdentityOf(path);
    EXPECT_EQ(written.inode, first.inode);
    EXPECT_NE(written, first);
    ASSERT_TRUE(platform::ReplaceFileContents(path, std::string_view("tne")));
    EXPECT_NE(platform::IdentityOf(path).inode, first.inode);
    EXPECT_EQ(open->Identity().inode, first.inode);
}

// Locks of two openings of one file keep each other out, within one process as between two.
TEST(File, LocksOfTwoOpeningsConflict) {
    TempDir dir;
    const std::string path = dir.File("usc.lock");
    auto one = platform::File::OpenOrCreate(path, platform::FileMode::ReadWrite);
    auto two = platform::File::OpenOrCreate(path, platform::FileMode::ReadWrite);
    ASSERT_TRUE(one && two);
    using platform::LockKind;
    constexpr std::chrono::milliseconds kNoWait{0};
    EXPECT_TRUE(one->Lock(LockKind::Shared, kNoWait));
    EXPECT_TRUE(two->Lock(LockKind::Shared, kNoWait));
    EXPECT_FALSE(two->Lock(LockKind::Exclusive, std::chrono::milliseconds(30)));
    EXPECT_TRUE(one->LockByte(0));
    EXPECT_FALSE(two->LockByte(0));
    EXPECT_TRUE(two->ByteLockedElsewhere(0));
    EXPECT_FALSE(one->ByteLockedElsewhere(0));
    EXPECT_TRUE(two->LockByte(1));
    const std::vector<int> holders = one->LockHolders();
    EXPECT_NE(std::find(holders.begin(), holders.end(), int(::getpid())), holders.end());
    one->Close();
    EXPECT_TRUE(two->LockByte(0));
    EXPECT_TRUE(two->Lock(LockKind::Exclusive, kNoWait));
}

// The new files of rewrites killed before their rename go at the next start; one whose writer
// still holds its lock, and names that only look alike, stay.
TEST(File, LeftoversOfKilledRewritesAreRemovedWhenNoWriterHoldsThem) {
    TempDir dir;
    for (const char* name : {"usc1.fil.Ab12Cd.new~", "guide.ini.zzzzzz.new~", "usc.ini.short.new~",
                             "usc.ini.Ab12Cd.new", ".Ab12Cd.new~", "notes.txt"})
        std::ofstream(dir.path() / name) << "x";
    std::filesystem::create_directory(dir.path() / "terravex.Ab12Cd.new~");
    platform::ReplacementFile writing(dir.File("win.ini"));
    ASSERT_TRUE(writing.IsOpen());
    platform::RemoveRewriteLeftovers(dir.path().string());
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), 6u);
    EXPECT_EQ(left[0], ".Ab12Cd.new~");
    EXPECT_EQ(left[1], "notes.txt");
    EXPECT_EQ(left[2], "terravex.Ab12Cd.new~");
    EXPECT_EQ(left[3], "usc.ini.Ab12Cd.new");
    EXPECT_EQ(left[4], "usc.ini.short.new~");
    EXPECT_TRUE(left[5].starts_with("win.ini.")) << left[5];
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
