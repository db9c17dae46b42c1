// The sample maps of data/ open in the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "mapdata/dibdraw.h"
#include "mapdata/mappoints.h"
#include "mapdata/session.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "tests/support/harness.h"

namespace pt = platform::testing;

namespace {

// Boots the whole program on copies of the sample maps and checks what the user would see.
// BootSampleMap fills the harness's own folder from the source tree and names the start map in
// WIN.INI, so the sample files themselves are only read. One test goes through the maps by code;
// the other compares the painted map's window with its bitmap, pixel by pixel.
const std::filesystem::path kData = std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data";

platform::HWND BootSampleMap(ProgramHarness& program, const std::string& code) {
    for (const auto& f : std::filesystem::directory_iterator(kData)) {
        // Subfolders are skipped, so the program's folder gets a flat set of files.
        if (f.is_regular_file())
            std::filesystem::copy(f.path(), program.dir() / f.path().filename());
    }
    // The code has to be written before Boot, because the program chooses its first map from it
    // while starting.
    program.WriteWinIni("[Terravex]\ncode=" + code + "\n");
    return program.Boot();
}

TEST(SampleMapsInTheProgram, EveryMapOpens) {
    struct Case {
        const char* code;
        const char* caption;
        bool painted;
    };
    for (const Case c :
         {Case{"usc", "Terravex United States", false}, Case{"oak", "Terravex West Oakland", false},
          Case{"usp", "Terravex US Painted Map", true}}) {
        SCOPED_TRACE(c.code);
        // A new harness for each case gives each map its own start. A failed ASSERT below leaves
        // the whole test, so the remaining maps are then not tried.
        ProgramHarness program;
        const platform::HWND hwnd = BootSampleMap(program, c.code);
        ASSERT_NE(hwnd, 0u);
        EXPECT_FALSE(program.ended());
        EXPECT_TRUE(pt::MessageBoxesShown().empty());
        EXPECT_EQ(platform::GetWindowText(hwnd), c.caption);
        EXPECT_EQ(mapdata::Session().painted, c.painted);
        EXPECT_FALSE(mapdata::MapPoints().points.empty());
    }
}

TEST(SampleMapsInTheProgram, ThePaintedMapShowsItsPicture) {
    ProgramHarness program;
    const platform::HWND hwnd = BootSampleMap(program, "usp");
    ASSERT_NE(hwnd, 0u);
    const auto dib = mapdata::LoadBitmapFile((kData / "uspmap.bmp").string());
    ASSERT_TRUE(dib);
    const auto picture = mapdata::DecodeBitmap(*dib);
    ASSERT_TRUE(picture);
    EXPECT_EQ(mapdata::Session().extent, picture->size());
    const platform::Surface& shown = pt::WindowSurface(hwnd);
    // Only the part common to window and picture is compared, which keeps x and y inside both
    // surfaces.
    const int width = std::min(shown.width(), picture->width());
    const int height = std::min(shown.height(), picture->height());
    // Without these lower bounds an empty overlap would skip the loops and leave "different" at 0,
    // as if the picture matched.
    ASSERT_GT(width, 100);
    ASSERT_GT(height, 100);
    int different = 0;
    int inked = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The comparison adds 0 or 1, so a bad picture gives one failure with a count, not one
            // for each pixel.
            different += shown.Pixel(x, y) != picture->Pixel(x, y);
            inked += picture->Color(x, y) != platform::Rgb{255, 255, 255};
        }
    }
    EXPECT_EQ(different, 0);
    EXPECT_GT(inked, 100) << "the window shows some of the map, not white only";
}

}  // namespace
