// The map setup file that tvx import writes.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "platform/testing/filetesting.h"
#include "tests/support/tempdir.h"
#include "tests/tools/toolsupport.h"
#include "tools/gis/import/setupwriter.h"

namespace {

// The database ids are 0 and 3, with a gap, so the expected keys db3, type3 and red3 show that
// keys are numbered by id and not by position in the list.
tvx::gis::import::MapSetup TwoDatabases() {
    tvx::gis::import::MapSetup setup;
    setup.name = "Lakeside";
    setup.unit = "miles";
    setup.scale = 3;
    setup.width = 1650;
    setup.height = 1341;
    setup.zoom = 2;
    setup.databases = {{0, "Roads", 1, 1, 64, 64, 64}, {3, "Towns", 0, 2, 1, 2, 3}};
    return setup;
}

TEST(MapSetupFile, HoldsEverySectionInTheProgramsLayout) {
    EXPECT_EQ(tvx::gis::import::MapSetupText(TwoDatabases()),
              "[setup]\nname=Lakeside\nunit=miles\nscale=3\nbitmap=0\nwidth=1650\nheight=1341\n"
              "Zoom=2\n\n[DataBase]\ndb0=Roads\ndb3=Towns\n\n[dbtype]\ntype0=1\ntype3=0\n\n"
              "[dbSymbol]\nsymbol0=1\nsymbol3=2\n\n[dbColor]\nred0=64\ngreen0=64\nblue0=64\n"
              "red3=1\ngreen3=2\nblue3=3\n");
}

TEST(MapSetupFile, TextsAreCutToTheirFieldAndTheirFirstLine) {
    tvx::gis::import::MapSetup setup;
    setup.name = "Name\nwidth=99999";
    setup.unit = "kilometres of the long road";                            // 27 bytes
    setup.databases = {{1, "Cafes of the old c\xC3\xA9", 0, 1, 0, 0, 0}};  // 18 bytes and "é"
    TempDir dir;
    const std::string path = dir.File("cf.ini");
    ASSERT_TRUE(tvx::gis::import::WriteMapSetup(path, setup));
    EXPECT_EQ(platform::GetPrivateProfileString("setup", "name", "", path), "Name");
    // The read's own fallback is 0, so the 1 comes from the file: it is what the writer stores for
    // a width left unset. 99999 would mean that the second line of the name had become a key.
    EXPECT_EQ(platform::GetPrivateProfileInt("setup", "width", 0, path), 1);
    EXPECT_EQ(platform::GetPrivateProfileString("setup", "unit", "", path), "kilometres of the l");
    // A cut at 19 bytes would split the "é": it goes whole.
    EXPECT_EQ(platform::GetPrivateProfileString("DataBase", "db1", "", path), "Cafes of the old c");
}

TEST(MapSetupFile, AFailedWriteLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("old.ini");
    const std::string old_text = "[setup]\nname=Old Map\nscale=7\n";
    WriteText(path, old_text);
    // The new text is 232 characters long, more than the largest budget, so each of these writes
    // has to fail. The rounds share one path, so damage from one would show in the next.
    for (const std::int64_t budget : {0, 10, 100}) {
        platform::testing::SetWriteBudget(budget);
        const bool written = tvx::gis::import::WriteMapSetup(path, TwoDatabases());
        // The limit outlives the call, so it is lifted before the checks; otherwise the last write
        // of this test, which must succeed, would fail too.
        platform::testing::SetWriteBudget(-1);
        EXPECT_FALSE(written) << budget;
        EXPECT_EQ(ReadText(path), old_text) << budget;
    }
    // A full write after the failures replaces the old text whole: its scale=7 must not survive.
    ASSERT_TRUE(tvx::gis::import::WriteMapSetup(path, TwoDatabases()));
    EXPECT_EQ(ReadText(path), tvx::gis::import::MapSetupText(TwoDatabases()));
}

}  // namespace
