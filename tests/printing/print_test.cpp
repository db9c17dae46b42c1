// Printing the map through the built-in PDF driver, and the printer's set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/file.h"
#include "platform/testing/filetesting.h"

#include "mapdata/draw.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/printer.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/printertesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "printing/print.h"
#include "printing/printstate.h"
#include "resources/commandids.h"
#include "tests/support/program_maps.h"
#include "tests/support/recorder.h"
#include "tests/support/tempdir.h"

using namespace platform;

namespace {

constexpr std::string_view kPdfPrinter = "[windows]\ndevice=Terravex PDF,pdf,map.pdf\n";
constexpr Rgb kRoad{100, 100, 0};
constexpr Rgb kRed{255, 0, 0};

class PrintTest : public ProgramTest {
protected:
    void SetUp() override {
        printing::JobState() = printing::PrintJobState{};
        pt::ResetPrinterTesting();
    }
    void TearDown() override { pt::ResetPrinterTesting(); }

    const Surface& Page() const {
        const auto& page = pt::LastPrinterPage();
        EXPECT_TRUE(page.has_value());
        static const Surface none;
        return page ? *page : none;
    }
    bool PdfWritten() const { return std::filesystem::exists(h_.Path("map.pdf")); }
};

int CountPixels(const Surface& s, Rgb color, Rect within) {
    int n = 0;
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x)
            n += s.Color(x, y) == color ? 1 : 0;
    return n;
}

