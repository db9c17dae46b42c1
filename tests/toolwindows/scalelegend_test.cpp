#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapdata/session.h"
#include "mapview/handles.h"
#include "platform/dialog.h"
#include "platform/dialogtesting.h"
#include "platform/font.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "shell/commands.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/golden.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

using namespace scale_ids;

constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};

const std::string kSetup = "[setup]\nname=Sample\nunit=miles\nscale=100\nwidth=300\nheight=200\n";

std::map<std::string, std::string> MapWith(const std::string& extra) {
    auto files = SampleMapFiles();
    files["usc.ini"] = kSetup + extra;
    return files;
}

TextMetrics ToolFontMetrics() {
    return GetFontMetrics(CreateFont("Helv", 6, 0, false, 5));
}

bool MenuChecked(const MapProgram& program, int id) {
    const auto item = pt::MenuItem(program.main_window(), id);
    return item && item->checked;
}

struct WidthCase {
    int scale;
    int zoom;
    int width;
};

TEST(ScaleWindow, WidthFollowsScaleAndZoomWithAFloorOfSixty) {
    const WidthCase cases[] = {{100, 2, 62},  {20, 1, 60},   {100, 1, 125}, {1000, 5, 250},
                               {-100, 1, 60}, {7000, 1, 60}, {48, 1, 60},   {49, 1, 61}};
    for (const WidthCase& c : cases)
        EXPECT_EQ(shell::commands::ScaleWindowWidth(c.scale, c.zoom), c.width)
            << c.scale << " at " << c.zoom;
}

TEST(ScaleWindow, ScaleHundredAtZoomTwoDrawsACentredFiftyPixelBar) {
    MapProgram program;
    program.Command(cmd::kZoomBase + 2);
    program.Command(cmd::kShowScale);
    const HWND scale = mapview::Windows().scale_window;
    ASSERT_NE(scale, HWND{0});
    EXPECT_TRUE(MenuChecked(program, cmd::kShowScale));
    EXPECT_EQ(GetWindowText(scale), "Scale");
    const Rect client = GetClientRect(program.main_window());
    const Rect r = GetWindowRect(scale);
    EXPECT_EQ(r, (Rect{0, client.bottom - 75, 62, client.bottom - 25}));

    const Surface& s = pt::WindowSurface(scale);
    const TextMetrics tm = ToolFontMetrics();
    const int w = s.width();
    ASSERT_EQ(w, 62);
    const int yb = 2 * tm.external_leading + tm.height;
    const int x0 = w / 2 - 25;
    for (int x = x0; x < x0 + 50; ++x)
        EXPECT_EQ(s.Color(x, yb + 5), x == w / 2 ? kBlue : kBlue) << x;
    EXPECT_NE(s.Color(x0 - 1, yb + 5), kBlue);
    EXPECT_NE(s.Color(x0 + 51, yb + 5), kBlue);
    for (int y = yb; y < yb + 10; ++y) {
        EXPECT_EQ(s.Color(x0, y), kBlue) << y;
        EXPECT_EQ(s.Color(x0 + 50, y), kBlue) << y;
    }
    EXPECT_NE(s.Color(x0, yb + 10), kBlue);
    EXPECT_EQ(s.Color(w / 2, yb + 4), kRed);
    EXPECT_EQ(s.Color(w / 2, yb + 6), kRed);
    const std::vector<DrawnText> texts = pt::DrawnTexts(scale);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "miles");
    EXPECT_EQ(texts.back().at, (Point{w / 2 - (5 * tm.ave_char_width) / 2, tm.external_leading}));
    ExpectMatchesGolden(pt::WindowSurface(scale), "scale-100-zoom2");
}

TEST(ScaleWindow, CommandTogglesAndDestructionRemovesTheCheck) {
    MapProgram program;
    program.Command(cmd::kShowScale);
    const HWND scale = mapview::Windows().scale_window;
    ASSERT_TRUE(IsWindow(scale));
    program.Command(cmd::kShowScale);
    EXPECT_FALSE(IsWindow(scale));
    EXPECT_EQ(mapview::Windows().scale_window, HWND{0});
    EXPECT_FALSE(MenuChecked(program, cmd::kShowScale));
    program.Command(cmd::kShowScale);
    ASSERT_NE(mapview::Windows().scale_window, HWND{0});
    DestroyWindow(mapview::Windows().scale_window);  // as a map switch does
    EXPECT_FALSE(MenuChecked(program, cmd::kShowScale));
    EXPECT_EQ(mapview::Windows().scale_window, HWND{0});
}

