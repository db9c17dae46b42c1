/*
 * Table-driven checks of the helpers that cut text to a byte limit, read fixed-size text fields,
 * and validate and build map file names. Each table pairs an input and a limit with the expected
 * result, and a loop hands every row to one helper, so a new edge case is a new row. The tests
 * share no state and open no files; the names are compared only as strings.
 */
#include "mapdata/text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "mapdata/mapfiles.h"

namespace {

struct CutCase {
    std::string text;
    std::size_t bytes;
    std::string expected;
};

TEST(CutUtf8, NeverSplitsACharacter) {
    // Some literals are broken in two because a hex escape takes every hex digit that follows:
    // "\x9F" directly before "e" would be read as one longer escape.
    const CutCase cases[] = {
        {"Main Street", 4, "Main"},
        {"short", 19, "short"},
        {"", 5, ""},
        {"abc", 0, ""},
        {"Stra\xC3\x9F"
         "e",
         5, "Stra"},  // ß would be split at 5
        {"Stra\xC3\x9F"
         "e",
         6, "Stra\xC3\x9F"},                              // whole ß fits
        {"\xE2\x82\xAC\xE2\x82\xAC", 4, "\xE2\x82\xAC"},  // two euro signs, room for one
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 2, ""},
        {"a\xF0\x9F\x97\xBA", 4, "a"},  // a four-byte map symbol
        {"a\xF0\x9F\x97\xBA", 5, "a\xF0\x9F\x97\xBA"},
        {"caf\xE9s", 4, "caf\xE9"},       // Latin-1 bytes count one by one
        {"\xC3\xC3\xC3", 2, "\xC3\xC3"},  // lead bytes without continuation
        {"x\xC3"
         "A",
         2, "x\xC3"},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(mapdata::CutUtf8(c.text, c.bytes), c.expected) << c.text << " at " << c.bytes;
    }
}

TEST(FieldText, StopsAtAZeroByteAndTheCapacity) {
    // The explicit length of 8 keeps the zero byte and "Road" in the string; without it the
    // constructor would stop after "Elm".
    const std::string raw("Elm\0Road", 8);
    EXPECT_EQ(mapdata::FieldText(std::as_bytes(std::span(raw)), 19), "Elm");
    const std::string long_name = "Twenty-one characters";
    EXPECT_EQ(mapdata::FieldText(std::as_bytes(std::span(long_name)), 19), "Twenty-one characte");
}

struct CodeCase {
    std::string code;
    bool valid;
};

TEST(MapCode, RefusesCodesThatLeaveTheWorkingDirectory) {
    const CodeCase cases[] = {
        {"usc", true},   {"a", true},     {"m-1", true},   {"", false},  {"usca", false},
        {"..", false},   {"a/b", false},  {"a\\b", false}, {"/", false}, {"a\nb", false},
        {"a\tb", false}, {"\x7F", false}, {"x..", false},
    };
    for (const CodeCase& c : cases) {
        // The second argument is the longest length accepted, inclusive: with 3, "usc" passes and
        // "usca" fails.
        EXPECT_EQ(mapdata::IsValidMapCode(c.code, 3), c.valid) << c.code;
    }
    EXPECT_TRUE(mapdata::IsValidMapCode("abcde", 5));
    EXPECT_FALSE(mapdata::IsValidMapCode("abcdef", 5));
}

TEST(MapCode, NamesTheFilesOfAMap) {
    EXPECT_EQ(mapdata::RecordFileName("usc", 3), "usc3.fil");
    EXPECT_EQ(mapdata::RecordFileName("usc", 0), "usc0.fil");
    EXPECT_EQ(mapdata::RecordFileName("ab", 25), "ab25.fil");
    EXPECT_EQ(mapdata::SetupFileName("usc"), "usc.ini");
    EXPECT_EQ(mapdata::PaintedMapFileName("usc"), "uscmap.bmp");
    EXPECT_EQ(mapdata::IndexFileName("usc"), "usc.idx");
}

}  // namespace
