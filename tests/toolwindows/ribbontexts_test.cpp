// The ribbon's texts stay inside their boxes: the longest texts the program writes there fit
// whole, and a shorter text leaves nothing of a longer one behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mapdata/report.h"
#include "mapdata/session.h"
#include "platform/font.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "tests/support/program_maps.h"
#include "toolwindows/ribbonlayout.h"
#include "toolwindows/ribbonpictures.h"

using namespace platform;
using toolwindows::ribbon::Box;

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

class RibbonTexts : public ProgramTest {
protected:
    void SetUp() override {
        Boot();
        // The boxes' widths of the golden pictures: status columns 150 pixels wide.
        MakeRibbonOfWidth(650);
    }
    void ShowCoordinates(Point pointer) {
        SendMessage(ribbon(), WM_COMMAND, note::kShowCoordinates, MakePointParam(pointer));
        Settle();
    }
    void ShowDatabase(std::string_view name) {
        mapdata::Session().databases[std::size_t(mapdata::Session().current_database)].name =
            std::string(name);
        SendMessage(ribbon(), WM_COMMAND, note::kRedrawDatabase, 0);
        Settle();
    }
    void ShowStatus(int line, std::string_view text) {
        SendMessage(ribbon(), WM_COMMAND, static_cast<WPARAM>(line),
                    reinterpret_cast<LPARAM>(&text));
        Settle();
    }
    // The rightmost column of the box's inside that holds ink, or -1.
    int RightmostInk(Box box) const {
        const Rect inside = toolwindows::ribbon::TextClip(box, 650);
        const Surface& s = pt::WindowSurface(ribbon());
        for (int x = inside.right - 1; x >= inside.left; --x)
            for (int y = inside.top; y < inside.bottom; ++y)
                if (s.Color(x, y) != kWhite)
                    return x;
        return -1;
    }
};

TEST_F(RibbonTexts, TheLongestTextsFitTheirBoxesWhole) {
    ASSERT_EQ(ResolvedFamily(toolwindows::ribbon::RibbonFont()), "Atari")
        << "scripts/setup.sh installs it";
    // At 650 pixels the first column's boxes span x 249-349, its texts start at 254 and their
    // inside ends before 349; status line 1 spans 350-499 (text from 354, inside before 499),
    // status line 4 spans 500-649 (text from 504, inside before 649).
    struct Case {
        Box box;
        std::string text;
        int left;        // where the text starts
        int inside_end;  // the first column of the box's right outline
    };
    const Case cases[] = {
        {Box::Coordinates, "Coords (31743,31743)", 254, 349},
        {Box::Database, std::string(19, 'W'), 254, 349},
        {Box::Status1, "Area Posted to the Clipboard", 354, 499},
        {Box::Status4, "Click Cursor on Base Point", 504, 649},
        {Box::Zoom, "Zoom Factor 5", 254, 349},  // last: at zoom 5 the map fits and the bars go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int right = c.left + TextExtent(toolwindows::ribbon::RibbonFont(), c.text).width;
        EXPECT_LE(right, c.inside_end) << "the whole text fits";
        switch (c.box) {
            case Box::Coordinates:
                ShowCoordinates({31743, 31743});
                break;
            case Box::Database:
                ShowDatabase(c.text);
                break;
            case Box::Zoom:
                SendMessage(main_, WM_COMMAND, cmd::kZoomBase + 5, 0);
                Settle();
                break;
            default:
                ShowStatus(c.box == Box::Status1 ? note::kStatusLine1 : note::kStatusLine4, c.text);
        }
        // The last character is drawn, within a few pixels of where the text ends.
        EXPECT_GE(RightmostInk(c.box), right - 5);
        EXPECT_LT(RightmostInk(c.box), right);
    }
}

TEST_F(RibbonTexts, AShorterTextLeavesNothingOfALongerOneAndNothingOutsideItsBox) {
    ShowCoordinates({1, 1});
    const Surface fresh = pt::WindowSurface(ribbon());
    ShowCoordinates({31743, 31743});
    ShowCoordinates({1, 1});
    EXPECT_TRUE(pt::WindowSurface(ribbon()).Pixels().size() == fresh.Pixels().size() &&
                std::equal(fresh.Pixels().begin(), fresh.Pixels().end(),
                           pt::WindowSurface(ribbon()).Pixels().begin()))
        << "the ribbon looks as if the long text had never been shown";
}

TEST_F(RibbonTexts, AnyTextIsCutAtItsBoxsOutline) {
    ShowStatus(note::kStatusLine3, "");
    const Surface before = pt::WindowSurface(ribbon());
    // 49 bytes of wide letters: far more than a box holds.
    ShowDatabase(std::string(49, 'W'));
    ShowStatus(note::kStatusLine1, std::string(49, 'W'));
    ShowStatus(note::kStatusLine3, std::string(49, 'M'));
    const Surface& after = pt::WindowSurface(ribbon());
    for (int y = 0; y < toolwindows::ribbon::kHeight; ++y) {
        EXPECT_EQ(after.Color(349, y), kBlack) << y;  // the first column's right outline
        EXPECT_EQ(after.Color(499, y), kBlack) << y;  // the status columns' border
        for (const int x : {501, 560, 648})           // status lines 2 and 4 are untouched
            EXPECT_EQ(after.Color(x, y), before.Color(x, y)) << x << "," << y;
    }
}

}  // namespace
