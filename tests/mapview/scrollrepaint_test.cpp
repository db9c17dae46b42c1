// Scrolling moves the map's picture and paints only the strip it uncovers: after any run of
// scroll steps the picture is the one a repaint of the whole window makes, pixel for pixel,
// with the query selection, its names and the click-on labels drawn over the map.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <tuple>

#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/labels.h"
#include "mapview/view.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/scrollbar.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "shell/dispatcher.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/harness.h"

namespace pt = platform::testing;
using namespace platform;

namespace {

// The sample map of data/ with every city and every state line queried, the names shown
// beside them and a few click-on labels.
HWND BootQueriedSampleMap(ProgramHarness& program, const std::string& code) {
    const std::filesystem::path data = std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data";
    for (const auto& f : std::filesystem::directory_iterator(data)) {
        if (f.is_regular_file())
            std::filesystem::copy(f.path(), program.dir() / f.path().filename());
    }
    program.WriteWinIni("[Terravex]\ncode=" + code + "\nShowNames=1\nDisplay=1\n");
    const HWND hwnd = program.Boot();
    if (!hwnd)
        return 0;
    pt::ResizeFrame(hwnd, {520, 400});
    program.Pump();
    using namespace query_ids;
    const auto query = [&](int command, bool all_rows) {
        RunWithDialogSteps([&] { SendMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(command), 0); },
                           {[all_rows](HWND d) {
                                if (all_rows) {
                                    SendDlgItemMessage(d, kNameList, LB_SETSEL, 1, -1);
                                } else {
                                    pt::ClickListEntry(d, kNameList, 0);  // "<All>"
                                }
                            },
                            [](HWND d) { pt::ClickControl(d, kQuery); }});
        program.Pump();
    };
    query(cmd::kQueryDatabase, false);
    query(cmd::kQueryMap, true);
    for (const auto& [x, y, name] :
         {std::tuple{400, 300, "North Label"}, std::tuple{1200, 900, "A label of nineteen"},
          std::tuple{2500, 1500, "Far East"}})
        mapview::AddLabel({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}, name);
    InvalidateRect(hwnd);
    program.Pump();
    return hwnd;
}

// The picture as the scrolls left it, then as a repaint of the whole client area makes it.
void ExpectWhatAWholeRepaintShows(ProgramHarness& program, HWND hwnd, const std::string& what) {
    const Surface scrolled = pt::WindowSurface(hwnd);
    InvalidateRect(hwnd);
    program.Pump();
    const Surface& whole = pt::WindowSurface(hwnd);
    ASSERT_EQ(scrolled.size(), whole.size());
    long differing = 0;
    Point first{-1, -1};
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            if (scrolled.Pixel(x, y) != whole.Pixel(x, y)) {
                if (differing++ == 0)
                    first = {x, y};
            }
        }
    }
    EXPECT_EQ(differing, 0) << what << ": first at (" << first.x << ", " << first.y << ")";
}

// One random scroll: a line, a page or the thumb dragged, across or down, each followed by
// the end of the scroll as a click on the bar sends it.
std::string RandomScroll(HWND hwnd, std::mt19937& random) {
    const bool across = random() % 2 == 0;
    const UINT message = across ? WM_HSCROLL : WM_VSCROLL;
    const ScrollBarKind bar = across ? SB_HORZ : SB_VERT;
    const ScrollRange range = GetScrollRange(hwnd, bar);
    const int low = range.min;
    const int high = range.max;
    WPARAM code = SB_LINEDOWN;
    int position = 0;
    switch (random() % 8) {
        case 0:
        case 1:
        case 2:
            code = SB_LINEDOWN;
            break;
        case 3:
        case 4:
            code = SB_LINEUP;
            break;
        case 5:
            code = random() % 2 ? SB_PAGEDOWN : SB_PAGEUP;
            break;
        default:
            code = SB_THUMBTRACK;
            position = high > low ? low + static_cast<int>(random() % unsigned(high - low + 1)) : 0;
            break;
    }
    SendMessage(hwnd, message, code, MakeScrollParam(position));
    SendMessage(hwnd, message, SB_ENDSCROLL, MakeScrollParam(GetScrollPos(hwnd, bar)));
    std::ostringstream out;
    out << (across ? "H" : "V") << code << "@" << position;
    return out.str();
}

void PlayRandomScrolls(ProgramHarness& program, HWND hwnd, unsigned seed, bool marks) {
    std::mt19937 random(seed);
    std::string steps;
    for (int run = 0; run < 24; ++run) {
        const int length = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < length; ++i) {
            // Now and then the road points marked, drawing outside a paint that a repaint of
            // the roads does not make and the next scroll must not carry along; or a click on
            // the map, which labels a road.
            if (marks && random() % 6 == 0) {
                SendMessage(mapview::Windows().road_window, WM_COMMAND, note::kRedrawDatabase, 0);
                steps += " marks";
            }
            if (marks && random() % 5 == 0) {
                const Rect client = GetClientRect(hwnd);
                const Point at{static_cast<int>(random() % unsigned(client.Width())),
                               static_cast<int>(random() % unsigned(client.Height()))};
                PostMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(at));
                PostMessage(hwnd, WM_LBUTTONUP, 0, MakePointParam(at));
                program.Pump();
                steps += " click";
            }
            steps += " " + RandomScroll(hwnd, random);
            program.Pump();
        }
        ExpectWhatAWholeRepaintShows(program, hwnd,
                                     "seed " + std::to_string(seed) + ", steps" + steps);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(ScrollRepaint, RandomScrollsOfTheVectorSampleShowWhatAWholeRepaintShows) {
    ProgramHarness program;
    const HWND hwnd = BootQueriedSampleMap(program, "usc");
    ASSERT_NE(hwnd, 0u);
    ASSERT_GT(mapdata::Selection().entries.size(), 10000u);
    ASSERT_TRUE(mapview::Options().show_names);
    ASSERT_TRUE(mapview::Options().click_labels);
    PlayRandomScrolls(program, hwnd, 7, true);
    shell::ChangeZoom(hwnd, 1);
    program.Pump();
    PlayRandomScrolls(program, hwnd, 8, true);
}

TEST(ScrollRepaint, RandomScrollsOfThePaintedSampleShowWhatAWholeRepaintShows) {
    ProgramHarness program;
    const HWND hwnd = BootQueriedSampleMap(program, "usp");
    ASSERT_NE(hwnd, 0u);
    ASSERT_TRUE(mapdata::Session().painted);
    ASSERT_TRUE(mapdata::Selection().exists);
    PlayRandomScrolls(program, hwnd, 9, false);
}

}  // namespace
