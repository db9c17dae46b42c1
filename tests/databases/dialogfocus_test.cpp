// The focus shows: each Tab moves it to the next control, and that control looks different
// with it than without it (a push button, a radio button and a scroll bar too), as the
// dialog's rendered pixels show.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

#include "mapview/handles.h"
#include "platform/dialog.h"
#include "platform/testing/dialogtesting.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

// The pixels of `area` (dialog client coordinates) of a dialog picture.
std::vector<std::uint32_t> AreaOf(const Surface& picture, Rect area) {
    std::vector<std::uint32_t> pixels;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            pixels.push_back(picture.Pixel(x, y));
    return pixels;
}

// What one Tab did: the control it gave the focus to, and whether that control's pixels and
// the dialog's changed.
struct TabSeen {
    int control = 0;
    bool dialog_changed = false;
    bool control_changed = false;
};

// Presses Tab `count` times in the dialog, noting what each press changed.
class TabWalk {
public:
    explicit TabWalk(HWND dialog) : dialog_(dialog), before_(pt::DialogPicture(dialog)) {}

    void Tab() {
        pt::DialogKey(dialog_, VK_TAB);
        pending_ = true;
    }
    // After the loop has handled the key: what it changed.
    void Look() {
        if (!pending_)
            return;
        pending_ = false;
        const Surface after = pt::DialogPicture(dialog_);
        const HWND focus = GetFocus();
        TabSeen seen{GetWindowId(focus)};
        seen.dialog_changed = AreaOf(after, {0, 0, after.width(), after.height()}) !=
                              AreaOf(before_, {0, 0, before_.width(), before_.height()});
        const Rect r = GetWindowRect(focus);
        seen.control_changed = AreaOf(after, r) != AreaOf(before_, r);
        seen_.push_back(seen);
        before_ = after;
    }
    const std::vector<TabSeen>& seen() const { return seen_; }

private:
    HWND dialog_;
    Surface before_;
    bool pending_ = false;
    std::vector<TabSeen> seen_;
};

// Every Tab went to a control that shows the focus; `expected` are the controls in order.
void ExpectEveryTabShows(const std::vector<TabSeen>& seen, const std::vector<int>& expected) {
    std::vector<int> controls;
    for (const TabSeen& s : seen) {
        controls.push_back(s.control);
        EXPECT_TRUE(s.dialog_changed) << "the dialog looked the same after Tab to " << s.control;
        EXPECT_TRUE(s.control_changed) << s.control << " took the focus and did not show it";
    }
    EXPECT_EQ(controls, expected);
}

// Steps for a modal dialog: each presses Tab, the next one looks at what it changed.
std::deque<DialogStep> TabSteps(std::optional<TabWalk>& walk, int tabs) {
    std::deque<DialogStep> steps;
    for (int i = 0; i < tabs; ++i) {
        steps.push_back([&walk](HWND d) {
            if (!walk)
                walk.emplace(d);
            walk->Look();
            walk->Tab();
        });
    }
    steps.push_back([&walk](HWND d) {
        walk->Look();
        EndDialog(d, IDCANCEL);
    });
    return steps;
}

TEST(DialogFocus, SetScaleShowsTheFocusOnEachTab) {
    MapProgram program;
    std::optional<TabWalk> walk;
    program.Command(cmd::kSetScale, TabSteps(walk, 4));
    ASSERT_TRUE(walk);
    // The edit boxes, then OK (the default button) and Cancel, then round again.
    using namespace scale_ids;
    ExpectEveryTabShows(walk->seen(), {kUnitName, kOk, kCancel, kPixelsPer});
}

TEST(DialogFocus, ChangeDbAttribShowsTheFocusOnEachTab) {
    MapProgram program;
    std::optional<TabWalk> walk;
    program.Command(cmd::kChangeDbAttributes, TabSteps(walk, 9));
    ASSERT_TRUE(walk);
    // A radio button, a push button, the three colour scroll bars, the three buttons below.
    using namespace dbname_ids;
    ExpectEveryTabShows(walk->seen(), {kSinglePoint, kNextSymbol, kRedBar, kGreenBar, kBlueBar,
                                       IDOK, IDCANCEL, kDelete, kNameBox});
}

TEST(DialogFocus, UpdateDataBaseShowsTheFocusOnEachTab) {
    MapProgram program;
    program.Command(cmd::kUpdateDatabase);
    const HWND dialog = mapview::Windows().update_dialog;
    ASSERT_NE(dialog, 0u);
    TabWalk walk(dialog);
    for (int i = 0; i < 6; ++i) {
        walk.Tab();
        program.Pump();
        walk.Look();
    }
    // The three text boxes, the map code, Quit (Place, Enter and Delete are greyed until an
    // item is picked) and round to the name.
    using namespace add_ids;
    ExpectEveryTabShows(walk.seen(),
                        {kText1Box, kText2Box, kText3Box, kMapCodeBox, kQuit, kNameBox});
}

}  // namespace
