// The help's readers treat the guide and its pictures as hostile: only regular files within
// their bounds, only files of the guide's folder, no page nested deeper than a guide needs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/helpsource.h"
#include "tests/support/tempdir.h"

using namespace platform::help;

namespace {

// Joins the given number of copies of a piece; a count of zero or less gives an empty string.
std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(HelpNesting, CountsTheElementsThatNeedAnEndTag) {
    const struct {
        std::string html;
        // The greatest number of counted elements open at once, not their total. In the second row
        // the three unclosed <p> add nothing and <b> inside <div> makes 2. In the row that expects
        // 3, </div> also closes <span> and <i>, so the <div> after it starts again at 1 instead of
        // reaching 4.
        int depth;
    } cases[] = {
        {"<html><body><p>text</p></body></html>", 0},
        {"<div><p>one<p>two<p>three</div><div><b>x</b></div>", 2},
        // Lists and tables: their items and cells end where the next begins.
        {"<ul><li>a<li>b<ul><li>c</ul></ul>", 2},
        {"<table><tr><td>a<td><table><tr><td>b</table></table>", 2},
        // Empty elements, self-closed ones, comments and doctype count nothing.
        {"<!DOCTYPE html><div><img src=\"a.png\"><br><hr/><span/><!-- <div><div> --></div>", 1},
        // A ">" inside a quoted value does not end the tag; script text is no markup.
        {"<div title=\"a > b\"><span>x</span></div>", 2},
        {"<script>var s = '<div><div><div>';</script><div></div>", 1},
        // An end tag closes what is open inside it too; an end tag of nothing closes nothing.
        {"<div><span><i>x</div><div></b></div>", 3},
        {"<DIV><Div></dIv></div>", 2},
        {"a < b and <3", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NestingDepth(c.html), c.depth) << c.html;
}

TEST(HelpNesting, StopsCountingPastTheLimit) {
    const std::string deep = Repeat("<div><table>", 20000) + Repeat("</table></div>", 20000);
    // 20000 pairs leave 40000 elements open at the deepest point, yet the result stops one past
    // the limit: enough to tell that a page is too deep, not by how much.
    EXPECT_EQ(NestingDepth(deep), kMaxNesting + 1);
    // The limit itself is still counted exactly, and elements whose end tags never come count as
    // well.
    EXPECT_EQ(NestingDepth(Repeat("<div>", kMaxNesting)), kMaxNesting);
}

TEST(HelpNesting, TheProgramsGuideIsFarFromTheLimit) {
    std::ifstream in(std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data" / "guide.hlp");
    const std::string guide((std::istreambuf_iterator<char>(in)), {});
    // A file that could not be opened also reads as an empty string, so this stops the test before
    // the depth of nothing is judged.
    ASSERT_FALSE(guide.empty());
    const int depth = NestingDepth(guide);
    // The lower bound catches a counter that finds no nesting in a real page; the upper one keeps
    // the guide well below the limit.
    EXPECT_GE(depth, 2);
    EXPECT_LE(depth, 10);
}

TEST(HelpFolder, OnlyFilesInsideTheGuidesFolder) {
    TempDir dir;
    // Links in the temporary path are resolved first, because the check on each result below
    // compares path text with this folder.
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    std::filesystem::create_directory(dir.path() / "help");
    std::ofstream(dir.path() / "help" / "map.png") << "x";
    std::ofstream(dir.path() / "outside.png") << "x";
    std::filesystem::create_symlink("/dev/zero", dir.path() / "help" / "zero.png");
    // A relative link target is taken from the folder the link lies in, so this one names
    // help/map.png.
    std::filesystem::create_symlink("map.png", dir.path() / "help" / "same.png");
    const struct {
        std::string name;
        // True expects a path and an empty problem; false expects no path and a problem that says
        // why.
        bool taken;
    } cases[] = {
        {"help/map.png", true},
        {"help/same.png", true},     // a link within the folder
        {"help/missing.png", true},  // its reading says it is not there
        {"outside.png", true},       // the folder itself
        {"/dev/zero", false},
        {"/etc/passwd", false},
        {"\\etc\\passwd", false},
        {"../outside.png", false},
        {"help/../../etc/passwd", false},
        {"help\\..\\..\\x", false},
        {"file:///dev/zero", false},
        {"data:image/png;base64,AAAA", false},
        {"qrc:/icon.png", false},
        {"C:\\guide\\map.png", false},
        {"help/zero.png", false},  // a link that leads out of the folder
        {"help/\x01.png", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so that the text of one refusal cannot be taken for a problem of
        // the next name.
        std::string problem;
        const auto file = FileInFolder(folder, c.name, problem);
        EXPECT_EQ(file.has_value(), c.taken) << c.name;
        EXPECT_EQ(problem.empty(), c.taken) << c.name << ": " << problem;
        if (file) {
            // Searching backwards from position 0 can match only at the start. The slash keeps out
            // a neighbouring folder whose name merely begins with the same letters.
            EXPECT_EQ(file->rfind(folder + "/", 0), 0u) << *file;
        }
    }
    std::string problem;
    FileInFolder(folder, "/dev/zero", problem);
    // The two refusals are told apart by their wording: an absolute path is outside the folder,
    // while a climbing one is reported by its "..".
    EXPECT_NE(problem.find("outside the guide's folder"), std::string::npos) << problem;
    FileInFolder(folder, "../x", problem);
    EXPECT_NE(problem.find(".."), std::string::npos) << problem;
}

TEST(HelpFiles, ReadsOnlyRegularFilesWithinTheirBound) {
    TempDir dir;
    std::ofstream(dir.File("small")) << "12345";
    // A plain blocking open of a pipe without a writer would wait forever, so a reader that does
    // not refuse it hangs this test.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    { std::ofstream sparse(dir.File("sparse")); }
    // Truncating upwards sets the length without writing data. 4 << 30 is 4294967296 bytes, too
    // many for 32 bits, hence the wide type.
    ASSERT_EQ(::truncate(dir.File("sparse").c_str(), std::int64_t{4} << 30), 0);

    // The bound is inclusive: 5 bytes pass a bound of 5 and fail one of 4, and the refusal returns
    // no bytes, not the first 4.
    const FileRead small = ReadBoundedFile(dir.File("small"), 5);
    EXPECT_EQ(small.bytes, "12345");
    EXPECT_EQ(small.problem, "");
    const FileRead over = ReadBoundedFile(dir.File("small"), 4);
    EXPECT_EQ(over.bytes, "");
    EXPECT_EQ(over.problem, "is 5 bytes, more than the 4 bytes the help window reads");
    const FileRead sparse = ReadBoundedFile(dir.File("sparse"), kMaxPageBytes);
    EXPECT_EQ(sparse.problem, "is 4.0 GiB, more than the 8.0 MiB the help window reads");
    EXPECT_TRUE(sparse.bytes.empty());
    for (const std::string name : {"fifo", ""}) {
        const FileRead read = ReadBoundedFile(dir.File(name), kMaxPageBytes);
        EXPECT_NE(read.problem.find("not a regular file"), std::string::npos) << name;
        // What is there but unfit must not be reported as missing; only the absent file below sets
        // that flag.
        EXPECT_FALSE(read.missing);
    }
    // This device reports no useful size and never runs out of bytes, so a check of the size alone
    // would not stop the reading.
    const FileRead device = ReadBoundedFile("/dev/zero", kMaxPictureBytes);
    EXPECT_NE(device.problem.find("not a regular file"), std::string::npos);
    const FileRead missing = ReadBoundedFile(dir.File("missing"), kMaxPageBytes);
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.problem, "is not there");
}

TEST(HelpFiles, APageNestedTooDeepIsRefused) {
    TempDir dir;
    // No end tags follow, so all 40000 elements are still open at the end of the page.
    std::ofstream(dir.File("deep.hlp")) << Repeat("<div><table>", 20000);
    std::ofstream(dir.File("fine.hlp")) << Repeat("<div>", 10) << "Index";
    EXPECT_EQ(ReadHelpPage(dir.File("deep.hlp")).problem,
              "nests its elements more than 64 deep, deeper than any guide needs");
    // A page refused for its depth comes back without its text, so no caller can show it by
    // overlooking the problem.
    EXPECT_TRUE(ReadHelpPage(dir.File("deep.hlp")).bytes.empty());
    EXPECT_EQ(ReadHelpPage(dir.File("fine.hlp")).problem, "");
}

}  // namespace
