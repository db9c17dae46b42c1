// The command ribbon in the running program: buttons, boxes, texts and the database selector.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mapdata/report.h"
#include "mapdata/session.h"
#include "mapview/pointer.h"
#include "mapview/roadwindow.h"
#include "mapview/view.h"
#include "platform/queue.h"
#include "platform/syscolor.h"
#include "platform/uncover.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/pictures.h"
#include "shell/mapsession.h"
#include "tests/support/program_maps.h"
#include "toolwindows/ribbon.h"

using namespace platform;

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

class Ribbon : public ProgramTest {
protected:
    void Press(int x) {
        pt::Mouse(ribbon(), pt::MouseAction::LeftDown, {x, 10});
        Settle();
    }
    void Release(int x) {
        pt::Mouse(ribbon(), pt::MouseAction::LeftUp, {x, 10});
        Settle();
    }
    void PressAndRelease(int x) {
        Press(x);
        Release(x);
    }
    std::vector<std::string> TextsAfter(auto&& action) {
        pt::ClearDrawnTexts(ribbon());
        action();
        std::vector<std::string> texts;
        for (const auto& t : pt::DrawnTexts(ribbon()))
            texts.push_back(t.text);
        return texts;
    }
    bool Drawn(std::string_view text, Point at) const {
        const auto texts = pt::DrawnTexts(ribbon());
        return std::any_of(texts.begin(), texts.end(),
                           [&](const auto& t) { return t.text == text && t.at == at; });
    }
    // True when the ribbon shows the top-left 31 x 29 pixels of the picture at button `b`.
    bool ShowsPicture(int b, std::string_view name) const {
        const auto picture = resources::LoadPicture(name);
        if (!picture)
            return false;
        const Surface& s = pt::WindowSurface(ribbon());
        for (int y = 0; y < 29; ++y) {
            for (int x = 0; x < 31; ++x) {
                if (s.Pixel((b - 1) * 31 + x, y) != picture->Pixel(x, y))
                    return false;
            }
        }
        return true;
    }
    Rgb At(int x, int y) const { return pt::WindowSurface(ribbon()).Color(x, y); }
    // Gives the main window a client area `width` wide and makes the ribbon anew at that width.
    void MainClientWidth(int width) {
        const Rect frame = GetWindowRect(main_);
        const int grow = width - GetClientRect(main_).Width();
        MoveWindow(main_, frame.left, frame.top, frame.Width() + grow, frame.Height());
        Settle();
        ASSERT_EQ(GetClientRect(main_).Width(), width);
        ASSERT_TRUE(Choose(cmd::kCommandRibbon));
        ASSERT_TRUE(Choose(cmd::kCommandRibbon));
        ASSERT_EQ(GetClientRect(ribbon()).Width(), width);
    }
};

TEST_F(Ribbon, ShowsTheDatabaseNameAndTheZoomFactor) {
    Boot();
    pt::ClearDrawnTexts(ribbon());
    InvalidateRect(ribbon());
    Settle();
    EXPECT_TRUE(Drawn("Sites", {254, 1}));
    EXPECT_TRUE(Drawn("Zoom Factor 1", {254, 16}));
    EXPECT_EQ(pt::DrawnTexts(ribbon()).size(), 2u);  // the status lines are empty
}