TEST(ScaleWindow, ScaleTwentyGivesTheSixtyPixelFloor) {
    MapProgram program(MapWith(""));
    mapdata::Session().scale = 20;
    program.Command(cmd::kShowScale);
    ASSERT_NE(mapview::Windows().scale_window, HWND{0});
    EXPECT_EQ(GetWindowRect(mapview::Windows().scale_window).Width(), 60);
}

TEST(LegendWindow, EmptyLegendIsTwentyFivePixelsHighAndShowsNothing) {
    MapProgram program;
    program.Command(cmd::kShowLegend);
    const HWND legend = mapview::Windows().legend_window;
    ASSERT_NE(legend, HWND{0});
    EXPECT_EQ(GetWindowText(legend), "Legend");
    EXPECT_TRUE(MenuChecked(program, cmd::kShowLegend));
    const Rect client = GetClientRect(program.main_window());
    EXPECT_EQ(GetWindowRect(legend), (Rect{0, client.bottom / 2, 100, client.bottom / 2 + 25}));
    EXPECT_TRUE(pt::DrawnTexts(legend).empty());
    const Surface& s = pt::WindowSurface(legend);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            ASSERT_EQ(s.Color(x, y), GetSysColor(SysColor::Window));
}

TEST(LegendWindow, ListsDefinedDatabasesInOrderWithoutGaps) {
    MapProgram program(
        MapWith("[DataBase]\ndb2=Schools\ndb5=Wells\n[dbSymbol]\nsymbol2=4\nsymbol5=7\n[dbColor]\n"
                "red2=0\ngreen2=128\nblue2=0\nred5=0\ngreen5=0\nblue5=200\n"));
    program.Command(cmd::kShowLegend);
    const HWND legend = mapview::Windows().legend_window;
    ASSERT_NE(legend, HWND{0});
    EXPECT_EQ(GetWindowRect(legend).Height(), 25 + 2 * 15);
    const TextMetrics tm = ToolFontMetrics();
    const std::vector<DrawnText> texts = pt::DrawnTexts(legend);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Schools");
    EXPECT_EQ(texts[0].at, (Point{tm.ave_char_width + 10, tm.external_leading}));
    EXPECT_EQ(texts[1].text, "Wells");
    EXPECT_EQ(texts[1].at, (Point{tm.ave_char_width + 10,
                                  tm.external_leading + tm.height + tm.external_leading}));
    ExpectMatchesGolden(pt::WindowSurface(legend), "legend-two");
    program.Command(cmd::kShowLegend);
    EXPECT_EQ(mapview::Windows().legend_window, HWND{0});
    EXPECT_FALSE(MenuChecked(program, cmd::kShowLegend));
}

TEST(SetScale, OpensWithTheScaleAndTheUnitOfTheSetupFile) {
    MapProgram program;
    std::string pixels, unit, caption;
    program.Command(cmd::kSetScale, {[&](HWND d) {
                        caption = GetWindowText(d);
                        pixels = pt::ControlText(d, kPixelsPer);
                        unit = pt::ControlText(d, kUnitName);
                        pt::ClickControl(d, kCancel);
                    }});
    EXPECT_EQ(caption, "Map Scale");
    EXPECT_EQ(pixels, "100");
    EXPECT_EQ(unit, "miles");
}

TEST(SetScale, UnitFieldIsEmptyWhenTheSetupFileHasNone) {
    auto files = SampleMapFiles();
    files["usc.ini"] = "[setup]\nname=Sample\nscale=7\n";
    MapProgram program(files);
    EXPECT_EQ(mapdata::Session().unit_name, "*Undefined*");
    std::string unit = "x";
    program.Command(cmd::kSetScale, {[&unit](HWND d) {
                        unit = pt::ControlText(d, kUnitName);
                        pt::ClickControl(d, kCancel);
                    }});
    EXPECT_EQ(unit, "");
}

struct PixelsCase {
    const char* typed;
    int scale;               // the scale afterwards
    const char* file_scale;  // the key's value in the file afterwards
};

