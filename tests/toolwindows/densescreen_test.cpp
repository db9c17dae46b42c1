// The ribbon's and the legend's texts on a dense screen (a scale factor above 1): drawn again
// at the screen's resolution, each within its box, not the program's pixels blown up. These run
// where the screen is one (CTest's toolwindows.densescreen at QT_SCALE_FACTOR 2 and 1.5); at
// factor 1 texts are drawn in the program's pixels, as the golden pictures show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/queue.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/mapswitch.h"
#include "tests/support/program_maps.h"

using namespace platform;

namespace {

class DenseScreen : public ProgramTest {
protected:
    void SetUp() override {
        ratio_ = pt::ScreenRatio();
        if (ratio_ <= 1.0)
            GTEST_SKIP() << "a screen of the program's pixels; run with QT_SCALE_FACTOR=2";
        Boot();
    }
    // The screen's picture of the main window's client area, and the program's picture blown
    // up to the screen's size.
    Surface Dense() const { return pt::ComposedPictureAt(main_, ratio_); }
    Surface BlownUp() const { return pt::ComposedPictureAt(main_, ratio_, false); }
    // True when the screen's picture differs from the program's picture blown up within
    // `area` (program pixels of the main client area): something there is drawn at the
    // screen's resolution.
    bool DrawnAtScreenResolution(const Surface& dense, const Surface& blown, Rect area) const {
        const auto at = [this](int v) { return int(v * ratio_); };
        for (int y = at(area.top); y < at(area.bottom); ++y)
            for (int x = at(area.left); x < at(area.right); ++x)
                if (dense.Pixel(x, y) != blown.Pixel(x, y))
                    return true;
        return false;
    }
    // The device pixels that show the program's pixel (x, y), inside the blown-up picture's.
    Rect DevicePixelsOf(int x, int y) const {
        const auto at = [this](int v) { return int(std::ceil(v * ratio_)); };
        return {at(x), at(y), std::max(at(x) + 1, at(x + 1) - 1),
                std::max(at(y) + 1, at(y + 1) - 1)};
    }
    // The program pixels a text drawn into `hwnd` at `at` covers, `width` and `height` a
    // character, in the main window's client area.
    Rect TextArea(HWND hwnd, const pt::DrawnText& text, int width, int height) const {
        const Point p = ClientToTopLevel(hwnd, text.at);
        return {p.x, p.y, p.x + width * int(text.text.size()), p.y + height};
    }

    double ratio_ = 1.0;
};

TEST_F(DenseScreen, EveryNameOfTheLegendIsDrawnAtTheScreensResolution) {
    // The sample map's names: the cell of each name reaches into the one above, where the
    // "p" of "Capitals" hangs (its opaque background drew over it).
    h_.WriteFile("usc.ini",
                 "[setup]\nname=Testland\nunit=miles\nscale=100\nwidth=1650\n"
                 "height=1341\nZoom=1\n[DataBase]\ndb0=Roads\ndb1=Cities\n"
                 "db2=Capitals\ndb3=Neighbours\n[dbtype]\ntype1=0\n");
    shell::SwitchToMap(main_, std::string("usc"));
    Settle();
    ASSERT_TRUE(Choose(cmd::kShowLegend));
    const HWND legend = mapview::Windows().legend_window;
    ASSERT_NE(legend, 0u);
    const Surface dense = Dense();
    const Surface blown = BlownUp();
    std::vector<std::string> names;
    for (const pt::DrawnText& text : pt::DrawnTexts(legend)) {
        names.push_back(text.text);
        // The legend's face: 6 pixels high, about 5 a letter.
        EXPECT_TRUE(DrawnAtScreenResolution(dense, blown, TextArea(legend, text, 5, 6)))
            << text.text << " shows the program's pixels blown up";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Cities", "Capitals", "Neighbours"}));
}

TEST_F(DenseScreen, TheRibbonsTextsAreDrawnAtTheScreensResolutionInsideTheirBoxes) {
    // The window at its default size on the test's small screen has no room for the status
    // lines: it is widened.
    MakeRibbonOfWidth(800);
    const HWND ribbon = mapview::Windows().ribbon;
    ASSERT_NE(ribbon, 0u);
    // The longest texts: five-digit coordinates and a long status line.
    mapview::View().scroll_x = 31443;
    mapview::View().scroll_y = 31543;
    SendMessage(ribbon, WM_COMMAND, note::kShowCoordinates, MakePointParam({300, 200}));
    const std::string_view status = "Restructuring Data -Please Wait";
    SendMessage(ribbon, WM_COMMAND, note::kStatusLine1, reinterpret_cast<LPARAM>(&status));
    Settle();
    const Surface dense = Dense();
    const Surface blown = BlownUp();
    const Surface plain = pt::ComposedPicture(main_);
    std::vector<std::string> texts;
    for (const pt::DrawnText& text : pt::DrawnTexts(ribbon)) {
        if (text.text.empty())
            continue;
        texts.push_back(text.text);
        // The pixel face's cells: 4 pixels a letter, 8 high.
        EXPECT_TRUE(DrawnAtScreenResolution(dense, blown, TextArea(ribbon, text, 4, 8)))
            << text.text << " shows the program's pixels blown up";
    }
    for (const char* shown : {"Coords (31743,31743)", "Restructuring Data -Please Wait"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
    // The boxes' outlines (black, one program pixel) and the buttons show as on a screen of
    // the program's pixels: no text drew over them.
    const Rect ribbon_area{0, 0, GetClientRect(ribbon).Width(), 30};
    int outline = 0;
    for (int y = ribbon_area.top; y < ribbon_area.bottom; ++y) {
        for (int x = ribbon_area.left; x < ribbon_area.right; ++x) {
            if (plain.Color(x, y) != Rgb{0, 0, 0})
                continue;
            ++outline;
            const Rect d = DevicePixelsOf(x, y);
            for (int dy = d.top; dy < d.bottom; ++dy)
                for (int dx = d.left; dx < d.right; ++dx)
                    ASSERT_EQ(dense.Color(dx, dy), (Rgb{0, 0, 0})) << x << "," << y;
        }
    }
    EXPECT_GT(outline, 0);
}

}  // namespace