TEST_F(Ribbon, BoxesOfAMainWindow650Wide) {
    Boot();
    MainClientWidth(650);
    // Status line 1 spans x 350-499, status line 2 x 500-649. Painted, the second column is
    // what remains of the full rows, so the line between the two is the first one's outline.
    for (const int x : {249, 349, 350, 499, 649}) {
        EXPECT_EQ(At(x, 7), kBlack) << x;
        EXPECT_EQ(At(x, 22), kBlack) << x;
    }
    for (const int x : {351, 420, 498, 500, 575, 648}) {
        EXPECT_EQ(At(x, 7), kWhite) << x;
        EXPECT_EQ(At(x, 22), kWhite) << x;
    }
    for (const int y : {0, 14, 15, 29})
        EXPECT_EQ(At(420, y), kBlack) << y;
    // The class background shows only in the column x = 248 and under the buttons at y = 29.
    const Rgb background = GetSysColor(SysColor::GrayText);
    EXPECT_EQ(At(248, 0), background);
    EXPECT_EQ(At(248, 29), background);
    EXPECT_EQ(At(100, 29), background);
    EXPECT_NE(At(100, 28), background);

    pt::ClearDrawnTexts(ribbon());
    mapdata::SetStatusLines("First", "Second", "Third", "Fourth");
    EXPECT_TRUE(Drawn("First", {354, 1}));
    EXPECT_TRUE(Drawn("Second", {504, 1}));
    EXPECT_TRUE(Drawn("Third", {354, 16}));
    EXPECT_TRUE(Drawn("Fourth", {504, 16}));
    // A text drawn into status line 2 or 4 redraws that box with its own outline from x = 500.
    EXPECT_EQ(At(500, 7), kBlack);
    EXPECT_EQ(At(500, 22), kBlack);
    EXPECT_EQ(At(501, 7), kWhite);
}

TEST_F(Ribbon, StatusBoxesFollowTheMainWindowsWidthAtDrawing) {
    Boot();
    MainClientWidth(650);
    const Rect frame = GetWindowRect(main_);
    MoveWindow(main_, frame.left, frame.top, frame.Width() + 100, frame.Height());
    Settle();
    ASSERT_EQ(GetClientRect(main_).Width(), 750);
    EXPECT_EQ(GetClientRect(ribbon()).Width(), 650);  // the ribbon keeps its width
    pt::ClearDrawnTexts(ribbon());
    mapdata::SetStatusLines(std::nullopt, "Second");
    EXPECT_TRUE(Drawn("Second", {554, 1}));  // M = (750 - 350) / 2 + 350
}

TEST_F(Ribbon, AnAbsentTextLeavesItsLineAndABlankEmptiesIt) {
    Boot();
    mapdata::SetStatusLines("One", "Two", "Three", "Four");
    EXPECT_EQ(TextsAfter([] { mapdata::SetStatusLines("Saving Current Setup", " "); }),
              (std::vector<std::string>{"Saving Current Setup", " "}));
    // The third line still shows its text: the box was not drawn again.
    const Surface& s = pt::WindowSurface(ribbon());
    bool ink = false;
    for (int x = 355; x < 380; ++x)
        ink = ink || s.Color(x, 22) != kWhite;
    EXPECT_TRUE(ink);
}

TEST_F(Ribbon, TextsAreCutTo49Bytes) {
    Boot();
    const std::string long_text(60, 'x');
    EXPECT_EQ(TextsAfter([&] { mapdata::SetStatusLines(long_text); }),
              (std::vector<std::string>{std::string(49, 'x')}));
}

TEST_F(Ribbon, PressAt216IsButtonSevenAndSendsWipeClear) {
    Boot();
    EXPECT_EQ(TextsAfter([&] { PressAndRelease(216); }),
              (std::vector<std::string>{"Query Memory Clear", " "}));
    EXPECT_EQ(mapdata::Session().current_database, 1);
}

struct SelectorCase {
    int x;
    int from;
    int to;
};

TEST_F(Ribbon, TheSelectorStepsTheCurrentDatabase) {
    Boot();
    const SelectorCase cases[] = {
        {217, 1, 24}, {232, 24, 23}, {233, 23, 24}, {233, 24, 1},
        {400, 1, 2},  {560, 2, 3},   {225, 3, 2},
    };
    for (const SelectorCase& c : cases) {
        ASSERT_EQ(mapdata::Session().current_database, c.from) << c.x;
        pt::ClearDrawnTexts(ribbon());
        PressAndRelease(c.x);
        EXPECT_EQ(mapdata::Session().current_database, c.to) << c.x;
        EXPECT_TRUE(Drawn(mapdata::DatabaseName(c.to), {254, 1})) << c.x;
    }
}

