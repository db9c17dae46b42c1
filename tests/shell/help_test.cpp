// The help command: guide.hlp of the working directory in the help viewer.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/ids.h"
#include "tests/support/program_maps.h"

using namespace platform;

namespace {

class HelpCommand : public ProgramTest {};

TEST_F(HelpCommand, OpensTheGuideOfTheWorkingDirectory) {
    std::filesystem::copy_file(std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data" / "guide.hlp",
                               h_.dir() / "guide.hlp");
    Boot();
    ASSERT_TRUE(Choose(cmd::kHelp));
    ASSERT_TRUE(pt::HelpViewerOpen());
    EXPECT_EQ(std::filesystem::path(pt::HelpViewerSource()),
              std::filesystem::canonical(h_.dir() / "guide.hlp"));
    const std::string text = pt::HelpViewerText();
    EXPECT_EQ(text.find("Terravex Help"), 0u);  // at its index, the start
    for (std::string_view words :
         {"Save Setup", "Wipe Clear", "tvx import", "tvx index", "tvx export", "tvx dump",
          "tvx check", "Data from GeoNames (geonames.org)", "© OpenStreetMap contributors",
          "us-atlas", "Natural Earth"}) {
        EXPECT_NE(text.find(words), std::string::npos) << words;
    }
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
}

TEST_F(HelpCommand, AMissingGuideGivesAMessageBox) {
    Boot();
    ASSERT_TRUE(Choose(cmd::kHelp));
    EXPECT_FALSE(pt::HelpViewerOpen());
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(pt::MessageBoxesShown()[0].caption, "Terravex Help");
    EXPECT_NE(pt::MessageBoxesShown()[0].text.find("guide.hlp"), std::string::npos);
    EXPECT_FALSE(h_.ended());
}

}  // namespace
