// Prints the sample map usc through the system driver "qt" on the printer queue named by
// TERRAVEX_CUPS_QUEUE. cups_test.sh sets up that queue on a CUPS server of its own, runs each
// test below alone (--gtest_filter) with the queue as the test needs it, and checks the PDF
// the queue wrote.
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
#include "tests/support/recorder.h"

namespace fs = std::filesystem;
namespace pt = platform::testing;

namespace {

class CupsPrinter : public ::testing::Test {
protected:
    void SetUp() override {
        const char* queue = std::getenv("TERRAVEX_CUPS_QUEUE");
        ASSERT_NE(queue, nullptr) << "run through cups_test.sh, which sets up the queue";
        queue_ = queue;
        const fs::path data = fs::path(TERRAVEX_SOURCE_DIR) / "data";
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("usc") || name == "title.bmp" || name == "guide.ini")
                fs::copy_file(entry.path(), h_.dir() / name);
        }
        h_.WriteWinIni("[windows]\ndevice=" + queue_ + ",qt,LPT1:\n[Terravex]\ncode=usc\n");
        main_ = h_.Boot();
        ASSERT_NE(main_, 0u);
        ASSERT_EQ(mapdata::Session().map_name, "United States");
        ASSERT_TRUE(pt::MenuItem(main_, cmd::kPrintMap)->enabled) << "Qt does not see the queue";
        pt::ResetMessageBoxes();
        pt::SetPrinterBandHook([this](int band) {
            bands_ = band;
            if (band_hook_)
                band_hook_(band);
        });
    }
    void TearDown() override { pt::ResetPrinterTesting(); }

    void Choose(int id) {
        ASSERT_TRUE(pt::ChooseMenuItem(main_, id));
        for (int i = 0; i < 5 && h_.Pump().dispatched > 0; ++i) {
        }
    }
    // Prints; the one message the job showed (empty for none) and what the status lines said
    // last.
    std::string Print(std::string* last_status = nullptr) {
        pt::ResetMessageBoxes();
        ReportRecorder recorder;
        Choose(cmd::kPrintMap);
        EXPECT_TRUE(recorder.fatals.empty());
        if (last_status && !recorder.status.empty())
            *last_status = recorder.status.front().second + "|" + recorder.status.back().second;
        const auto& boxes = pt::MessageBoxesShown();
        EXPECT_LE(boxes.size(), 1u);
        if (boxes.empty())
            return {};
        EXPECT_EQ(boxes[0].caption, "Print Map");
        return boxes[0].text;
    }

    ProgramHarness h_;
    platform::HWND main_ = 0;
    std::string queue_;
    int bands_ = 0;
    std::function<void(int)> band_hook_;
};

// The queue takes jobs: the page, with the legend and the scale, goes to it whole.
TEST_F(CupsPrinter, TheSampleMapIsPrintedOnTheQueue) {
    Choose(cmd::kShowLegend);
    Choose(cmd::kShowScale);
    EXPECT_EQ(Print(), "");
    EXPECT_EQ(bands_, 5);  // four bands and the end of the page
    ASSERT_TRUE(pt::LastPrinterPage().has_value());
    // A4 at 300 dots per inch, the whole paper (Qt rounds its width down to 2479 dots).
    EXPECT_NEAR(pt::LastPrinterPage()->size().width, 2480, 1);
    EXPECT_NEAR(pt::LastPrinterPage()->size().height, 3508, 1);
    EXPECT_FALSE(h_.ended());
}

// The queue refuses jobs (cupsreject): the user is told, the status lines no longer say
// "Printing Map", and the program goes on.
TEST_F(CupsPrinter, ARefusedJobIsNamedAndTheProgramGoesOn) {
    std::string status;
    const std::string text = Print(&status);
    EXPECT_EQ(text.rfind("The printer " + queue_ + " did not take the page: ", 0), 0u) << text;
    EXPECT_NE(text.find("not accepting jobs"), std::string::npos) << text;
    EXPECT_EQ(status, "Printing Map| ");
    EXPECT_EQ(bands_, 5);
    h_.Pump();
    EXPECT_FALSE(h_.ended());
}

// The queue goes while a page is being drawn, and is gone at the next job.
TEST_F(CupsPrinter, APrinterThatGoesIsNamedAndTheProgramGoesOn) {
    band_hook_ = [this](int band) {
        if (band == 2) {
            EXPECT_EQ(std::system(("lpadmin -x " + queue_).c_str()), 0);
        }
    };
    std::string text = Print();
    EXPECT_EQ(text.rfind("The printer " + queue_ + " did not take the page: ", 0), 0u) << text;
    EXPECT_EQ(bands_, 5);
    band_hook_ = nullptr;
    bands_ = 0;
    text = Print();
    EXPECT_EQ(text, "The printer " + queue_ + " (qt) is not available");
    EXPECT_EQ(bands_, 0);
    h_.Pump();
    EXPECT_FALSE(h_.ended());
}

}  // namespace