TEST(PrinterDescription, SplitsDeviceDriverAndPort) {
    struct Case {
        std::string value;
        bool valid;
        std::string device, driver, port;
    };
    const Case cases[] = {
        {"Laser,pdf,LPT1:", true, "Laser", "pdf", "LPT1:"},
        {"Laser,pdf,out,with,commas.pdf", true, "Laser", "pdf", "out,with,commas.pdf"},
        {"Laser,pdf", false, "", "", ""},
        {"Laser,pdf,", false, "", "", ""},
        {",pdf,LPT1:", false, "", "", ""},
        {"Laser,,LPT1:", false, "", "", ""},
        {"", false, "", "", ""},
        // Only 159 characters are kept: the port falls beyond them.
        {std::string(157, 'd') + ",p,LPT1:", false, "", "", ""},
        {std::string(155, 'd') + ",p,L", true, std::string(155, 'd'), "p", "L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto printer = SplitPrinterDescription(c.value);
        ASSERT_EQ(printer.has_value(), c.valid);
        if (printer) {
            EXPECT_EQ(printer->device, c.device);
            EXPECT_EQ(printer->driver, c.driver);
            EXPECT_EQ(printer->port, c.port);
        }
    }
}

TEST(PrintFactors, PageSideOverTheMapExtent) {
    struct Case {
        int side;
        Size extent;
        float fx, fy;
        mapdata::WorldPoint point;
        Point pixel;
    };
    // 2400 / 1660 = 1.44578..., 2400 / 1351 = 1.77646...; 1000 x 1.44578 = 1445.8 and
    // 500 x 1.77646 = 888.2, cut to 1445 and 888.
    const Case cases[] = {
        {2400, {1660, 1351}, 1.4457831f, 1.7764618f, {1000, 500}, {1445, 888}},
        {2480, {100, 50}, 24.8f, 49.6f, {-3, 7}, {-74, 347}},
        // An empty extent counts as one unit, so the factors stay finite.
        {300, {0, 0}, 300.0f, 300.0f, {1, 2}, {300, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const mapdata::PrintFactors f = printing::PrintFactorsFor(c.side, c.extent);
        EXPECT_FLOAT_EQ(float(f.fx), c.fx);
        EXPECT_FLOAT_EQ(float(f.fy), c.fy);
        // A page's view maps by the factors alone, whatever divisors and offsets it carries.
        EXPECT_EQ((mapdata::DrawingView{3, 3, 7, 9, f}(c.point)), c.pixel);
        EXPECT_EQ(mapdata::DrawingView::Page(f)(c.point), c.pixel);
    }
}

TEST(PrinterJob, AJobDroppedBeforeItsDocumentEndsWritesNothing) {
    TempDir dir;
    const std::string file = dir.File("dropped.pdf");
    {
        auto job = PrinterJob::Create({"Terravex PDF", "PDF", file}, nullptr);
        ASSERT_NE(job, nullptr);
        ASSERT_TRUE(job->StartDoc("Terravex"));
        Rect band;
        ASSERT_TRUE(job->NextBand(band));
        EXPECT_EQ(band, (Rect{0, 0, 2480, 877}));
        job->BandContext().FillRect({0, 0, 10, 10}, SolidBrush(Rgb{0, 0, 0}));
        ASSERT_TRUE(job->NextBand(band));
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(PrinterJob::Create({"Laser", "hplaser", "LPT1:"}, nullptr), nullptr);
}

TEST_F(PrintTest, PrintCommandsGreyedWithoutAUsablePrinter) {
    const char* entries[] = {
        "",
        "[windows]\ndevice=Laser,pdf\n",
        "[windows]\ndevice=Laser,hplaser,LPT1:\n",
        "[windows]\ndevice=,pdf,map.pdf\n",
        // The system driver, but Qt knows no printer of that name.
        "[windows]\ndevice=No Such Printer,qt,LPT1:\n",
    };
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        ProgramHarness h;
        programmaps::WriteMaps(h);
        h.WriteWinIni(entry);
        const HWND main = h.Boot();
        ASSERT_NE(main, 0u);
        EXPECT_FALSE(pt::MenuItem(main, cmd::kPrintMap)->enabled);
        EXPECT_FALSE(pt::MenuItem(main, cmd::kPrintSetup)->enabled);
        EXPECT_EQ(printing::PrinterSetup(main, true), 0);
    }
}

TEST_F(PrintTest, PrintCommandsOfferedWithThePdfDriver) {
    Boot(kPdfPrinter);
    EXPECT_TRUE(Enabled(cmd::kPrintMap));
    EXPECT_TRUE(Enabled(cmd::kPrintSetup));
    EXPECT_EQ(printing::PrinterSetup(main_, true), 1);
}

TEST_F(PrintTest, PrintingWritesAPdfWhosePageShowsTheRoads) {
    Boot(kPdfPrinter);
    mapview::View().scroll_x = 7;
    mapview::View().scroll_y = 9;
    std::vector<std::string> progress;
    pt::SetPrinterBandHook([&](int) {
        const HWND dialog = pt::FindWindowByCaption("Print Map");
        progress.push_back(dialog ? pt::ControlText(dialog, 2) : "no dialog");
        // The page is drawn with the print factors set, from the top-left corner of the map:
        // the map's 1660 x 1351 world units (1650 x 1341 and the margin of 10) across the 2480
        // pixels of the page's width, 2480 / 1660 = 1.49398 and 2480 / 1351 = 1.83568.
        if (progress.size() == 2) {
            EXPECT_NEAR(printing::JobState().factors.fx, 1.49398, 1e-5);
            EXPECT_NEAR(printing::JobState().factors.fy, 1.83568, 1e-5);
            // The page does not move the main window's view.
            EXPECT_EQ(mapview::View().scroll_x, 7);
        }
    });
    ASSERT_TRUE(Choose(cmd::kPrintMap));

    const Surface& page = Page();
    ASSERT_EQ(page.size(), (Size{2480, 3508}));
    // Main Street runs from world (10, 10) to (400, 300), all of it inside the square map area:
    // it starts at page (10 x 1.49398, 10 x 1.83568) = (14, 18); world (405, 305), beyond its
    // end, is page (605.06, 559.88) = (605, 559).
    EXPECT_EQ(page.Color(14, 18), kRoad);
    EXPECT_GT(CountPixels(page, kRoad, {0, 0, 2480, 2480}), 500);
    EXPECT_EQ(CountPixels(page, kRoad, {0, 2480, 2480, 3508}), 0);
    EXPECT_EQ(page.Color(605, 559), (Rgb{255, 255, 255}));

    bool titled = false;
    for (const auto& t : pt::DrawnTexts(page))
        titled = titled || (t.text == "Terravex -Testland" && t.at.y == 10);
    EXPECT_TRUE(titled);

    // Four bands, the first shown as pass 1 at 0 percent.
    const std::vector<std::string> expected = {"Start Print", "Pass# 1 - 0 percent",
                                               "Pass# 2 - 50 percent", "Pass# 3 - 75 percent",
                                               "Pass# 4 - 100 percent"};
    EXPECT_EQ(progress, expected);

    ASSERT_TRUE(PdfWritten());
    const std::string pdf = h_.ReadFile("map.pdf");
    EXPECT_EQ(pdf.substr(0, 4), "%PDF");
    // The bands went in as pictures.
    EXPECT_NE(pdf.find("/Image"), std::string::npos);
    EXPECT_EQ(pt::FindWindowByCaption("Print Map"), 0u);
    EXPECT_EQ(printing::JobState().factors.fx, 0.0);
    EXPECT_EQ(printing::JobState().factors.fy, 0.0);
    EXPECT_FALSE(printing::JobState().factors.Printing());
    EXPECT_EQ(mapview::View().scroll_x, 7);
    EXPECT_EQ(mapview::View().scroll_y, 9);
    EXPECT_FALSE(h_.ended());
}

TEST_F(PrintTest, TheQuerySelectionIsPrintedOverTheRoads) {
    Boot(kPdfPrinter);
    // The first site of database 1 (single-point) at world (40, 60).
    mapdata::Selection().exists = true;
    mapdata::Selection().entries = {
        mapdata::SelectionEntry{{40, 60}, programmaps::SiteOffset(0), 1, 'M'}};
    const Rgb color = mapdata::Session().databases[1].color;
    const int symbol = mapdata::Session().databases[1].symbol;
    ASSERT_EQ(symbol, 1);
    printing::PrintMap(main_);
    // World (40, 60) on the page: 40 x 2480 / 1660 = 59.76 and 60 x 2480 / 1351 = 110.14.
    const int x = 59;
    const int y = 110;
    // Symbol 1 is a filled 5 x 5 square.
    EXPECT_EQ(CountPixels(Page(), color, {x - 2, y - 2, x + 3, y + 3}), 25);
    EXPECT_FALSE(h_.ended());
}

TEST_F(PrintTest, AbortingEndsTheJobAndWritesNoFile) {
    Boot(kPdfPrinter);
    mapview::View().scroll_x = 3;
    int last_band = 0;
    pt::SetPrinterBandHook([&](int band) {
        last_band = band;
        if (band == 2) {
            // The user presses Abort while the first band goes to the printer.
            const HWND dialog = pt::FindWindowByCaption("Print Map");
            ASSERT_NE(dialog, 0u);
            PostMessage(dialog, WM_COMMAND, 1, 0);
        }
    });
    ASSERT_TRUE(Choose(cmd::kPrintMap));
    EXPECT_EQ(last_band, 2);
    EXPECT_TRUE(printing::JobState().aborted);
    EXPECT_EQ(printing::JobState().dialog, 0u);
    EXPECT_EQ(pt::FindWindowByCaption("Print Map"), 0u);
    EXPECT_FALSE(PdfWritten());
    EXPECT_FALSE(printing::JobState().factors.Printing());
    EXPECT_EQ(mapview::View().scroll_x, 3);
    EXPECT_EQ(mapview::View().scroll_y, 0);
    EXPECT_TRUE(IsWindowEnabled(main_));
    // Only the first band was drawn: the roads reach no lower than its last row.
    EXPECT_EQ(CountPixels(Page(), kRoad, {0, 877, 2480, 2480}), 0);
    EXPECT_GT(CountPixels(Page(), kRoad, {0, 0, 2480, 877}), 0);
    EXPECT_FALSE(h_.ended());
}

TEST_F(PrintTest, WithoutAPrinterTheJobEndsWithAMessageAndTheProgramGoesOn) {
    struct Case {
        const char* entry;
        std::string text;
    };
    const Case cases[] = {
        {"[windows]\ndevice=Terravex PDF,pdf\n",
         "No printer is set up: WIN.INI section [windows] has no device=device,driver,port"},
        {"[windows]\ndevice=Laser,hplaser,LPT1:\n", "The printer Laser (hplaser) is not available"},
        // A printer of the system that has gone since the program started.
        {"[windows]\ndevice=No Such Printer,qt,LPT1:\n",
         "The printer No Such Printer (qt) is not available"},
    };
    Boot(kPdfPrinter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        h_.WriteWinIni(c.entry);
        pt::ResetMessageBoxes();
        ReportRecorder recorder;
        printing::PrintMap(main_);
        const auto& boxes = pt::MessageBoxesShown();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Print Map");
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_TRUE(recorder.fatals.empty());
        ASSERT_FALSE(recorder.status.empty());
        EXPECT_EQ(recorder.status.back(), (std::pair<int, std::string>{2, " "}));
        EXPECT_FALSE(printing::JobState().factors.Printing());
        EXPECT_EQ(pt::FindWindowByCaption("Print Map"), 0u);
        EXPECT_FALSE(PdfWritten());
        Settle();
        EXPECT_FALSE(h_.ended());
    }
}

// Abort while a band goes to the printer, the first one included: the job ends, nothing is
// written, the status lines are cleared and the program goes on.
TEST_F(PrintTest, AbortAtAnyBandEndsTheJobAndNotTheProgram) {
    Boot(kPdfPrinter);
    for (const int abort_at : {1, 2, 4}) {
        SCOPED_TRACE(abort_at);
        int last_band = 0;
        pt::SetPrinterBandHook([&](int band) {
            last_band = band;
            if (band == abort_at)
                PostMessage(pt::FindWindowByCaption("Print Map"), WM_COMMAND, 1, 0);
        });
        pt::ResetMessageBoxes();
        ReportRecorder recorder;
        ASSERT_TRUE(Choose(cmd::kPrintMap));
        EXPECT_EQ(last_band, abort_at);
        EXPECT_TRUE(recorder.fatals.empty()) << recorder.fatals.front();
        EXPECT_TRUE(pt::MessageBoxesShown().empty());
        ASSERT_GE(recorder.status.size(), 4u);
        EXPECT_EQ(recorder.status[recorder.status.size() - 2],
                  (std::pair<int, std::string>{1, " "}));
        EXPECT_EQ(recorder.status.back(), (std::pair<int, std::string>{2, " "}));
        EXPECT_FALSE(PdfWritten());
        EXPECT_EQ(pt::FindWindowByCaption("Print Map"), 0u);
        EXPECT_FALSE(h_.ended());
    }
}

// Shift or Ctrl pressed in an update dialog, then Print Map: the key is handled once, the job
// prints its page, and nothing is left going round the queue.
TEST_F(PrintTest, AModifierKeyInTheUpdateDialogLeavesThePrintToEnd) {
    Boot(kPdfPrinter);
    ASSERT_TRUE(Choose(cmd::kUpdateDatabase));
    const HWND update = mapview::Windows().update_dialog;
    ASSERT_NE(update, 0u);
    for (const WPARAM key : {VK_SHIFT, VK_CONTROL}) {
        SCOPED_TRACE(key);
        std::filesystem::remove(h_.Path("map.pdf"));
        pt::DialogChord(update, key, key == VK_SHIFT ? KF_SHIFT : KF_CONTROL);
        ASSERT_TRUE(Choose(cmd::kPrintMap));
        EXPECT_TRUE(PdfWritten());
        EXPECT_EQ(pt::FindWindowByCaption("Print Map"), 0u);
        EXPECT_EQ(h_.Pump().dispatched, 0);
    }
    EXPECT_TRUE(IsWindow(update));
    EXPECT_FALSE(h_.ended());
}

constexpr UINT kAgain = WM_USER + 7;
constexpr WPARAM kMostRounds = 1000000;
WPARAM restless_rounds = 0;

// The Print Map dialog takes the keys on the screen while it is shown; when the job ends, the
// main window has them again, as after every dialog (Alt+F then opens its File menu).
TEST_F(PrintTest, TheMainWindowHasTheKeysAgainWhenTheJobEnds) {
    Boot(kPdfPrinter);
    ASSERT_EQ(pt::ActiveWindowOnScreen(), main_);
    struct Case {
        const char* what;
        const char* win_ini;
        int abort_at;
        bool drawn;
    };
    const Case cases[] = {
        {"printed", "[windows]\ndevice=Terravex PDF,pdf,map.pdf\n", 0, true},
        {"aborted", "[windows]\ndevice=Terravex PDF,pdf,map.pdf\n", 2, true},
        {"unwritable", "[windows]\ndevice=Terravex PDF,pdf,/no/such/dir/map.pdf\n", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h_.WriteWinIni(c.win_ini);
        std::string active_during;
        pt::SetPrinterBandHook([&](int band) {
            active_during = GetWindowText(pt::ActiveWindowOnScreen());
            if (band == c.abort_at)
                PostMessage(pt::FindWindowByCaption("Print Map"), WM_COMMAND, 1, 0);
        });
        ASSERT_TRUE(Choose(cmd::kPrintMap));
        if (c.drawn) {
            EXPECT_EQ(active_during, "Print Map");
        }
        EXPECT_EQ(pt::ActiveWindowOnScreen(), main_);
        EXPECT_EQ(GetFocus(), main_);
    }
}

LRESULT RestlessWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kAgain)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Stops after a million rounds, so that a job held by it fails the test instead of hanging.
    restless_rounds = wParam;
    if (wParam < kMostRounds)
        PostMessage(hwnd, kAgain, wParam + 1, 0);
    return 0;
}

// A window that posts itself a message each time it gets one keeps the queue from ever being
// empty; the job still draws every band and ends.
TEST_F(PrintTest, AMessageThatPostsItselfAgainDoesNotHoldTheJob) {
    Boot(kPdfPrinter);
    WindowClass wc;
    wc.name = "RESTLESS";
    wc.procedure = RestlessWindowProc;
    ASSERT_TRUE(RegisterClass(wc));
    const HWND restless = CreateWindow("RESTLESS", "", WS_CHILD, 0, 0, 1, 1, main_);
    ASSERT_NE(restless, 0u);
    restless_rounds = 0;
    PostMessage(restless, kAgain, 1, 0);
    int bands = 0;
    pt::SetPrinterBandHook([&](int band) { bands = band; });
    printing::PrintMap(main_);
    EXPECT_EQ(bands, 5);
    EXPECT_TRUE(PdfWritten());
    EXPECT_GT(restless_rounds, 0u);
    EXPECT_LT(restless_rounds, kMostRounds);
    DestroyWindow(restless);
}

// The program asked to end while the job ran (a fatal error in a repaint, the main window
// closed): the job stops, and the request still ends the program.
TEST_F(PrintTest, AQuitRequestDuringTheJobStopsItAndEndsTheProgram) {
    Boot(kPdfPrinter);
    int bands = 0;
    pt::SetPrinterBandHook([&](int band) {
        bands = band;
        if (band == 2)
            PostQuitMessage(0);
    });
    printing::PrintMap(main_);
    EXPECT_EQ(bands, 2);
    EXPECT_FALSE(PdfWritten());
    EXPECT_EQ(pt::FindWindowByCaption("Print Map"), 0u);
    h_.Pump();
    EXPECT_TRUE(h_.ended());
}

TEST_F(PrintTest, LegendAndScaleArePrintedWhenTheirWindowsAreShown) {
    Boot(kPdfPrinter);
    ASSERT_TRUE(Choose(cmd::kShowScale));
    ASSERT_TRUE(Choose(cmd::kShowLegend));
    ASSERT_TRUE(IsWindowVisible(mapview::Windows().scale_window));
    ASSERT_TRUE(Choose(cmd::kPrintMap));
    std::vector<std::string> texts;
    for (const auto& t : pt::DrawnTexts(Page()))
        texts.push_back(t.text);
    const std::vector<std::string> expected = {
        "Terravex -Testland", "Map Legend", "Sites", "Trails", "Wells", "Map Scale", "miles"};
    // The whole page is drawn once for each of the four bands.
    ASSERT_EQ(texts.size(), 4 * expected.size());
    texts.resize(expected.size());
    EXPECT_EQ(texts, expected);
    // Scale 100 at fx = 2480 / 1660: a red bar of 149 pixels, 2 pixels wide.
    int red_rows = 0;
    for (int y = 0; y < 2480; ++y) {
        const int run = CountPixels(Page(), kRed, {1800, y, 2480, y + 1});
        red_rows += run >= 149 ? 1 : 0;
    }
    EXPECT_EQ(red_rows, 2);
}

// What a poppler tool prints for the file (its words, the file, then the words after it);
// empty when the tool cannot be run.
std::string PopplerSays(std::string_view tool, const std::string& file,
                        std::string_view after = "") {
    std::string out;
    const std::string command =
        std::string(tool) + " \"" + file + "\" " + std::string(after) + " 2>/dev/null";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), int(chunk.size()), pipe.get()))
        out += chunk.data();
    return out;
}

