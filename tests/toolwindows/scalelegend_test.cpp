/*
 * Runs the program on sample map files and checks the scale window, the legend window and the
 * scale dialog by their effects: window rectangles, pixels, drawn texts, menu checks, session
 * values and the saved setup file. Every test builds its own MapProgram, sends it menu commands
 * and finds the windows through mapview::Windows(). Dialog tests pass Command a list of steps,
 * which receive the dialog's handle in turn; the last step closes the dialog. Scale and unit come
 * from usc.ini into mapdata::Session(), and OK writes them back to both. Toggling or rebuilding a
 * window replaces its handle, so it has to be fetched again afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapdata/session.h"
#include "mapview/handles.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/golden.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

using namespace scale_ids;

// The bar and its end ticks are matched against this exact colour, the middle mark against the red
// below; a blended shade would count as neither.
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};

const std::string kSetup = "[setup]\nname=Sample\nunit=miles\nscale=100\nwidth=300\nheight=200\n";

// Replaces the sample's whole usc.ini. The extra text follows the keys of [setup] directly, so it
// has to open with a section header of its own or its keys would land in [setup].
std::map<std::string, std::string> MapWith(const std::string& extra) {
    auto files = SampleMapFiles();
    files["usc.ini"] = kSetup + extra;
    return files;
}

// Tests that compute coordinates assert these metrics first, so a different font shows up as a
// wrong metric and not as a puzzling pixel.
TextMetrics ToolFontMetrics() {
    return GetFontMetrics(CreateFont("Helv", 6, 0, false, 5));
}

// A missing menu item reads as unchecked, so an expected false does not prove that the item
// exists.
bool MenuChecked(const MapProgram& program, int id) {
    const auto item = pt::MenuItem(program.main_window(), id);
    return item && item->checked;
}

// The tool font (the bundled face at 6 pixels, 5 wide) is 6 pixels high with no external
// leading and letters 4 pixels wide on average. Worked by hand from that: the window is
// 5 x 100 / 4 / 2 = 62 wide, its middle x = 31. The bar's top is y = 2 x 0 + 6 = 6; the bar
// itself is 100 / 2 = 50 pixels long on row 6 + 5 = 11, from x = 31 - 50 / 2 = 6 up to 55, with
// end ticks in columns 6 and 6 + 50 = 56 from row 6 down to 15. The middle mark is red just
// above and below the bar, at (31, 10) and (31, 12). "miles" is 5 x 4 = 20 pixels: it starts
// at x = 31 - 20 / 2 = 21, y = 0.
TEST(ScaleWindow, ScaleHundredAtZoomTwoDrawsACentredFiftyPixelBar) {
    MapProgram program;
    // The zoom comes first because the window's width depends on it: 5 x 100 / 4 = 125, halved at
    // zoom 2 to 62 after truncation.
    program.Command(cmd::kZoomBase + 2);
    program.Command(cmd::kShowScale);
    const HWND scale = mapview::Windows().scale_window;
    ASSERT_NE(scale, HWND{0});
    EXPECT_TRUE(MenuChecked(program, cmd::kShowScale));
    EXPECT_EQ(GetWindowText(scale), "Scale");
    const Rect client = GetClientRect(program.main_window());
    const Rect r = GetWindowRect(scale);
    // The window is 50 pixels high, and its lower edge stays 25 pixels above the bottom of the
    // client area.
    EXPECT_EQ(r, (Rect{0, client.bottom - 75, 62, client.bottom - 25}));

    const TextMetrics tm = ToolFontMetrics();
    ASSERT_EQ(tm.height, 6);
    ASSERT_EQ(tm.external_leading, 0);
    ASSERT_EQ(tm.ave_char_width, 4);
    const Surface& s = pt::WindowSurface(scale);
    ASSERT_EQ(s.width(), 62);
    for (int x = 6; x <= 55; ++x)
        EXPECT_EQ(s.Color(x, 11), kBlue) << x;
    EXPECT_NE(s.Color(5, 11), kBlue);
    // Column 56 is skipped because the right tick crosses row 11 there; 57 is the first column
    // past the whole figure.
    EXPECT_NE(s.Color(57, 11), kBlue);
    for (int y = 6; y <= 15; ++y) {
        EXPECT_EQ(s.Color(6, y), kBlue) << y;
        EXPECT_EQ(s.Color(56, y), kBlue) << y;
    }
    // Rows 5 and 16 enclose the tick, which fixes its length at ten pixels, rows 6 to 15.
    EXPECT_NE(s.Color(6, 5), kBlue);
    EXPECT_NE(s.Color(6, 16), kBlue);
    EXPECT_EQ(s.Color(31, 10), kRed);
    EXPECT_EQ(s.Color(31, 12), kRed);
    // The neighbours show that each mark is a single pixel. Between the two, (31, 11) stays blue,
    // as the loop over the bar has already required.
    for (const Point p : {Point{30, 10}, Point{32, 10}, Point{31, 9}, Point{30, 12}, Point{31, 13}})
        EXPECT_NE(s.Color(p.x, p.y), kRed) << p.x << "," << p.y;
    const auto texts = pt::DrawnTexts(scale);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "miles");
    EXPECT_EQ(texts.back().at, (Point{21, 0}));
    ExpectMatchesGolden(pt::WindowSurface(scale), "scale-100-zoom2");
}

TEST(ScaleWindow, CommandTogglesAndDestructionRemovesTheCheck) {
    MapProgram program;
    program.Command(cmd::kShowScale);
    // A copy of the handle is needed because the shared field returns to zero when the window
    // goes, and IsWindow must be asked about the old window.
    const HWND scale = mapview::Windows().scale_window;
    ASSERT_TRUE(IsWindow(scale));
    program.Command(cmd::kShowScale);
    EXPECT_FALSE(IsWindow(scale));
    EXPECT_EQ(mapview::Windows().scale_window, HWND{0});
    EXPECT_FALSE(MenuChecked(program, cmd::kShowScale));
    program.Command(cmd::kShowScale);
    ASSERT_NE(mapview::Windows().scale_window, HWND{0});
    // This path bypasses the menu command, so clearing the shared handle and the menu check must
    // hang on the window's destruction, not on the toggle.
    DestroyWindow(mapview::Windows().scale_window);  // as a map switch does
    EXPECT_FALSE(MenuChecked(program, cmd::kShowScale));
    EXPECT_EQ(mapview::Windows().scale_window, HWND{0});
}

TEST(ScaleWindow, ScaleTwentyGivesTheSixtyPixelFloor) {
    MapProgram program(MapWith(""));
    // Changing the session after the start shows that the width follows the session and not the
    // file. The formula gives 5 x 20 / 4 = 25 at the initial zoom, which the floor lifts to 60.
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
    // The legend begins at half the client height. With no databases only the fixed 25 pixels of
    // its height remain.
    EXPECT_EQ(GetWindowRect(legend), (Rect{0, client.bottom / 2, 100, client.bottom / 2 + 25}));
    EXPECT_TRUE(pt::DrawnTexts(legend).empty());
    // DrawnTexts reports texts only; the pixel scan also rules out stray symbols. ASSERT ends the
    // test at the first wrong pixel instead of reporting thousands.
    const Surface& s = pt::WindowSurface(legend);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            ASSERT_EQ(s.Color(x, y), GetSysColor(SysColor::Window));
}

TEST(LegendWindow, ListsDefinedDatabasesInOrderWithoutGaps) {
    // Numbers 2 and 5 leave holes before and between them, so a legend that kept a row for each
    // undefined database would put the names too low.
    MapProgram program(
        MapWith("[DataBase]\ndb2=Schools\ndb5=Wells\n[dbSymbol]\nsymbol2=4\nsymbol5=7\n[dbColor]\n"
                "red2=0\ngreen2=128\nblue2=0\nred5=0\ngreen5=0\nblue5=200\n"));
    program.Command(cmd::kShowLegend);
    const HWND legend = mapview::Windows().legend_window;
    ASSERT_NE(legend, HWND{0});
    // Each entry adds 15 pixels to the height, 25 + 30 = 55 here, although the rows themselves are
    // only 6 apart.
    EXPECT_EQ(GetWindowRect(legend).Height(), 25 + 2 * 15);
    // The tool font is 6 pixels high, no external leading, letters 4 wide on average: a name
    // stands one letter in plus the 10-pixel symbol, at x = 4 + 10 = 14; the rows are 6 + 0 apart.
    const TextMetrics tm = ToolFontMetrics();
    ASSERT_EQ(tm.height, 6);
    ASSERT_EQ(tm.external_leading, 0);
    ASSERT_EQ(tm.ave_char_width, 4);
    const auto texts = pt::DrawnTexts(legend);
    // Stops the test before the indexing below could run past the end, and shows that undefined
    // databases draw no text.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Schools");
    EXPECT_EQ(texts[0].at, (Point{14, 0}));
    EXPECT_EQ(texts[1].text, "Wells");
    EXPECT_EQ(texts[1].at, (Point{14, 6}));
    // The symbols and their colours are covered by this picture alone; the checks above see only
    // names and positions.
    ExpectMatchesGolden(pt::WindowSurface(legend), "legend-two");
    program.Command(cmd::kShowLegend);
    EXPECT_EQ(mapview::Windows().legend_window, HWND{0});
    EXPECT_FALSE(MenuChecked(program, cmd::kShowLegend));
}

TEST(SetScale, OpensWithTheScaleAndTheUnitOfTheSetupFile) {
    MapProgram program;
    std::string pixels, unit, caption;
    // The texts are copied out inside the step, while the dialog still exists; after the cancel
    // its controls can no longer be asked.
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
    // The session marks a missing unit with this placeholder, and the dialog has to show an empty
    // field in its place.
    EXPECT_EQ(mapdata::Session().unit_name, "*Undefined*");
    // Starts non-empty so that the test fails if the step never runs.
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
    // A rejected entry keeps the old 100 but still closes the dialog and saves the unit. The
    // number must be valid as a whole: "12abc" is not taken as 12. A minus sign is accepted, while
    // 99999 is refused.
    const PixelsCase cases[] = {{"250", 250, "250"},  {"0", 100, "100"}, {"abc", 100, "100"},
                                {"-40", -40, "-40"},  {"", 100, "100"},  {"12abc", 100, "100"},
                                {"99999", 100, "100"}};
    for (const PixelsCase& c : cases) {
        // A fresh program for each case restores the scale of 100; otherwise a rejected entry
        // would show the value left by the case before.
        MapProgram program;
        // Both fields are emptied before typing so that the new characters cannot join the old
        // text.
        program.Command(cmd::kSetScale, {[](HWND d) { SetDlgItemText(d, kPixelsPer, ""); },
                                         [&c](HWND d) { pt::TypeText(d, kPixelsPer, c.typed); },
                                         [](HWND d) { SetDlgItemText(d, kUnitName, ""); },
                                         [](HWND d) { pt::TypeText(d, kUnitName, "km"); },
                                         [](HWND d) { pt::ClickControl(d, kOk); }});
        EXPECT_EQ(mapdata::Session().scale, c.scale) << c.typed;
        EXPECT_EQ(mapdata::Session().unit_name, "km") << c.typed;
        const std::string ini = *program.ReadFile("usc.ini");
        // The line break in the search string makes the value match to its end: "scale=25" would
        // not pass for "scale=250".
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
    // The key stays in the file with an empty value, and the session then holds an empty unit, not
    // the placeholder for a missing one.
    EXPECT_NE(program.ReadFile("usc.ini")->find("unit=\n"), std::string::npos);
    EXPECT_EQ(mapdata::Session().unit_name, "");
    program.Command(cmd::kSetScale,
                    {[](HWND d) { SetDlgItemText(d, kUnitName, "kilometres and more!"); },
                     [](HWND d) { pt::ClickControl(d, kOk); }});
    // The text set has 20 characters and 19 are kept, so exactly the exclamation mark is lost.
    EXPECT_EQ(mapdata::Session().unit_name, "kilometres and more");
}

TEST(SetScale, CancelAndEscapeChangeNothing) {
    MapProgram program;
    const std::string before = *program.ReadFile("usc.ini");
    program.Command(cmd::kSetScale, {[](HWND d) { SetDlgItemText(d, kPixelsPer, "5"); },
                                     [](HWND d) { pt::ClickControl(d, kCancel); }});
    program.Command(cmd::kSetScale, {[](HWND d) { SetDlgItemText(d, kPixelsPer, "5"); },
                                     [](HWND d) { pt::DialogKey(d, VK_ESCAPE, "\x1b"); }});
    // Comparing the whole file also catches a rewrite that changes other keys or only the layout.
    EXPECT_EQ(*program.ReadFile("usc.ini"), before);
    EXPECT_EQ(mapdata::Session().scale, 100);
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
}

TEST(SetScale, TabAndEnterWorkTheDialogFromTheKeyboard) {
    MapProgram program;
    std::vector<int> order;
    // Used as a step itself, it records which control has the focus between two key presses.
    const auto note = [&order](HWND) { order.push_back(GetWindowId(GetFocus())); };
    program.Command(cmd::kSetScale, {note, [](HWND d) { pt::DialogKey(d, VK_TAB); }, note,
                                     [](HWND d) { pt::DialogKey(d, VK_TAB); }, note,
                                     [](HWND d) { pt::DialogKey(d, VK_TAB); }, note,
                                     [](HWND d) { pt::DialogKey(d, VK_TAB); }, note,
                                     // Tab selected the field's text: typing replaces it.
                                     [](HWND d) { pt::DialogKey(d, '3', "3"); },
                                     [](HWND d) { pt::DialogKey(d, VK_RETURN, "\r"); }});
    // Four tabs visit the four controls and wrap round to the first, so the digit typed next goes
    // into the scale field.
    EXPECT_EQ(order, (std::vector<int>{kPixelsPer, kUnitName, kOk, kCancel, kPixelsPer}));
    // The 3 replaced the selected 100, and Enter in the field worked as OK.
    EXPECT_EQ(mapdata::Session().scale, 3);
}

TEST(SetScale, RebuildsAShownScaleWindowOnly) {
    MapProgram program;
    program.Command(cmd::kSetScale, {[](HWND d) { SetDlgItemText(d, kPixelsPer, "200"); },
                                     [](HWND d) { pt::ClickControl(d, kOk); }});
    // With no scale window open, OK stores the new scale but must not open one.
    EXPECT_EQ(mapview::Windows().scale_window, HWND{0});
    program.Command(cmd::kShowScale);
    const HWND old_scale = mapview::Windows().scale_window;
    // At the initial zoom the width is 5 x 200 / 4 = 250; the later scale of 400 gives 500.
    ASSERT_EQ(GetWindowRect(old_scale).Width(), 250);
    program.Command(cmd::kSetScale, {[](HWND d) { SetDlgItemText(d, kPixelsPer, "400"); },
                                     [](HWND d) { pt::ClickControl(d, kOk); }});
    EXPECT_FALSE(IsWindow(old_scale));
    ASSERT_NE(mapview::Windows().scale_window, HWND{0});
    EXPECT_EQ(GetWindowRect(mapview::Windows().scale_window).Width(), 500);
    // Destroying the old window removes the check, so the rebuild has to set it again.
    EXPECT_TRUE(MenuChecked(program, cmd::kShowScale));
}

}  // namespace
