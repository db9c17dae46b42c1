// The catalogue file guide.ini: how its text splits into entries, and how an entry is added.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "mapdata/catalogue.h"
#include "platform/base/file.h"
#include "platform/testing/filetesting.h"
#include "tests/support/tempdir.h"

using mapdata::catalogue::Entry;

namespace catalogue {
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << e.name << ", " << (e.code ? "\"" + *e.code + "\"" : std::string("none")) << "}";
}
}  // namespace catalogue

namespace {

struct ParseCase {
    const char* what;
    // A std::string rather than a character pointer, so that a case can carry a zero byte in the
    // middle of its text.
    std::string text;
    std::vector<Entry> expected;
};

class ParseCatalogue : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCatalogue, SplitsTheTextIntoEntries) {
    EXPECT_EQ(mapdata::catalogue::ParseCatalogue(GetParam().text), GetParam().expected)
        << GetParam().what;
}

// The case with the zero byte passes its length, 19, because the literal would otherwise end at
// that byte. The last case has 38 bytes of n and a two-byte character, 40 in all: one over the 39
// allowed, so the whole character goes and 38 bytes stay. "Alpha:" has a code that is empty, while
// "Alpha" has none at all.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseCatalogue,
    ::testing::Values(
        ParseCase{"two entries", "Alpha:abc,Beta:bet", {{"Alpha", "abc"}, {"Beta", "bet"}}},
        ParseCase{"the sample catalogue",
                  "United States:usc,West Oakland:oak,US Painted Map:usp",
                  {{"United States", "usc"}, {"West Oakland", "oak"}, {"US Painted Map", "usp"}}},
        ParseCase{"empty text", "", {{"", std::nullopt}}},
        ParseCase{"an entry without a colon",
                  "Alpha,Beta:bet",
                  {{"Alpha", std::nullopt}, {"Beta", "bet"}}},
        ParseCase{"an empty code", "Alpha:", {{"Alpha", ""}}},
        ParseCase{"a trailing comma", "Alpha:abc,", {{"Alpha", "abc"}, {"", std::nullopt}}},
        ParseCase{
            "two colons: the name to the first, the code from the last", "a:b:cde", {{"a", "cde"}}},
        ParseCase{"a zero byte ends the catalogue",
                  std::string("Alpha:abc,Be\0ta:bet", 19),
                  {{"Alpha", "abc"}, {"Be", std::nullopt}}},
        ParseCase{"line breaks and blanks around entries, names and codes are no part of them",
                  "Alpha:abc\n,Beta:bet\r\n",
                  {{"Alpha", "abc"}, {"Beta", "bet"}}},
        ParseCase{"an entry a line",
                  " Alpha : abc \n,\nBeta:bet\t\n\n",
                  {{"Alpha", "abc"}, {"Beta", "bet"}}},
        ParseCase{"blanks inside a name stay", "My  Town:mt\n", {{"My  Town", "mt"}}},
        ParseCase{"a long name is cut to 39 bytes",
                  std::string(50, 'n') + ":abc",
                  {{std::string(39, 'n'), "abc"}}},
        ParseCase{"a cut never splits a character",
                  std::string(38, 'n') + "\xC3\xA9" + ":abc",
                  {{std::string(38, 'n'), "abc"}}}));

TEST(ParseCatalogueLimits, ReadsAtMostEightyEntries) {
    std::string text;
    for (int n = 0; n < 200; ++n)
        text += "M" + std::to_string(n) + ":c" + std::to_string(n % 10) + ",";
    const auto entries = mapdata::catalogue::ParseCatalogue(text);
    // An ASSERT, because back() on an empty list is undefined. The eightieth entry is number 79,
    // and 79 % 10 gives its code c9.
    ASSERT_EQ(entries.size(), 80u);
    EXPECT_EQ(entries.back(), (Entry{"M79", "c9"}));
}

TEST(CodeForName, TheFirstEqualNameGivesTheCodeCutToItsCapacity) {
    // A name without a code gives an empty string and an unknown name gives no value, so the two
    // can be told apart. Of the two Twin entries the first wins, cut from six bytes to three.
    const auto entries = mapdata::catalogue::ParseCatalogue("Twin:abcdef,Twin:xyz,Solo,alpha:aaa");
    EXPECT_EQ(mapdata::catalogue::CodeForName(entries, "Twin", 3), "abc");
    EXPECT_EQ(mapdata::catalogue::CodeForName(entries, "Solo", 3), "");
    EXPECT_EQ(mapdata::catalogue::CodeForName(entries, "Alpha", 3), std::nullopt);  // case counts
    EXPECT_EQ(mapdata::catalogue::CodeForName(entries, "Missing", 3), std::nullopt);
    // The accented letter takes two bytes, so a capacity of 2 would hold only half of it; the cut
    // steps back to the a alone.
    const auto wide = mapdata::catalogue::ParseCatalogue("Wide:a\xC3\xA9");
    EXPECT_EQ(mapdata::catalogue::CodeForName(wide, "Wide", 2), "a");
}

