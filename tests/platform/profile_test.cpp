/*
 * Checks reading, writing, listing and deleting entries in INI files, and where the user's own
 * file is found. Tests put exact bytes into a fresh temporary folder, call the profile functions,
 * and compare either the answers or the whole file byte for byte. Two tables drive the
 * parameterised suites, one for parsing rules and one for what a write does to the text around it.
 * The remaining tests cover size limits, failed writes, odd file types, links and environment
 * variables. The write budget and the environment outlast a single call, so tests that change them
 * put them back.
 */
#include "platform/base/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/file.h"
#include "platform/testing/filetesting.h"
#include "tests/support/tempdir.h"

namespace {

// Reads in binary so that CR, LF and zero bytes reach the comparison unchanged. A file that cannot
// be opened gives an empty string, not an error.
std::string Slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The length is passed explicitly, so zero bytes inside the text are
// written as well.
void Put(const std::string& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// One file with one question put to it. The file and the expected text are std::string because a
// case may hold a zero byte, which would end a plain C string.
struct ReadCase {
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    std::string text;  // expected GetPrivateProfileString with fallback "dflt"
    // 77 here means that the number fell back; 0 means that a value was found but has no leading
    // digits.
    int number;        // expected GetPrivateProfileInt with fallback 77
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

// Each case is asked four ways: as text and as a number, first straight from the path and then
// from a snapshot. The two routes must agree, so a change to the parsing has to hold for both.
TEST_P(ProfileRead, FollowsTheClassicRules) {
    const ReadCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("test.ini");
    Put(path, c.file);
    EXPECT_EQ(platform::GetPrivateProfileString(c.section, c.key, "dflt", path), c.text) << c.what;
    EXPECT_EQ(platform::GetPrivateProfileInt(c.section, c.key, 77, path), c.number) << c.what;
    // A file read once answers every case the same way.
    const platform::ProfileSnapshot snapshot(path);
    EXPECT_EQ(snapshot.String(c.section, c.key, "dflt"), c.text) << c.what;
    EXPECT_EQ(snapshot.Int(c.section, c.key, 77), c.number) << c.what;
}

// Long enough to show that a value comes back whole and is not cut to a fixed buffer.
const std::string kLong(5000, 'x');
// The length is given because the literal contains a zero byte: 4 bytes of header line, 2 for "k="
// and 5 of value make 11. Without it the string would end after "a".
const std::string kBinary = std::string("[b]\nk=a\0b\xff\x01", 11) + "\n";

// Numbers take an optional sign and the leading digits, so "+15x" gives 15, and they stop at the
// limits of a 32-bit int. An empty value reads as empty text, yet as a number it gives the
// fallback 77, whereas "abc" gives 0. Only a matching pair of quotes is removed, and the blanks
// inside it stay. Only LF ends a line, so "[s]\rk=1" is a single line and opens no section. Names
// match without regard to case, and the first of any duplicates wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"plain", "[setup]\nscale=40\n", "setup", "scale", "40", 40},
        ReadCase{"section case", "[Setup]\nscale=40\n", "SETUP", "scale", "40", 40},
        ReadCase{"key case", "[setup]\nZoom=3\n", "setup", "zoom", "3", 3},
        ReadCase{"blanks around", "  [ setup ]  \n  scale  =  40  \n", "setup", "scale", "40", 40},
        ReadCase{"missing key", "[setup]\nscale=40\n", "setup", "width", "dflt", 77},
        ReadCase{"missing section", "[setup]\nscale=40\n", "other", "scale", "dflt", 77},
        ReadCase{"empty file", "", "setup", "scale", "dflt", 77},
        ReadCase{"empty value", "[setup]\nscale=\n", "setup", "scale", "", 77},
        ReadCase{"leading digits", "[s]\nk=12abc\n", "s", "k", "12abc", 12},
        ReadCase{"no digits", "[s]\nk=abc\n", "s", "k", "abc", 0},
        ReadCase{"negative", "[s]\nk=-7\n", "s", "k", "-7", -7},
        ReadCase{"plus sign", "[s]\nk=+15x\n", "s", "k", "+15x", 15},
        ReadCase{"sign alone", "[s]\nk=-\n", "s", "k", "-", 0},
        ReadCase{"huge number", "[s]\nk=99999999999999999999\n", "s", "k", "99999999999999999999",
                 2147483647},
        ReadCase{"huge negative", "[s]\nk=-99999999999999999999\n", "s", "k",
                 "-99999999999999999999", -2147483647 - 1},
        ReadCase{"quoted", "[s]\nk=\" a b \"\n", "s", "k", " a b ", 0},
        ReadCase{"one quote kept", "[s]\nk=\"abc\n", "s", "k", "\"abc", 0},
        ReadCase{"value with equals", "[s]\nk=a=b\n", "s", "k", "a=b", 0},
        ReadCase{"crlf", "[setup]\r\nname=Lakeside\r\nscale=5\r\n", "setup", "name", "Lakeside", 0},
        ReadCase{"crlf number", "[setup]\r\nscale=5\r\n", "setup", "scale", "5", 5},
        ReadCase{"no final newline", "[setup]\nscale=40", "setup", "scale", "40", 40},
        ReadCase{"comment skipped", "[s]\n;k=1\nk=2\n", "s", "k", "2", 2},
        ReadCase{"junk lines", "garbage\n[s]\n]]]\n=5\nnothing here\nk=9\n[broken\n", "s", "k", "9",
                 9},
        ReadCase{"entry before any section", "k=1\n[s]\nj=2\n", "s", "k", "dflt", 77},
        ReadCase{"unclosed header is junk", "[s]\n[t\nk=3\n", "s", "k", "3", 3},
        ReadCase{"duplicate section: first wins", "[s]\nk=1\n[t]\nk=5\n[S]\nk=2\nj=4\n", "s", "k",
                 "1", 1},
        ReadCase{"duplicate section: later keys unseen", "[s]\nk=1\n[s]\nj=4\n", "s", "j", "dflt",
                 77},
        ReadCase{"duplicate key: first wins", "[s]\nk=1\nK=2\n", "s", "k", "1", 1},
        ReadCase{"key in other section", "[a]\nk=1\n[b]\nj=2\n", "b", "k", "dflt", 77},
        ReadCase{"very long line", "[s]\nk=" + kLong + "\n", "s", "k", kLong, 0},
        ReadCase{"binary bytes", kBinary, "b", "k", std::string("a\0b\xff\x01", 5), 0},
        ReadCase{"lone cr", "[s]\rk=1\n", "s", "k", "dflt", 77}));

TEST(Profile, MissingFileGivesDefaults) {
    TempDir dir;
    const std::string path = dir.File("none.ini");
    EXPECT_EQ(platform::GetPrivateProfileString("s", "k", "def", path), "def");
    // The fallback comes back as given, negative values included.
    EXPECT_EQ(platform::GetPrivateProfileInt("s", "k", -3, path), -3);
    EXPECT_TRUE(platform::GetPrivateProfileSectionNames(path).empty());
}

TEST(Profile, OversizedFileReadsAsEmptyAndRefusesWrites) {
    TempDir dir;
    const std::string path = dir.File("big.ini");
    std::string text = "[s]\nk=1\n";
    // The padding forms one long line of semicolons after the entry, which reads as a comment. The
    // size can thus be set to the byte without changing what the file says.
    text.resize(platform::kMaxProfileBytes + 1, ';');
    Put(path, text);
    EXPECT_EQ(platform::GetPrivateProfileInt("s", "k", 5, path), 5);
    // The file reads as empty at this size, so a rewrite based on that reading would lose its
    // contents. The write has to fail and leave every byte.
    EXPECT_FALSE(platform::WritePrivateProfileString("s", "k", "2", path));
    EXPECT_EQ(Slurp(path), text);

    text.resize(platform::kMaxProfileBytes);  // exactly the bound is still read
    Put(path, text);
    EXPECT_EQ(platform::GetPrivateProfileInt("s", "k", 5, path), 1);
}

TEST(Profile, AWriteThatWouldPassTheBoundIsRefused) {
    TempDir dir;
    const std::string path = dir.File("full.ini");
    std::string text = "[s]\nk=1\n";
    // With the newline added below, the file ends 3 bytes short of the bound.
    text.resize(platform::kMaxProfileBytes - 4, ';');
    text += "\n";
    Put(path, text);
    // The new line "long=" with ten characters and a newline needs 16 bytes, but only 3 are free.
    // Replacing "1" with "2" further down adds none, so that write passes.
    EXPECT_FALSE(platform::WritePrivateProfileString("s", "long", std::string(10, 'x'), path));
    EXPECT_EQ(Slurp(path), text);
    EXPECT_EQ(platform::GetPrivateProfileInt("s", "k", 5, path), 1);
    // A change that keeps the file within the bound still goes through.
    EXPECT_TRUE(platform::WritePrivateProfileString("s", "k", "2", path));
    EXPECT_EQ(platform::GetPrivateProfileInt("s", "k", 5, path), 2);
}

TEST(Profile, ADirectoryIsNoSettingsFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "d.ini");
    // A folder behaves like a missing file for reads, which give the fallback, while a write to it
    // fails.
    EXPECT_EQ(platform::GetPrivateProfileInt("s", "k", 4, dir.File("d.ini")), 4);
    EXPECT_FALSE(platform::WritePrivateProfileString("s", "k", "1", dir.File("d.ini")));
}