// The rows of a poppler listing below its dashed rule.
std::vector<std::string> ListedRows(const std::string& listing) {
    std::vector<std::string> rows;
    std::istringstream lines(listing);
    bool below = false;
    for (std::string line; std::getline(lines, line);) {
        if (below && !line.empty())
            rows.push_back(line);
        below = below || line.starts_with("---");
    }
    return rows;
}

// The title, the legend's and the scale's texts are text of the document, in an embedded
// font, over lossless pictures of the bands: sharp at any zoom and found by a search.
TEST_F(PrintTest, ThePdfHoldsItsTextsAsTextOverLosslessPictures) {
    Boot(kPdfPrinter);
    ASSERT_TRUE(Choose(cmd::kShowScale));
    ASSERT_TRUE(Choose(cmd::kShowLegend));
    ASSERT_TRUE(Choose(cmd::kPrintMap));
    ASSERT_TRUE(PdfWritten());
    const std::string pdf = h_.Path("map.pdf");
    const std::string text = PopplerSays("pdftotext -layout", pdf, "-");
    ASSERT_FALSE(text.empty()) << "pdftotext (poppler-utils, scripts/setup.sh) gave nothing";
    for (const char* expected :
         {"Terravex -Testland", "Map Legend", "Sites", "Trails", "Wells", "Map Scale", "miles"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in:\n" << text;
    }
    // Each text once, although the page was drawn once for each of its four bands.
    EXPECT_EQ(text.find("Map Legend"), text.rfind("Map Legend"));

    const std::vector<std::string> fonts = ListedRows(PopplerSays("pdffonts", pdf));
    ASSERT_FALSE(fonts.empty());
    for (const std::string& font : fonts)
        EXPECT_NE(font.find(" yes "), std::string::npos) << "a font not embedded: " << font;

    const std::vector<std::string> images = ListedRows(PopplerSays("pdfimages -list", pdf));
    EXPECT_EQ(images.size(), 4u);  // one for each band
    for (const std::string& image : images) {
        std::istringstream fields(image);
        std::vector<std::string> field(9);
        for (std::string& f : field)
            fields >> f;
        EXPECT_EQ(field[8], "image") << "not a lossless picture: " << image;
    }

    // The glyphs are not in the page's pixels as well: the title's place is white.
    EXPECT_EQ(CountPixels(Page(), Rgb{0, 0, 0}, {0, 0, 2480, 100}), 0);
}

TEST_F(PrintTest, ThePageHoldsOnlyTheBlocksWhoseWindowsAreShown) {
    struct Case {
        const char* what;
        bool legend;
        bool scale;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"neither", false, false, {"Terravex -Testland"}},
        {"scale only", false, true, {"Terravex -Testland", "Map Scale", "miles"}},
        {"legend only",
         true,
         false,
         {"Terravex -Testland", "Map Legend", "Sites", "Trails", "Wells"}},
    };
    Boot(kPdfPrinter);
    ASSERT_TRUE(Choose(cmd::kShowScale));
    ASSERT_TRUE(Choose(cmd::kShowLegend));
    ASSERT_NE(mapview::Windows().scale_window, 0u);
    ASSERT_NE(mapview::Windows().legend_window, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowWindow(mapview::Windows().scale_window, c.scale ? SW_SHOW : SW_HIDE);
        ShowWindow(mapview::Windows().legend_window, c.legend ? SW_SHOW : SW_HIDE);
        printing::PrintMap(main_);
        std::vector<std::string> texts;
        for (const auto& t : pt::DrawnTexts(Page())) {
            texts.push_back(t.text);
            // Without a legend the scale heading starts at the top of the column.
            if (t.text == "Map Scale") {
                EXPECT_EQ(t.at.y, 40);
            }
        }
        ASSERT_EQ(texts.size(), 4 * c.texts.size());
        texts.resize(c.texts.size());
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(PrintTest, SetUpKeepsTheConfirmedSettingsForTheNextJob) {
    Boot(kPdfPrinter);
    pt::SetPrinterSetupAnswer([](bool& landscape) {
        landscape = true;
        return kPrinterSetupOk;
    });
    EXPECT_EQ(printing::PrinterSetup(main_), 1);
    ASSERT_TRUE(printing::JobState().kept_settings.has_value());
    EXPECT_EQ(SettingsDeviceName(*printing::JobState().kept_settings), "Terravex PDF");

    // Cancel leaves the kept settings as they were; the dialog started from them.
    bool started_landscape = false;
    pt::SetPrinterSetupAnswer([&](bool& landscape) {
        started_landscape = landscape;
        landscape = false;
        return kPrinterSetupCancel;
    });
    EXPECT_EQ(printing::PrinterSetup(main_), 0);
    EXPECT_TRUE(started_landscape);

    printing::PrintMap(main_);
    EXPECT_EQ(Page().size(), (Size{3508, 2480}));

    // Another device drops them.
    h_.WriteWinIni("[windows]\ndevice=Other PDF,pdf,map.pdf\n");
    printing::PrintMap(main_);
    EXPECT_EQ(Page().size(), (Size{2480, 3508}));
    EXPECT_FALSE(printing::JobState().kept_settings.has_value());
}

TEST_F(PrintTest, APaintedMapIsNotPrinted) {
    Boot(kPdfPrinter);
    mapdata::Session().painted = true;
    printing::PrintMap(main_);
    mapdata::Session().painted = false;
    EXPECT_FALSE(pt::LastPrinterPage().has_value());
    EXPECT_FALSE(PdfWritten());
    Settle();
    std::vector<std::string> shown;
    for (const auto& t : pt::DrawnTexts(ribbon()))
        shown.push_back(t.text);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Cannot Print Bitmap"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Use Clipboard"), shown.end());
}