TEST_F(Ribbon, PressedPicturesShowUntilTheRelease) {
    Boot();
    ASSERT_TRUE(ShowsPicture(3, "bm3"));
    Press(70);
    EXPECT_TRUE(ShowsPicture(3, "bm11"));
    Release(70);
    EXPECT_TRUE(ShowsPicture(3, "bm3"));

    Press(220);
    EXPECT_TRUE(ShowsPicture(8, "bm17"));
    Release(220);
    EXPECT_TRUE(ShowsPicture(8, "bm8"));
    Press(240);
    EXPECT_TRUE(ShowsPicture(8, "bm16"));
    Release(240);
    EXPECT_TRUE(ShowsPicture(8, "bm8"));
}

TEST_F(Ribbon, AReleaseBeforeAnyPressDoesNothing) {
    Boot();
    const Surface before = pt::WindowSurface(ribbon());
    EXPECT_TRUE(TextsAfter([&] { Release(100); }).empty());
    const Surface& after = pt::WindowSurface(ribbon());
    EXPECT_TRUE(std::equal(before.Pixels().begin(), before.Pixels().end(), after.Pixels().begin(),
                           after.Pixels().end()));
    EXPECT_FALSE(mapview::Pointer().range_mode);
    EXPECT_EQ(mapdata::Session().current_database, 1);
}

TEST_F(Ribbon, AReleaseActsOnTheButtonPressedLast) {
    Boot();
    Press(70);                                              // button 3: Set Range
    pt::Mouse(main_, pt::MouseAction::LeftUp, {300, 300});  // released over the map: not seen
    Settle();
    EXPECT_FALSE(mapview::Pointer().range_mode);
    Release(150);  // over button 5, but button 3 acts
    EXPECT_TRUE(mapview::Pointer().range_mode);
    EXPECT_TRUE(ShowsPicture(3, "bm3"));
}

struct ButtonCase {
    int button;
    std::vector<std::string> texts;
};

TEST_F(Ribbon, StandardButtonsSendTheirCommands) {
    Boot();
    const ButtonCase cases[] = {
        {1, {"Query DataBase", " "}},
        {2, {"Query Map", " "}},
        {3, {"Range Function Active", "Click on Base Point"}},
        {4, {"Distance Function Reset", " ", " ", " "}},
        {5, {"Update Map", " "}},
        {6, {"Update DataBase", " "}},
        {7, {"Query Memory Clear", " "}},
    };
    for (const ButtonCase& c : cases) {
        EXPECT_EQ(TextsAfter([&] { PressAndRelease((c.button - 1) * 31 + 15); }), c.texts)
            << c.button;
    }
}

TEST_F(Ribbon, TheAlternateSetSendsItsCommandsAndShowsItsPictures) {
    Boot("[Terravex]\nAlt=1\n");
    ASSERT_TRUE(toolwindows::Ribbon().alternate_tools);
    EXPECT_TRUE(ShowsPicture(3, "bm22"));
    EXPECT_TRUE(ShowsPicture(5, "bm20"));
    EXPECT_TRUE(ShowsPicture(6, "bm21"));
    EXPECT_TRUE(ShowsPicture(1, "bm1"));

    EXPECT_EQ(TextsAfter([&] { PressAndRelease(75); }),
              (std::vector<std::string>{"Display Names", " "}));  // 27 Click-On Labels
    EXPECT_TRUE(mapview::Options().click_labels);
    EXPECT_EQ(TextsAfter([&] { PressAndRelease(140); }),
              (std::vector<std::string>{"Click Cursor on Base Point", " "}));  // 32
    EXPECT_TRUE(mapview::Pointer().area_selection);
    EXPECT_EQ(TextsAfter([&] { PressAndRelease(170); }),
              (std::vector<std::string>{"Select Overlay", " "}));  // 51
    EXPECT_EQ(TextsAfter([&] { PressAndRelease(15); }),
              (std::vector<std::string>{"Query DataBase", " "}));
    EXPECT_EQ(TextsAfter([&] { PressAndRelease(200); }),
              (std::vector<std::string>{"Query Memory Clear", " "}));
    EXPECT_FALSE(mapview::Pointer().range_mode);
}