// No value here differs from an empty text, which parses to one nameless entry.
TEST(ReadCatalogue, AMissingFileIsNoCatalogue) {
    TempDir dir;
    EXPECT_EQ(mapdata::catalogue::ReadCatalogue(dir.File("guide.ini")), std::nullopt);
}

TEST(ReadCatalogue, OfAnOverlongFileOnlyTheEntriesEndingInTheReadPartAreRead) {
    TempDir dir;
    // The first entry ends within the part read; the second would be cut off in its code.
    std::string text = "First:abc,";
    // The x run brings the text to two bytes short of kMaxListedBytes, so the part read ends with
    // ":a" and the other five bytes of the code lie beyond it. A half-read code must not come back
    // as a whole one.
    text += std::string(mapdata::catalogue::kMaxListedBytes - text.size() - 2, 'x') + ":abcdef";
    ASSERT_TRUE(platform::ReplaceFileContents(dir.File("guide.ini"), text));
    const auto entries = mapdata::catalogue::ReadCatalogue(dir.File("guide.ini"));
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (std::vector<Entry>{{"First", "abc"}}));

    // No comma falls within the part read, so no entry ends there and the result equals that of an
    // empty text.
    ASSERT_TRUE(platform::ReplaceFileContents(
        dir.File("guide.ini"), std::string(mapdata::catalogue::kMaxListedBytes + 5, 'x')));
    EXPECT_EQ(*mapdata::catalogue::ReadCatalogue(dir.File("guide.ini")),
              (std::vector<Entry>{{"", std::nullopt}}));
}

TEST(AppendEntry, AddsTheEntryAtTheEndWithNothingAround) {
    TempDir dir;
    const std::string path = dir.File("guide.ini");
    ASSERT_TRUE(platform::ReplaceFileContents(path, "Alpha:abc,Beta:bet"));
    EXPECT_EQ(mapdata::catalogue::AppendEntry(path, "Test", "ab"),
              mapdata::catalogue::AppendResult::Appended);
    // Reads the raw bytes, since ReadCatalogue trims blanks and would hide a stray line break.
    auto file = platform::File::Open(path, platform::FileMode::Read);
    ASSERT_TRUE(file);
    // 64 bytes leave room for more than the 26 expected, so anything written after the entry would
    // show.
    std::string bytes(64, '\0');
    bytes.resize(static_cast<std::size_t>(file->Read(std::as_writable_bytes(std::span(bytes)))));
    EXPECT_EQ(bytes, "Alpha:abc,Beta:bet,Test:ab");
}

TEST(AppendEntry, AMissingCatalogueIsNotMadeAnew) {
    TempDir dir;
    EXPECT_EQ(mapdata::catalogue::AppendEntry(dir.File("guide.ini"), "Test", "ab"),
              mapdata::catalogue::AppendResult::NoCatalogue);
    EXPECT_FALSE(platform::FileExists(dir.File("guide.ini")));
}

TEST(AppendEntry, AFullDiskLeavesTheCatalogueAsItWas) {
    TempDir dir;
    const std::string path = dir.File("guide.ini");
    ASSERT_TRUE(platform::ReplaceFileContents(path, "Alpha:abc,Beta:bet"));
    // The new entry with its comma takes 8 bytes, more than this budget.
    platform::testing::SetWriteBudget(5);
    const auto result = mapdata::catalogue::AppendEntry(path, "Test", "ab");
    // Put back before the checks: a failed ASSERT leaves the test at once, and later tests would
    // inherit the small budget.
    platform::testing::SetWriteBudget(-1);
    EXPECT_EQ(result, mapdata::catalogue::AppendResult::WriteFailed);
    const auto entries = mapdata::catalogue::ReadCatalogue(path);
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (std::vector<Entry>{{"Alpha", "abc"}, {"Beta", "bet"}}));
}

TEST(FitsInEntry, RefusesTheSeparators) {
    EXPECT_TRUE(mapdata::catalogue::FitsInEntry("West Oakland"));
    EXPECT_FALSE(mapdata::catalogue::FitsInEntry("West, Oakland"));
    EXPECT_FALSE(mapdata::catalogue::FitsInEntry("a:b"));
    // The length is passed because the literal alone would end at its zero byte.
    EXPECT_FALSE(mapdata::catalogue::FitsInEntry(std::string_view("a\0b", 3)));
}

}  // namespace