// The page a PDF declares, in points: "/MediaBox [0 0 595.276 841.89]" gives {595, 842}.
Size MediaBox(const std::string& pdf) {
    const std::size_t at = pdf.find("/MediaBox");
    if (at == std::string::npos)
        return {};
    double left = -1, top = -1, width = 0, height = 0;
    if (std::sscanf(pdf.c_str() + at, "/MediaBox [%lf %lf %lf %lf]", &left, &top, &width,
                    &height) != 4 ||
        left != 0 || top != 0)
        return {};
    return Size{int(width + 0.5), int(height + 0.5)};
}

TEST(PrinterSettingsRecord, KeepsThePageBesideTheDevice) {
    const PrinterPage a5_landscape{148.0, 210.0, true, 5.0, 6.5, 7.25, 8.0};
    const PrinterSettings record = MakePrinterSettings("Terravex PDF", a5_landscape);
    EXPECT_EQ(record.size(), PrinterSettingsSize("pdf"));
    EXPECT_EQ(SettingsDeviceName(record), "Terravex PDF");
    EXPECT_EQ(SettingsPage(&record), a5_landscape);

    struct Case {
        const char* what;
        PrinterSettings record;
        PrinterPage page;
    };
    PrinterSettings first_form(kSettingsDeviceNameBytes + 4, 0);
    first_form[kSettingsDeviceNameBytes] = 1;
    PrinterSettings cut = record;
    cut.resize(record.size() - 1);
    const PrinterPage a4_landscape{210.0, 297.0, true, 0, 0, 0, 0};
    const Case cases[] = {
        {"a record of the first form: A4, its orientation", first_form, a4_landscape},
        {"a record cut short", cut, a4_landscape},
        {"a paper of 5 mm", MakePrinterSettings("P", {5.0, 297.0, false, 0, 0, 0, 0}), {}},
        {"a paper of 3 m", MakePrinterSettings("P", {210.0, 3000.0, false, 0, 0, 0, 0}), {}},
        {"margins over half the paper",
         MakePrinterSettings("P", {210.0, 297.0, false, 60, 0, 60, 0}),
         {}},
        {"landscape margins against the long side",
         MakePrinterSettings("P", {210.0, 297.0, true, 0, 60, 0, 60}), a4_landscape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SettingsPage(&c.record), c.page);
    }
    EXPECT_EQ(SettingsPage(nullptr), PrinterPage{});
    // A long device name is cut to 31 bytes and stays terminated.
    EXPECT_EQ(SettingsDeviceName(MakePrinterSettings(std::string(40, 'd'), {})),
              std::string(31, 'd'));
}