TEST_F(Ribbon, ButtonsWithoutAPressedPictureKeepTheirNormalOne) {
    Boot("[Terravex]\nAlt=1\n");
    Press(75);
    EXPECT_TRUE(ShowsPicture(3, "bm22"));  // BM25 does not exist
    Release(75);
    Press(170);
    EXPECT_TRUE(ShowsPicture(6, "bm21"));  // BM24 does not exist
    Release(170);
    Press(140);
    EXPECT_TRUE(ShowsPicture(5, "bm23"));
    Release(140);
    EXPECT_TRUE(ShowsPicture(5, "bm20"));
}

TEST_F(Ribbon, TheToolSetSwitchReloadsThePictures) {
    Boot();
    ASSERT_TRUE(ShowsPicture(5, "bm5"));
    ASSERT_TRUE(Choose(cmd::kAlternateTools));
    EXPECT_TRUE(ShowsPicture(3, "bm22"));
    EXPECT_TRUE(ShowsPicture(5, "bm20"));
    EXPECT_TRUE(ShowsPicture(6, "bm21"));
    ASSERT_TRUE(Choose(cmd::kAlternateTools));
    EXPECT_TRUE(ShowsPicture(3, "bm3"));
    EXPECT_TRUE(ShowsPicture(5, "bm5"));
    EXPECT_TRUE(ShowsPicture(6, "bm6"));
}

TEST_F(Ribbon, CoordinatesAreTheWorldPointUnderThePointer) {
    Boot();
    ASSERT_TRUE(Choose(cmd::kZoomBase + 2));
    mapview::View().scroll_x = 100;
    mapview::View().scroll_y = 50;
    pt::ClearDrawnTexts(ribbon());
    SendMessage(ribbon(), WM_COMMAND, note::kShowCoordinates, MakePointParam({10, 20}));
    EXPECT_TRUE(Drawn("Coords (220,140)", {254, 16}));
    // The coordinates redraw the box from x = 250; the zoom box's outline stays at 249.
    EXPECT_EQ(At(249, 22), kBlack);
    EXPECT_EQ(At(250, 22), kBlack);
    SendMessage(ribbon(), WM_COMMAND, note::kShowZoom, 0);
    EXPECT_TRUE(Drawn("Zoom Factor 2", {254, 16}));
}

TEST_F(Ribbon, ARecordPickedShowsItsNameAndTexts) {
    Boot();
    MainClientWidth(650);
    pt::ClearDrawnTexts(ribbon());
    SendMessage(ribbon(), WM_COMMAND, note::kRecordPicked,
                note::MakePickParam({1, programmaps::SiteOffset(1)}));
    EXPECT_TRUE(Drawn("Hillview", {354, 1}));
    EXPECT_TRUE(Drawn("Text one", {504, 1}));
    EXPECT_TRUE(Drawn("Text two", {354, 16}));
    EXPECT_TRUE(Drawn("Text three", {504, 16}));
    EXPECT_EQ(pt::DrawnTexts(ribbon()).size(), 4u);  // not the linked map code
}

TEST_F(Ribbon, ALineRecordEmptiesTheOtherLines) {
    Boot();
    MainClientWidth(650);
    mapdata::SetStatusLines("One", "Two", "Three", "Four");
    SendMessage(ribbon(), WM_COMMAND, note::kRecordPicked, note::MakePickParam({2, 0}));
    EXPECT_TRUE(Drawn("Ridge Trail", {354, 1}));
    for (const Point p : {Point{510, 7}, Point{360, 22}, Point{510, 22}}) {
        for (int x = p.x; x < p.x + 30; ++x)
            EXPECT_EQ(At(x, p.y), kWhite) << x << "," << p.y;
    }
}

