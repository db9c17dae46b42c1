// The PDF driver's output file in a folder made by someone else: a link at its name that leads
// out of the folder is kept and not written through; one into the folder is written where it
// points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testing/printertesting.h"
#include "platform/testing/testing.h"
#include "printing/print.h"
#include "tests/support/program_maps.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// An unreadable or missing file comes back as an empty string, so the comparisons below fail on it
// instead of throwing.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PrintLink : public ProgramTest {
protected:
    void SetUp() override { pt::ResetPrinterTesting(); }
    void TearDown() override { pt::ResetPrinterTesting(); }
};

TEST_F(PrintLink, AnOutputFileLinkedOutOfTheFolderIsNotWrittenThrough) {
    TempDir outside;
    const fs::path victim = outside.path() / "victim.txt";
    std::ofstream(victim) << "precious";
    Boot("[windows]\ndevice=Terravex PDF,pdf,map.pdf\n");
    fs::create_symlink(victim, h_.dir() / "map.pdf");
    // Drops any box shown during boot, so that boxes[0] below can only come from the print.
    pt::ResetMessageBoxes();
    printing::PrintMap(main_);
    Settle();
    const auto& boxes = pt::MessageBoxesShown();
    // Must be an ASSERT: with no box, reading boxes[0] would be out of range.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].caption, "Print Map");
    EXPECT_EQ(boxes[0].text,
              "Cannot write " + h_.Path("map.pdf") + ": it is a link that leads out of its folder");
    EXPECT_EQ(Slurp(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(h_.dir() / "map.pdf"));
    // The victim must be the only entry, which also rules out a new file left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), {}), 1);
}

TEST_F(PrintLink, AnOutputFileLinkedIntoTheFolderIsWrittenWhereItPoints) {
    Boot("[windows]\ndevice=Terravex PDF,pdf,map.pdf\n");
    fs::create_directory(h_.dir() / "prints");
    std::ofstream(h_.dir() / "prints" / "last.pdf") << "old";
    // A relative target is resolved from the folder that holds the link, so this one means
    // prints/last.pdf under h_.dir().
    fs::create_symlink("prints/last.pdf", h_.dir() / "map.pdf");
    pt::ResetMessageBoxes();
    printing::PrintMap(main_);
    Settle();
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    EXPECT_TRUE(fs::is_symlink(h_.dir() / "map.pdf"));
    // rfind from position 0 can match only at the very start; a file still holding "old" gives
    // npos and fails.
    EXPECT_EQ(Slurp(h_.dir() / "prints" / "last.pdf").rfind("%PDF", 0), 0u);
}

}  // namespace
