// The commands that show and hide the tool windows, and the windows' creation geometry.
#include <gtest/gtest.h>

#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/commands.h"
#include "tests/support/program_maps.h"
#include "toolwindows/ribbon.h"

using namespace platform;

namespace {

struct ScaleCase {
    int scale;
    int zoom;
    int width;
};

class ScaleWidth : public ::testing::TestWithParam<ScaleCase> {};

// For scale 100 and zoom 2, 500 / 4 = 125 and 125 / 2 = 62. For scale 7000, 35000 wraps to -30536,
// the divisions leave it negative, and the floor lifts it to 60.
TEST_P(ScaleWidth, IsFiveQuartersOfTheScaleOverTheZoomAtLeast60) {
    const ScaleCase c = GetParam();
    EXPECT_EQ(shell::commands::ScaleWindowWidth(c.scale, c.zoom), c.width);
}

// The width is 5 x scale / 4 / zoom, each step cut toward zero, and never below 60.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleWidth,
                         ::testing::Values(ScaleCase{100, 1, 125}, ScaleCase{40, 2, 60},
                                           ScaleCase{100, 2, 62}, ScaleCase{20, 1, 60},
                                           ScaleCase{400, 5, 100}, ScaleCase{-200, 1, 60},
                                           // 5 x 7000 passes 32767 and wraps in 16 bits
                                           ScaleCase{7000, 1, 60}, ScaleCase{6000, 3, 2500},
                                           ScaleCase{1000, 5, 250}, ScaleCase{-100, 1, 60},
                                           // 240 / 4 = 60 and 245 / 4 = 61: the floor's edge
                                           ScaleCase{48, 1, 60}, ScaleCase{49, 1, 61}));

class ToolWindowCommands : public ProgramTest {};

TEST_F(ToolWindowCommands, ScaleWindowIsBuiltAboveTheBottomAndGoesAgain) {
    Boot();
    ASSERT_TRUE(Choose(cmd::kShowScale));
    const HWND scale = mapview::Windows().scale_window;
    ASSERT_NE(scale, 0u);
    EXPECT_EQ(GetClassName(scale), "SCALE");
    EXPECT_EQ(GetWindowText(scale), "Scale");
    const Rect client = GetClientRect(main_);
    // The map's scale is 100 at zoom 1, hence the width of 125. The window is 50 high and ends 25
    // above the bottom of the client area.
    EXPECT_EQ(GetWindowRect(scale), (Rect{0, client.bottom - 75, 125, client.bottom - 25}));
    EXPECT_TRUE(Checked(cmd::kShowScale));

    ASSERT_TRUE(Choose(cmd::kShowScale));
    // The old handle is kept in a local because the shared field is cleared; this way the test
    // sees that the window itself is gone, not just forgotten.
    EXPECT_FALSE(IsWindow(scale));
    EXPECT_EQ(mapview::Windows().scale_window, 0u);
    EXPECT_FALSE(Checked(cmd::kShowScale));
}

TEST_F(ToolWindowCommands, ScaleWindowFollowsTheZoomFactorAtItsCreation) {
    Boot();
    // The zoom must be chosen first, since the width is worked out when the scale window is made:
    // 100 x 5 / 4 = 125, halved and cut to 62.
    ASSERT_TRUE(Choose(cmd::kZoomBase + 2));
    ASSERT_TRUE(Choose(cmd::kShowScale));
    EXPECT_EQ(GetWindowRect(mapview::Windows().scale_window).Width(), 62);
}

TEST_F(ToolWindowCommands, LegendHeightCountsTheDefinedDatabases) {
    Boot();  // databases 1, 2 and 7 are named
    EXPECT_EQ(shell::commands::LegendWindowHeight(), 70);
    ASSERT_TRUE(Choose(cmd::kShowLegend));
    const HWND legend = mapview::Windows().legend_window;
    ASSERT_NE(legend, 0u);
    EXPECT_EQ(GetClassName(legend), "LEGEND");
    EXPECT_EQ(GetWindowText(legend), "Legend");
    const Rect client = GetClientRect(main_);
    // The top edge lies at half the client height and the bottom edge 70 below it, the same figure
    // that LegendWindowHeight returned above.
    EXPECT_EQ(GetWindowRect(legend), (Rect{0, client.bottom / 2, 100, client.bottom / 2 + 70}));
    EXPECT_TRUE(Checked(cmd::kShowLegend));
    ASSERT_TRUE(Choose(cmd::kShowLegend));
    EXPECT_EQ(mapview::Windows().legend_window, 0u);
    EXPECT_FALSE(Checked(cmd::kShowLegend));
}