TEST(SetScale, PixelsPerAcceptsNonZeroNumbersOnlyAndTheUnitIsAlwaysSaved) {
    const PixelsCase cases[] = {{"250", 250, "250"},  {"0", 100, "100"}, {"abc", 100, "100"},
                                {"-40", -40, "-40"},  {"", 100, "100"},  {"12abc", 100, "100"},
                                {"99999", 100, "100"}};
    for (const PixelsCase& c : cases) {
        MapProgram program;
        program.Command(cmd::kSetScale, {[](HWND d) { SetDlgItemText(d, kPixelsPer, ""); },
                                         [&c](HWND d) { pt::TypeText(d, kPixelsPer, c.typed); },
                                         [](HWND d) { SetDlgItemText(d, kUnitName, ""); },
                                         [](HWND d) { pt::TypeText(d, kUnitName, "km"); },
                                         [](HWND d) { pt::ClickControl(d, kOk); }});
        EXPECT_EQ(mapdata::Session().scale, c.scale) << c.typed;
        EXPECT_EQ(mapdata::Session().unit_name, "km") << c.typed;
        const std::string ini = *program.ReadFile("usc.ini");
        EXPECT_NE(ini.find("scale=" + std::string(c.file_scale) + "\n"), std::string::npos)
            << c.typed << "\n"
            << ini;
        EXPECT_NE(ini.find("unit=km\n"), std::string::npos) << c.typed;
    }
}

TEST(SetScale, EmptyUnitIsWrittenEmptyAndLongOnesAreCut) {
    MapProgram program;
    program.Command(cmd::kSetScale, {[](HWND d) { SetDlgItemText(d, kUnitName, ""); },
                                     [](HWND d) { pt::ClickControl(d, kOk); }});
    EXPECT_NE(program.ReadFile("usc.ini")->find("unit=\n"), std::string::npos);
    EXPECT_EQ(mapdata::Session().unit_name, "");
    program.Command(cmd::kSetScale,
                    {[](HWND d) { SetDlgItemText(d, kUnitName, "kilometres and more!"); },
                     [](HWND d) { pt::ClickControl(d, kOk); }});
    EXPECT_EQ(mapdata::Session().unit_name, "kilometres and more");
}

TEST(SetScale, CancelAndEscapeChangeNothing) {
    MapProgram program;
    const std::string before = *program.ReadFile("usc.ini");
    program.Command(cmd::kSetScale, {[](HWND d) { SetDlgItemText(d, kPixelsPer, "5"); },
                                     [](HWND d) { pt::ClickControl(d, kCancel); }});
    program.Command(cmd::kSetScale, {[](HWND d) { SetDlgItemText(d, kPixelsPer, "5"); },
                                     [](HWND d) { pt::DialogKey(d, VK_ESCAPE, "\x1b"); }});
    EXPECT_EQ(*program.ReadFile("usc.ini"), before);
    EXPECT_EQ(mapdata::Session().scale, 100);
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
}

TEST(SetScale, TabAndEnterWorkTheDialogFromTheKeyboard) {
    MapProgram program;
    std::vector<int> order;
    const auto note = [&order](HWND) { order.push_back(GetWindowId(GetFocus())); };
    program.Command(cmd::kSetScale, {note, [](HWND d) { pt::DialogKey(d, VK_TAB); }, note,
                                     [](HWND d) { pt::DialogKey(d, VK_TAB); }, note,
                                     [](HWND d) { pt::DialogKey(d, VK_TAB); }, note,
                                     [](HWND d) { pt::DialogKey(d, VK_TAB); }, note,
                                     // Tab selected the field's text: typing replaces it.
                                     [](HWND d) { pt::DialogKey(d, '3', "3"); },
                                     [](HWND d) { pt::DialogKey(d, VK_RETURN, "\r"); }});
    EXPECT_EQ(order, (std::vector<int>{kPixelsPer, kUnitName, kOk, kCancel, kPixelsPer}));
    EXPECT_EQ(mapdata::Session().scale, 3);
}

TEST(SetScale, RebuildsAShownScaleWindowOnly) {
    MapProgram program;
    program.Command(cmd::kSetScale, {[](HWND d) { SetDlgItemText(d, kPixelsPer, "200"); },
                                     [](HWND d) { pt::ClickControl(d, kOk); }});
    EXPECT_EQ(mapview::Windows().scale_window, HWND{0});
    program.Command(cmd::kShowScale);
    const HWND old_scale = mapview::Windows().scale_window;
    ASSERT_EQ(GetWindowRect(old_scale).Width(), 250);
    program.Command(cmd::kSetScale, {[](HWND d) { SetDlgItemText(d, kPixelsPer, "400"); },
                                     [](HWND d) { pt::ClickControl(d, kOk); }});
    EXPECT_FALSE(IsWindow(old_scale));
    ASSERT_NE(mapview::Windows().scale_window, HWND{0});
    EXPECT_EQ(GetWindowRect(mapview::Windows().scale_window).Width(), 500);
    EXPECT_TRUE(MenuChecked(program, cmd::kShowScale));
}

}  // namespace