TEST(PrinterJob, ThePdfPageIsThePaperLessItsMarginsAtAResolutionThatFits) {
    struct Case {
        const char* what;
        PrinterPage page;
        Size dots;
        int dpi;
    };
    const Case cases[] = {
        {"A4", {}, {2480, 3508}, 300},
        {"A5 landscape", {148.0, 210.0, true, 0, 0, 0, 0}, {2480, 1748}, 300},
        {"A4 with 10 mm margins", {210.0, 297.0, false, 10, 10, 10, 10}, {2244, 3272}, 300},
        {"A2", {420.0, 594.0, false, 0, 0, 0, 0}, {4961, 7016}, 300},
        // A0 at 300 dots per inch would be 139 million pixels.
        {"A0", {841.0, 1189.0, false, 0, 0, 0, 0}, {5033, 7115}, 152},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrinterSettings record = MakePrinterSettings("Terravex PDF", c.page);
        const auto job = PrinterJob::Create({"Terravex PDF", "pdf", "unused.pdf"}, &record);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->DotsPerInchY(), c.dpi);
        EXPECT_EQ(job->PageSize(), c.dots);
    }
}

TEST_F(PrintTest, ADocumentThatCannotBeWrittenIsNamedAndTheProgramGoesOn) {
    struct Case {
        std::string port;
        std::string reason;
    };
    TempDir dir;
    const std::string not_a_folder = dir.File("plain");
    {
        auto made = File::Create(not_a_folder);
        ASSERT_TRUE(made.has_value());
    }
    const Case cases[] = {
        {"/no/such/dir/map.pdf", "No such file or directory"},
        {not_a_folder + "/map.pdf", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        ProgramHarness h;
        programmaps::WriteMaps(h);
        h.WriteWinIni("[windows]\ndevice=Terravex PDF,pdf," + c.port + "\n");
        const HWND main = h.Boot();
        ASSERT_NE(main, 0u);
        pt::ResetMessageBoxes();
        pt::ResetPrinterTesting();
        int bands = 0;
        pt::SetPrinterBandHook([&](int) { ++bands; });
        {
            ReportRecorder recorder;
            ASSERT_TRUE(pt::ChooseMenuItem(main, cmd::kPrintMap));
            h.Pump();
            EXPECT_TRUE(recorder.fatals.empty());
            ASSERT_FALSE(recorder.status.empty());
            EXPECT_EQ(recorder.status.back(), (std::pair<int, std::string>{2, " "}));
        }
        const auto& boxes = pt::MessageBoxesShown();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Print Map");
        EXPECT_EQ(boxes[0].text, "Cannot write " + c.port + ": " + c.reason);
        EXPECT_EQ(bands, 0);
        EXPECT_FALSE(pt::LastPrinterPage().has_value());
        EXPECT_FALSE(std::filesystem::exists(c.port));
        EXPECT_FALSE(printing::JobState().factors.Printing());
        EXPECT_EQ(pt::FindWindowByCaption("Print Map"), 0u);
        h.Pump();
        EXPECT_FALSE(h.ended());
        // The program goes on: the next job, to a file that can be written, prints.
        h.WriteWinIni("[windows]\ndevice=Terravex PDF,pdf,map.pdf\n");
        ASSERT_TRUE(pt::ChooseMenuItem(main, cmd::kPrintMap));
        h.Pump();
        EXPECT_TRUE(std::filesystem::exists(h.Path("map.pdf")));
        EXPECT_EQ(pt::MessageBoxesShown().size(), 1u);
    }
}

TEST_F(PrintTest, AFileThatCannotBeFinishedIsNotReportedAsPrinted) {
    Boot(kPdfPrinter);
    h_.WriteFile("map.pdf", "the old page");
    pt::ResetMessageBoxes();
    // The disk fills up while the document is written.
    pt::SetPrinterBandHook([](int band) {
        if (band == 5)
            platform::testing::SetWriteBudget(100);
    });
    {
        ReportRecorder recorder;
        printing::PrintMap(main_);
        platform::testing::SetWriteBudget(-1);
        // The last word of the status lines is not "Printing Map".
        ASSERT_GE(recorder.status.size(), 2u);
        EXPECT_EQ(recorder.status.back(), (std::pair<int, std::string>{2, " "}));
        EXPECT_EQ(recorder.status[recorder.status.size() - 2],
                  (std::pair<int, std::string>{1, " "}));
        EXPECT_TRUE(recorder.fatals.empty());
    }
    const auto& boxes = pt::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Print Map");
    EXPECT_EQ(boxes[0].text.rfind("Cannot write " + h_.Path("map.pdf") + ": ", 0), 0u)
        << boxes[0].text;
    EXPECT_EQ(h_.ReadFile("map.pdf"), "the old page");
    EXPECT_FALSE(h_.ended());
    // No scratch file is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(h_.Path("map.pdf")).parent_path()))
        files += entry.path().filename().string().starts_with("map.pdf") ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(PrintTest, PrintSetupsPaperAndMarginsArePrintedOn) {
    Boot(kPdfPrinter);
    struct Case {
        const char* what;
        PrinterPage page;
        Size dots;
        Size points;
        Point road_start;  // world (10, 10) on the page
    };
    // The map fills the square of the page's shorter side; its 1660 x 1351 world units put
    // world (10, 10) at (10 x side / 1660, 10 x side / 1351): 1748 gives (10.5, 12.9),
    // 3508 gives (21.1, 26.0) and 2244 gives (13.5, 16.6), each cut toward zero.
    const Case cases[] = {
        {"A5 landscape", {148.0, 210.0, true, 0, 0, 0, 0}, {2480, 1748}, {595, 420}, {10, 12}},
        {"A3 portrait", {297.0, 420.0, false, 0, 0, 0, 0}, {3508, 4961}, {842, 1191}, {21, 25}},
        {"A4 with 10 mm margins",
         {210.0, 297.0, false, 10, 10, 10, 10},
         {2244, 3272},
         {595, 842},
         {13, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrinterPage started_from;
        pt::SetPrinterPageSetupAnswer([&](PrinterPage& page) {
            started_from = page;
            page = c.page;
            return kPrinterSetupOk;
        });
        ASSERT_EQ(printing::PrinterSetup(main_), 1);
        printing::PrintMap(main_);
        ASSERT_EQ(Page().size(), c.dots);
        EXPECT_EQ(MediaBox(h_.ReadFile("map.pdf")), c.points);
        const int side = std::min(c.dots.width, c.dots.height);
        EXPECT_EQ(Page().Color(c.road_start.x, c.road_start.y), kRoad);
        EXPECT_EQ(CountPixels(Page(), kRoad, {0, side, c.dots.width, c.dots.height}), 0);
        EXPECT_EQ(CountPixels(Page(), kRoad, {side, 0, c.dots.width, c.dots.height}), 0);
    }
    // The next set-up starts from the page kept.
    PrinterPage started_from;
    pt::SetPrinterPageSetupAnswer([&](PrinterPage& page) {
        started_from = page;
        return kPrinterSetupCancel;
    });
    EXPECT_EQ(printing::PrinterSetup(main_), 0);
    EXPECT_EQ(started_from, cases[2].page);
}

}  // namespace