TEST_F(ToolWindowCommands, MiniViewIsDestroyedAndMadeAgainBelowTheRibbon) {
    // WIN.INI is empty here, so the mini view is already open after the start and the first choice
    // of the command closes it.
    Boot();
    ASSERT_NE(mapview::Windows().mini_view, 0u);
    ASSERT_TRUE(Choose(cmd::kMiniView));
    EXPECT_EQ(mapview::Windows().mini_view, 0u);
    EXPECT_FALSE(Checked(cmd::kMiniView));

    ASSERT_TRUE(Choose(cmd::kMiniView));
    const HWND mini = mapview::Windows().mini_view;
    ASSERT_NE(mini, 0u);
    EXPECT_EQ(GetClassName(mini), "MINI");
    const Rect client = GetClientRect(main_);
    // The top of 30 is the ribbon's height, so the two do not overlap. The size is a quarter of
    // the client's width and a third of its height, plus a caption, with both divisions cut to
    // whole pixels.
    EXPECT_EQ(GetWindowRect(mini),
              (Rect{0, 30, client.Width() / 4,
                    30 + client.Height() / 3 + GetSystemMetrics(SM_CYCAPTION)}));
    EXPECT_TRUE(Checked(cmd::kMiniView));
}

TEST_F(ToolWindowCommands, HidingTheRibbonGreysTheToolSetAndShowingItEnablesIt) {
    Boot();
    ASSERT_NE(ribbon(), 0u);
    EXPECT_TRUE(Enabled(cmd::kAlternateTools));

    ASSERT_TRUE(Choose(cmd::kCommandRibbon));
    EXPECT_EQ(ribbon(), 0u);
    EXPECT_FALSE(Checked(cmd::kCommandRibbon));
    EXPECT_FALSE(Enabled(cmd::kAlternateTools));
    // A greyed item cannot be chosen, so the tool set cannot be switched while there is no ribbon
    // to show it.
    EXPECT_FALSE(pt::ChooseMenuItem(main_, cmd::kAlternateTools));

    ASSERT_TRUE(Choose(cmd::kCommandRibbon));
    ASSERT_NE(ribbon(), 0u);
    EXPECT_EQ(GetWindowRect(ribbon()), (Rect{0, 0, GetClientRect(main_).Width(), 30}));
    EXPECT_TRUE(Checked(cmd::kCommandRibbon));
    EXPECT_TRUE(Enabled(cmd::kAlternateTools));
}

TEST_F(ToolWindowCommands, ToolSetSwitchFlipsTheSetAndItsCheckMark) {
    Boot();
    ASSERT_FALSE(toolwindows::Ribbon().alternate_tools);
    ASSERT_TRUE(Choose(cmd::kAlternateTools));
    EXPECT_TRUE(toolwindows::Ribbon().alternate_tools);
    EXPECT_TRUE(Checked(cmd::kAlternateTools));
    ASSERT_TRUE(Choose(cmd::kAlternateTools));
    EXPECT_FALSE(toolwindows::Ribbon().alternate_tools);
    EXPECT_FALSE(Checked(cmd::kAlternateTools));
}

TEST_F(ToolWindowCommands, ZoomChecksOneItemAndShowsTheFactorOnTheRibbon) {
    Boot();
    // Texts drawn during the start are dropped, so a match below has to come from the redraw that
    // the zoom causes.
    pt::ClearDrawnTexts(ribbon());
    ASSERT_TRUE(Choose(cmd::kZoomBase + 3));
    EXPECT_EQ(mapview::View().zoom, 3);
    // Walks the range of zoom items, so a check mark left behind on the former zoom fails as
    // surely as a missing one on the new.
    for (int id = cmd::kZoomNormal; id <= cmd::kZoomOut5; ++id) {
        EXPECT_EQ(Checked(id), id == cmd::kZoomBase + 3) << id;
    }
    bool shown = false;
    for (const auto& t : pt::DrawnTexts(ribbon())) {
        // Text and position must match in the same drawing call; the other texts on the ribbon are
        // ignored.
        shown = shown || (t.text == "Zoom Factor 3" && t.at == Point{254, 16});
    }
    EXPECT_TRUE(shown);
}

}  // namespace