// One write, with the full contents of the file before and after it. Everything in "after" is
// compared, so it also fixes line endings, comments and blank lines.
struct WriteCase {
    const char* what;
    // Empty means that no file is created at all, so the write has to make it.
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

// Writes one value, compares the whole file, then reads the value back through the same names.
TEST_P(ProfileWrite, KeepsEveryOtherLine) {
    const WriteCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("w.ini");
    if (!c.before.empty())
        Put(path, c.before);
    ASSERT_TRUE(platform::WritePrivateProfileString(c.section, c.key, c.value, path)) << c.what;
    EXPECT_EQ(Slurp(path), c.after) << c.what;
    // The "?" fallback tells an empty stored value, which reads as "", from a key that was not
    // written.
    EXPECT_EQ(platform::GetPrivateProfileString(c.section, c.key, "?", path), c.value) << c.what;
}

// A replaced line takes the caller's spelling of the key, while the section header keeps its own:
// writing NAME under SETUP gives "NAME=New" below "[setup]". A new key goes after the last entry
// of its section, ahead of any trailing comments and blank lines. A new section goes to the end
// behind a blank line. Added lines use the file's own line ending, and an unfinished last line is
// ended first, so "x=1" is not joined to what follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"new file", "", "setup", "name", "Lakeside", "[setup]\nname=Lakeside\n"},
        WriteCase{"replace in place", "; top\n[setup]\nname=Old\n; mid\nscale=3\n", "SETUP", "NAME",
                  "New", "; top\n[setup]\nNAME=New\n; mid\nscale=3\n"},
        WriteCase{"new key after last entry", "[a]\nx=1\n; about b\n\n[b]\ny=2\n", "a", "z", "3",
                  "[a]\nx=1\nz=3\n; about b\n\n[b]\ny=2\n"},
        WriteCase{"new key in empty section", "[a]\n[b]\ny=2\n", "a", "z", "3",
                  "[a]\nz=3\n[b]\ny=2\n"},
        WriteCase{"new section at end", "[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
        WriteCase{"no final newline", "[a]\nx=1", "a", "y", "2", "[a]\nx=1\ny=2\n"},
        WriteCase{"no final newline new section", "[a]\nx=1", "b", "y", "2",
                  "[a]\nx=1\n\n[b]\ny=2\n"},
        WriteCase{"crlf kept", "[a]\r\nx=1\r\n", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
        WriteCase{"crlf replace", "[a]\r\nx=1\r\n", "a", "x", "5", "[a]\r\nx=5\r\n"},
        WriteCase{"unknown lines kept", "junk\n\x01\x02\n[a]\nx=1\nfoo bar\n", "a", "x", "2",
                  "junk\n\x01\x02\n[a]\nx=2\nfoo bar\n"},
        WriteCase{"duplicate section: first is written", "[a]\nx=1\n[a]\ny=1\n", "a", "y", "2",
                  "[a]\nx=1\ny=2\n[a]\ny=1\n"},
        WriteCase{"empty value", "[a]\nx=1\n", "a", "x", "", "[a]\nx=\n"},
        // A last line cut off after its CR: the key written starts a line of its own.
        WriteCase{"lone cr at end, lf file", "[boot]\ncode=oak\r", "boot", "MiniWnd", "1",
                  "[boot]\ncode=oak\r\nMiniWnd=1\n"},
        WriteCase{"lone cr at end, crlf file", "[boot]\r\ncode=oak\r", "boot", "MiniWnd", "1",
                  "[boot]\r\ncode=oak\r\nMiniWnd=1\r\n"},
        WriteCase{"lone cr at end, new section", "[a]\nx=1\r", "b", "y", "2",
                  "[a]\nx=1\r\n\n[b]\ny=2\n"},
        WriteCase{"lone cr at end, key replaced", "[a]\nx=1\r", "a", "x", "2", "[a]\nx=2\r"},
        WriteCase{"lone cr after a blank line", "[a]\nx=1\n\r", "a", "y", "2",
                  "[a]\nx=1\ny=2\n\r"}));

// The key before the lone CR keeps its value after a key is written behind it.
TEST(Profile, KeyBeforeALoneCrKeepsItsValue) {
    TempDir dir;
    const std::string path = dir.File("win.ini");
    // The same cut-off line is tried in an LF file and in a CRLF file; Put truncates, so the
    // second pass starts afresh.
    for (const std::string before : {"[boot]\ncode=oak\r", "[boot]\r\ncode=oak\r"}) {
        Put(path, before);
        ASSERT_TRUE(platform::WritePrivateProfileString("boot", "MiniWnd", "1", path));
        // The first write adds a key to the section that holds the cut-off line, and this one adds
        // a section at the end, so both ways of appending are covered.
        ASSERT_TRUE(platform::WritePrivateProfileString("other", "x", "2", path));
        // The fallback differs from the stored "oak", so a key damaged by the writes would show as
        // "usc".
        EXPECT_EQ(platform::GetPrivateProfileString("boot", "code", "usc", path), "oak");
        EXPECT_EQ(platform::GetPrivateProfileInt("boot", "MiniWnd", 0, path), 1);
        EXPECT_EQ(platform::GetPrivateProfileInt("other", "x", 0, path), 2);
    }
}

TEST(Profile, WholeSectionIsWrittenInOneRewrite) {
    TempDir dir;
    const std::string path = dir.File("s.ini");
    // The first value holds a line break and is written only up to it, as "name=Lake"; "side" must
    // not become a line of its own.
    const std::vector<platform::ProfileEntry> entries = {{"name", "Lake\nside"}, {"scale", "2"}};
    ASSERT_TRUE(platform::WritePrivateProfileSection("setup", entries, path));
    EXPECT_EQ(Slurp(path), "[setup]\nname=Lake\nscale=2\n");
    // An existing section's entries are replaced whole, in their place under its header; the
    // rest of the file stays.
    Put(path, "; top\r\n[setup]\r\nold=1\r\n; gone\r\n[db]\r\nx=1\r\n");
    ASSERT_TRUE(platform::WritePrivateProfileSection("SETUP", entries, path));
    // The header keeps its spelling although the call said SETUP. The comment inside the section
    // goes together with the old entry, and the new lines take the file's CRLF.
    EXPECT_EQ(Slurp(path), "; top\r\n[setup]\r\nname=Lake\r\nscale=2\r\n[db]\r\nx=1\r\n");
    // A missing section goes to the end.
    ASSERT_TRUE(platform::WritePrivateProfileSection("more", entries, path));
    EXPECT_EQ(platform::GetPrivateProfileInt("more", "scale", 0, path), 2);
    EXPECT_EQ(platform::GetPrivateProfileInt("db", "x", 0, path), 1);
    // Keys that cannot be read back refuse the whole section; a failed write keeps the file.
    const std::string kept = Slurp(path);
    // The key "a=b" would read back as key "a" with the value "b=1". One such key refuses the
    // list, so the good "name" entry is not written either.
    const std::vector<platform::ProfileEntry> bad = {{"name", "x"}, {"a=b", "1"}};
    EXPECT_FALSE(platform::WritePrivateProfileSection("setup", bad, path));
    const std::vector<platform::ProfileEntry> other = {{"name", "Other"}};
    // Five bytes are too few for the rewritten file, so the write fails partway. The limit is
    // lifted with -1 straight afterwards, or later writes would fail as well.
    platform::testing::SetWriteBudget(5);
    EXPECT_FALSE(platform::WritePrivateProfileSection("setup", other, path));
    platform::testing::SetWriteBudget(-1);
    EXPECT_EQ(Slurp(path), kept);
}

// A named pipe or a read-only file in a settings file's place: reads give the defaults without
// waiting on the pipe, and every write fails and leaves the place as it was.
TEST(Profile, PipesAndReadOnlyFilesAreNotWritten) {
    TempDir dir;
    const std::string pipe = dir.File("pipe.ini");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. A read
    // that opened it in the ordinary way would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string locked = dir.File("locked.ini");
    // Filled before its write permission is taken away, since Put could not open it afterwards.
    Put(locked, "[boot]\ncode=oak\n");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    // Both reading routes are tried on the pipe, because each must avoid waiting on it.
    EXPECT_EQ(platform::GetPrivateProfileString("boot", "code", "usc", pipe), "usc");
    EXPECT_EQ(platform::ProfileSnapshot(pipe).String("boot", "code", "usc"), "usc");
    EXPECT_EQ(platform::GetPrivateProfileString("boot", "code", "usc", locked), "oak");
    const std::vector<platform::ProfileEntry> entries = {{"code", "abc"}};
    for (const std::string& path : {pipe, locked}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(platform::WritePrivateProfileString("boot", "code", "abc", path));
        // The read-only file already holds "oak". Even a write that would change nothing has to
        // report failure.
        EXPECT_FALSE(platform::WritePrivateProfileString("boot", "code", "oak", path));
        EXPECT_FALSE(platform::WritePrivateProfileSection("boot", entries, path));
        EXPECT_FALSE(platform::DeletePrivateProfileKey("boot", "code", path));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(Slurp(locked), "[boot]\ncode=oak\n");
    // Only the pipe and the locked file may remain, so no failed write left a temporary file
    // beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(Profile, ValueIsWrittenUpToItsFirstLineBreak) {
    TempDir dir;
    const std::string path = dir.File("w.ini");
    // Only "one" is stored. If the rest were written too, the value would add a section header and
    // a key of its own to the file.
    ASSERT_TRUE(platform::WritePrivateProfileString("a", "x", "one\n[evil]\ny=2", path));
    EXPECT_EQ(Slurp(path), "[a]\nx=one\n");
    EXPECT_TRUE(platform::GetPrivateProfileSectionNames(path) == std::vector<std::string>{"a"});
}

TEST(Profile, NamesThatCannotBeReadBackAreRefused) {
    TempDir dir;
    const std::string path = dir.File("w.ini");
    // Each name would parse as something else: "]" ends the header early, "=" ends the key, a line
    // break splits the line, a leading ";" makes a comment, and an empty key is no entry.
    EXPECT_FALSE(platform::WritePrivateProfileString("a]b", "x", "1", path));
    EXPECT_FALSE(platform::WritePrivateProfileString("a", "x=y", "1", path));
    EXPECT_FALSE(platform::WritePrivateProfileString("a", "", "1", path));
    EXPECT_FALSE(platform::WritePrivateProfileString("a\nb", "x", "1", path));
    EXPECT_FALSE(platform::WritePrivateProfileString("a", ";x", "1", path));
    // The refusal comes before the file is touched, so not even an empty one is created.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Profile, SeveralWritesBuildAMapSetupFile) {
    TempDir dir;
    const std::string path = dir.File("ab.ini");
    const char* keys[][2] = {{"name", "Test"}, {"unit", "<none>"}, {"bitmap", "0"},  {"Zoom", "1"},
                             {"scale", "1"},   {"height", "1341"}, {"width", "1650"}};
    // The first pass creates the file and its section; each later one adds a line behind the last,
    // so the file keeps the order of the calls.
    for (const auto& kv : keys) {
        ASSERT_TRUE(platform::WritePrivateProfileString("setup", kv[0], kv[1], path));
    }
    EXPECT_EQ(Slurp(path),
              "[setup]\nname=Test\nunit=<none>\nbitmap=0\nZoom=1\nscale=1\nheight=1341\n"
              "width=1650\n");
    EXPECT_EQ(platform::GetPrivateProfileInt("setup", "height", 1, path), 1341);
    EXPECT_TRUE(
        platform::GetPrivateProfileKeys("setup", path) ==
        (std::vector<std::string>{"name", "unit", "bitmap", "Zoom", "scale", "height", "width"}));
    // No stray replacement file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Profile, EnumeratesSectionsAndKeysOnce) {
    TempDir dir;
    const std::string path = dir.File("e.ini");
    // "b" repeats "B" and "[ONE]" repeats "[One]" when case is ignored. Lists therefore leave out
    // b=3, and also d=5, which stands under the repeated header.
    Put(path, "[One]\na=1\nB=2\nb=3\n;c=4\n[two]\n[ONE]\nd=5\n");
    EXPECT_TRUE(platform::GetPrivateProfileSectionNames(path) ==
                (std::vector<std::string>{"One", "two"}));
    EXPECT_TRUE(platform::GetPrivateProfileKeys("one", path) ==
                (std::vector<std::string>{"a", "B"}));
    const auto entries = platform::GetPrivateProfileSection("one", path);
    ASSERT_EQ(entries.size(), 2u);
    // The first spelling and the first value are kept: "B" with "2", not "b" with "3".
    EXPECT_EQ(entries[1].key, "B");
    EXPECT_EQ(entries[1].value, "2");
    // An empty section and a missing one both give an empty list, so this call cannot tell them
    // apart.
    EXPECT_TRUE(platform::GetPrivateProfileKeys("two", path).empty());
    EXPECT_TRUE(platform::GetPrivateProfileKeys("three", path).empty());
}

TEST(Profile, DeletesKeysAndSections) {
    TempDir dir;
    const std::string path = dir.File("d.ini");
    Put(path, "; keep\n[a]\nx=1\ny=2\n[b]\nz=3\n");
    // Section and key are matched without regard to case, and only the line of that key goes.
    ASSERT_TRUE(platform::DeletePrivateProfileKey("A", "X", path));
    EXPECT_EQ(Slurp(path), "; keep\n[a]\ny=2\n[b]\nz=3\n");
    // Takes the header and everything up to the next header; the comment above the section stays.
    ASSERT_TRUE(platform::DeletePrivateProfileSection("a", path));
    EXPECT_EQ(Slurp(path), "; keep\n[b]\nz=3\n");
    // Deleting something that is not there counts as success and leaves the file as it was.
    EXPECT_TRUE(platform::DeletePrivateProfileKey("none", "x", path));
    EXPECT_EQ(Slurp(path), "; keep\n[b]\nz=3\n");
}

TEST(Profile, FailedWriteLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string path = dir.File("f.ini");
    Put(path, "[a]\nx=1\n");
    // The rewritten file needs 8 bytes and the write stops after 3. The old contents must survive
    // whole, so they may not be overwritten in place.
    platform::testing::SetWriteBudget(3);
    EXPECT_FALSE(platform::WritePrivateProfileString("a", "x", "2", path));
    platform::testing::SetWriteBudget(-1);
    EXPECT_EQ(Slurp(path), "[a]\nx=1\n");
}

// Sets an environment variable for the test's lifetime and restores the old value.
class ScopedEnv {
public:
    // The old value is saved before anything changes. A null value removes the variable, which
    // lets a test run as if it had never been set.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the storage behind getenv's result may change once the
        // variable is set again.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that did not exist before is removed, not left behind as an empty string.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> old_;
};

// People keep their settings in linked dotfiles: the user's own WIN.INI in the XDG folder is
// rewritten where its link points, the link kept. A map's setup file linked out of its folder
// is not written at all.
TEST(Profile, OnlyTheUsersOwnSettingsAreWrittenThroughALinkOutOfTheirFolder) {
    TempDir dir;
    const std::filesystem::path dotfiles = dir.path() / "dotfiles";
    std::filesystem::create_directories(dotfiles);
    std::filesystem::create_directories(dir.path() / "terravex");
    std::filesystem::create_directories(dir.path() / "maps");
    Put((dotfiles / "win.ini").string(), "[Terravex]\ncode=usc\n");
    Put((dotfiles / "map.ini").string(), "[setup]\nZoom=1\n");
    std::filesystem::create_symlink(dotfiles / "win.ini", dir.path() / "terravex" / "win.ini");
    std::filesystem::create_symlink(dotfiles / "map.ini", dir.path() / "maps" / "usc.ini");
    // This variable names the settings file directly and would win over the XDG folder, so it has
    // to be absent here.
    ScopedEnv wininit("TERRAVEX_WININI", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", dir.path().string().c_str());

    ASSERT_TRUE(platform::WriteProfileString("Terravex", "code", "oak"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "terravex" / "win.ini"));
    EXPECT_EQ(Slurp((dotfiles / "win.ini").string()), "[Terravex]\ncode=oak\n");
    // Still just the two INI files: the rewrite left no temporary file in the folder the link
    // points to.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dotfiles), {}), 2);

    // This path is passed in by the caller, so the link out of "maps" is refused, and both the
    // link and its target stay unchanged.
    EXPECT_FALSE(platform::WritePrivateProfileString("setup", "Zoom", "2",
                                                     (dir.path() / "maps" / "usc.ini").string()));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "maps" / "usc.ini"));
    EXPECT_EQ(Slurp((dotfiles / "map.ini").string()), "[setup]\nZoom=1\n");
}

TEST(Profile, UserProfileLocation) {
    TempDir dir;
    const std::string xdg = dir.path().string();
    {
        ScopedEnv wininit("TERRAVEX_WININI", nullptr);
        ScopedEnv config("XDG_CONFIG_HOME", xdg.c_str());
        EXPECT_EQ(platform::UserProfilePath(), xdg + "/terravex/win.ini");
        // The "terravex" folder does not exist yet, so the write has to create it along with the
        // file.
        ASSERT_TRUE(platform::WriteProfileString("Terravex", "code", "oak"));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "terravex" / "win.ini"));
        EXPECT_EQ(platform::GetProfileString("terravex", "CODE", "usc"), "oak");
    }
    {
        ScopedEnv wininit("TERRAVEX_WININI", nullptr);
        // A relative XDG_CONFIG_HOME is ignored and the path falls back to ".config" under HOME.
        ScopedEnv config("XDG_CONFIG_HOME", "relative/path");
        ScopedEnv home("HOME", xdg.c_str());
        EXPECT_EQ(platform::UserProfilePath(), xdg + "/.config/terravex/win.ini");
    }
    {
        // The temporary string lives until this declaration ends, and setenv copies the value, so
        // the pointer need not last longer.
        ScopedEnv wininit("TERRAVEX_WININI", dir.File("mine.ini").c_str());
        EXPECT_EQ(platform::UserProfilePath(), dir.File("mine.ini"));
        ASSERT_TRUE(platform::WriteProfileString("Terravex", "MiniWnd", "0"));
        // The fallback 1 differs from the stored 0, so this shows a real read; "Alt" below is
        // missing and gives its fallback.
        EXPECT_EQ(platform::GetProfileInt("Terravex", "MiniWnd", 1), 0);
        EXPECT_EQ(platform::GetProfileInt("Terravex", "Alt", 0), 0);
        EXPECT_EQ(Slurp(dir.File("mine.ini")), "[Terravex]\nMiniWnd=0\n");
    }
}

}  // namespace
