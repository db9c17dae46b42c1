#include "platform/base/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

}  // namespace
