// Prints the sample map usc through the system driver "qt" on the printer queue named by
// TERRAVEX_CUPS_QUEUE (cups_test.sh sets up that queue on a CUPS server of its own and checks
// the PDF it writes). The job must end as printed: no message box, the whole page handed over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "mapdata/session.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/printertesting.h"
#include "platform/testing/testing.h"
#include "resources/commandids.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;
namespace pt = platform::testing;

TEST(CupsPrinter, TheSampleMapIsPrintedOnTheQueue) {
    const char* queue = std::getenv("TERRAVEX_CUPS_QUEUE");
    ASSERT_NE(queue, nullptr) << "run through cups_test.sh, which sets up the queue";
    ProgramHarness h;
    const fs::path data = fs::path(TERRAVEX_SOURCE_DIR) / "data";
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("usc") || name == "title.bmp" || name == "guide.ini")
            fs::copy_file(entry.path(), h.dir() / name);
    }
    h.WriteWinIni("[windows]\ndevice=" + std::string(queue) + ",qt,LPT1:\n[Terravex]\ncode=usc\n");
    const platform::HWND main = h.Boot();
    ASSERT_NE(main, 0u);
    ASSERT_EQ(mapdata::Session().map_name, "United States");
    ASSERT_TRUE(pt::MenuItem(main, cmd::kPrintMap)->enabled) << "Qt does not see the queue";
    pt::ResetMessageBoxes();
    int bands = 0;
    pt::SetPrinterBandHook([&](int band) { bands = band; });
    ASSERT_TRUE(pt::ChooseMenuItem(main, cmd::kPrintMap));
    for (int i = 0; i < 5 && h.Pump().dispatched > 0; ++i) {
    }
    for (const auto& box : pt::MessageBoxesShown())
        ADD_FAILURE() << box.caption << ": " << box.text;
    EXPECT_EQ(bands, 5);  // four bands and the end of the page
    ASSERT_TRUE(pt::LastPrinterPage().has_value());
    // A4 at 300 dots per inch, the whole paper (Qt rounds its width down to 2479 dots).
    EXPECT_NEAR(pt::LastPrinterPage()->size().width, 2480, 1);
    EXPECT_NEAR(pt::LastPrinterPage()->size().height, 3508, 1);
    EXPECT_FALSE(h.ended());
    pt::ResetPrinterTesting();
}