TEST_F(Ribbon, AfterBeingCoveredTheNameAndZoomComeBackAndTheStatusLinesAreEmpty) {
    Boot();
    MainClientWidth(650);
    mapdata::SetStatusLines("One", "Two", "Three", "Four");
    pt::ClearDrawnTexts(ribbon());
    pt::CoverAndUncover(ribbon(), {200, 0, 650, 30});
    Settle();
    EXPECT_TRUE(Drawn("Sites", {254, 1}));
    EXPECT_TRUE(Drawn("Zoom Factor 1", {254, 16}));
    for (const Rect box : {Rect{351, 1, 499, 14}, Rect{501, 1, 649, 14}, Rect{351, 16, 499, 29},
                           Rect{501, 16, 649, 29}}) {
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                ASSERT_EQ(At(x, y), kWhite) << x << "," << y;
            }
        }
    }
}

// A window that uncovered only part of a box (a dialog dragged over the ribbon and back) leaves
// the box as a whole repaint draws it: "Coords (380,280)" goes whole and "Zoom Factor 1" shows
// whole, the status line is empty, not half old text and half new.
TEST_F(Ribbon, APartlyUncoveredBoxIsRepaintedWhole) {
    Boot();
    MainClientWidth(650);
    SendMessage(ribbon(), WM_COMMAND, note::kShowCoordinates, MakeLong(380, 280));
    mapdata::SetStatusLines("One long status text", "Two");
    Settle();
    ASSERT_TRUE(Drawn("Coords (380,280)", {254, 16}));
    // Over the boxes' left ends, then over the middle of status line 1, each repainted before
    // the next.
    pt::CoverAndUncover(ribbon(), {200, 0, 280, 30});
    Settle();
    pt::CoverAndUncover(ribbon(), {420, 0, 440, 10});
    Settle();
    const Surface uncovered = pt::WindowSurface(ribbon());
    InvalidateRect(ribbon(), std::nullopt, true);
    Settle();
    const Surface& whole = pt::WindowSurface(ribbon());
    ASSERT_TRUE(Drawn("Zoom Factor 1", {254, 16}));
    // The database, zoom and first-column status boxes (status line 3 is empty in both).
    int differ = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 249; x < 500; ++x)
            differ += uncovered.Pixel(x, y) != whole.Pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differ, 0) << "pixels of the boxes differ from a whole repaint";
    // Status line 2, which nothing covered, keeps its text.
    int ink = 0;
    for (int y = 1; y < 14; ++y)
        for (int x = 501; x < 649; ++x)
            ink += uncovered.Color(x, y) != kWhite ? 1 : 0;
    EXPECT_GT(ink, 0) << "status line 2 lost its text";
}

// Status line 1 (x 350-499, y 0-14 at this width) keeps its text, pixel for pixel, when a
// window closes over the map below the ribbon: the ribbon is not repainted, which would empty it.
TEST_F(Ribbon, AWindowClosingElsewhereLeavesTheStatusLines) {
    Boot();
    MainClientWidth(650);
    mapdata::SetStatusLines("One");
    const Surface before = pt::WindowSurface(ribbon());
    int ink = 0;
    for (int y = 1; y < 14; ++y)
        for (int x = 351; x < 499; ++x)
            ink += before.Color(x, y) != kWhite;
    ASSERT_GT(ink, 0) << "status line 1 does not show \"One\"";
    pt::ClearDrawnTexts(ribbon());
    pt::CoverAndUncover(main_, {300, 200, 400, 260});  // over the map, below the ribbon
    Settle();
    EXPECT_TRUE(pt::DrawnTexts(ribbon()).empty());
    const Surface& after = pt::WindowSurface(ribbon());
    int changed = 0;
    for (int y = 1; y < 14; ++y)
        for (int x = 351; x < 499; ++x)
            changed += after.Pixel(x, y) != before.Pixel(x, y);
    EXPECT_EQ(changed, 0) << "pixels of status line 1 changed";
}

}  // namespace
