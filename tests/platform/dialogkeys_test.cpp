// Keys in dialogs: edit boxes keep their modifiers, Alt combinations never type, and Alt+letter
// in a modeless dialog opens its owner's menu.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"

namespace platform {
namespace {

// The two edit boxes come first and the default button last; the tests type only into kField and
// leave kOther untouched.
constexpr int kField = 10;
constexpr int kOther = 11;
constexpr ControlTemplate kControls[] = {
    {ControlKind::Edit, kField, {}, 4, 4, 120, 12, WS_TABSTOP | WS_GROUP},
    {ControlKind::Edit, kOther, {}, 4, 20, 120, 12, WS_TABSTOP | WS_GROUP},
    {ControlKind::DefPushButton, IDOK, "OK", 4, 40, 30, 14, WS_TABSTOP | WS_GROUP},
};
constexpr DialogTemplate kKeyDialog{"KEYDLG", "Keys", 130, 60, kControls};

// Ends the dialog only when the whole wParam equals IDOK, so a WM_COMMAND that carries anything
// else in it is ignored. Only WM_INITDIALOG returns 1; every other message returns 0, the handled
// OK included.
LRESULT KeyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && wParam == IDOK)
        EndDialog(dialog, IDOK);
    return message == WM_INITDIALOG ? 1 : 0;
}

// The letters after the ampersands, F and E, are the ones the tests press with Alt.
constexpr MenuTemplateEntry kOwnerMenu[] = {
    MenuPopup("&File"), MenuItem(100, "&Open"), MenuEnd(),
    MenuPopup("&Edit"), MenuItem(101, "&Copy"), MenuEnd(),
};

// One key of a sequence: a virtual key with its modifiers and the text it types.
struct Stroke {
    WPARAM vk;
    // Zero modifiers and empty text are the defaults, so {VK_HOME} alone is a plain key that types
    // nothing.
    LPARAM modifiers = 0;
    std::string text = {};
};

// Gives each test a freshly reset platform with the key dialog registered. Modal tests queue their
// actions as steps for RunModal; modeless ones create the dialog under MakeOwner's window and pump
// the messages themselves.
class EditKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here leaves SetUp at once, and gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(EnsureApplication());
        testing::ResetPlatform();
        RegisterDialogResource(kKeyDialog);
    }
    void TearDown() override {
        // RunModal leaves its handler installed, and that handler refers to RunModal's own step
        // queue, which is gone once it returns.
        testing::SetModalIdleHandler(nullptr);
        testing::ResetPlatform();
    }
    // Types "hello world" into the field, then the strokes; what the field holds after them.
    std::string AfterStrokes(const std::vector<Stroke>& strokes, int limit = 0) {
        std::deque<std::function<void(HWND)>> steps;
        // A limit of 0 adds no step, so the box keeps its own limit. The limit is set before any
        // typing, so it also covers "hello world".
        if (limit > 0)
            steps.push_back(
                [limit](HWND d) { SendDlgItemMessage(d, kField, EM_LIMITTEXT, limit); });
        steps.push_back([](HWND d) { testing::TypeText(d, kField, "hello world"); });
        for (const Stroke& s : strokes)
            steps.push_back([s](HWND d) { testing::DialogChord(d, s.vk, s.modifiers, s.text); });
        std::string result;
        // Reads the text while the dialog still exists and then closes it. Capturing result by
        // reference works because RunModal returns only after the dialog has ended.
        steps.push_back([&result](HWND d) {
            result = GetDlgItemText(d, kField);
            EndDialog(d, IDOK);
        });
        RunModal(std::move(steps));
        return result;
    }
    // Runs the dialog modally for `owner`; each step runs when its loop has nothing left to do.
    static void RunModal(std::deque<std::function<void(HWND)>> steps, HWND owner = 0) {
        // Returning false tells the loop that no step is left. One of the steps must therefore
        // call EndDialog, or DialogBox has nothing here to make it return.
        testing::SetModalIdleHandler([&steps] {
            if (steps.empty())
                return false;
            // The step leaves the queue before it runs, so if it causes the handler to be called
            // again, the next step is in front and this one is not repeated.
            auto step = std::move(steps.front());
            steps.pop_front();
            // DialogBox gives out no handle while it runs, so each step is handed the dialog that
            // is active at that moment.
            step(testing::ActiveDialog());
            return true;
        });
        DialogBox("KEYDLG", owner, KeyDlgProc);
        // Steps remain if the dialog closed early or never opened; without this check their
        // missing effects could pass unnoticed.
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps never played";
    }
    // A shown top-level window with a File and an Edit menu, to own the dialog.
    static HWND MakeOwner(std::string_view caption = "Owner") {
        WindowClass wc;
        wc.name = "KEYOWNER";
        wc.procedure = DefWindowProc;
        RegisterClass(wc);
        const HWND owner =
            CreateWindow("KEYOWNER", caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
        SetMenu(owner, LoadMenuFromTemplate(kOwnerMenu));
        return owner;
    }
};

TEST_F(EditKeys, ModifiersReachTheEditBoxAsInAnyLineEdit) {
    const Stroke x{'X', 0, "X"};
    struct Case {
        const char* what;
        std::vector<Stroke> strokes;
        std::string expected;
    };
    // Every case starts with "hello world" and the caret at its end. Two Shift+Left select "ld",
    // so X gives "hello worX". Ctrl+Shift+Right from the start selects "hello " with its space,
    // which End and Ctrl+V append. Some chords also carry a control character or letter as text,
    // and none of it may appear in the field.
    const std::vector<Case> cases = {
        {"Shift+Home selects to the start", {{VK_HOME, KF_SHIFT}, x}, "X"},
        {"Shift+Left selects a character at a time",
         {{VK_LEFT, KF_SHIFT}, {VK_LEFT, KF_SHIFT}, x},
         "hello worX"},
        {"Shift+End selects to the end", {{VK_HOME}, {VK_END, KF_SHIFT}, x}, "X"},
        {"Ctrl+A selects everything", {{'A', KF_CONTROL, "\x01"}, x}, "X"},
        {"Ctrl+Backspace deletes the word before", {{VK_BACK, KF_CONTROL}}, "hello "},
        {"Ctrl+X cuts and Ctrl+V pastes back twice",
         {{'A', KF_CONTROL}, {'X', KF_CONTROL, "\x18"}, {'V', KF_CONTROL}, {'V', KF_CONTROL}},
         "hello worldhello world"},
        {"Ctrl+C copies the selection",
         {{VK_HOME},
          {VK_RIGHT, KF_SHIFT | KF_CONTROL},
          {'C', KF_CONTROL},
          {VK_END},
          {'V', KF_CONTROL}},
         "hello worldhello "},
        {"Alt+letter types nothing",
         {{'C', KF_ALT, "c"}, {'W', KF_ALT | KF_SHIFT, "W"}},
         "hello world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs a dialog of its own, so no text or selection carries over from the one
        // before.
        EXPECT_EQ(AfterStrokes(c.strokes), c.expected);
    }
}

TEST_F(EditKeys, PasteKeepsToTheLengthLimit) {
    // The field holds 11 characters and may hold 14, so only the first 3 of the pasted "hello
    // world" fit: "hel". End drops the selection first; otherwise the paste would replace the text
    // instead of adding to it.
    EXPECT_EQ(AfterStrokes({{'A', KF_CONTROL}, {'C', KF_CONTROL}, {VK_END}, {'V', KF_CONTROL}}, 14),
              "hello worldhel");
}

TEST_F(EditKeys, DraggingTheMouseSelectsAndTypingReplacesTheSelection) {
    std::string selected;
    std::string after;
    std::deque<std::function<void(HWND)>> steps = {
        [](HWND d) { testing::TypeText(d, kField, "hello world"); },
        [](HWND d) { testing::DragInEdit(d, kField, 0.0, 0.95); },
        [&selected](HWND d) {
            // The selection has to be read before Z is sent, because Z replaces it. The text is
            // read in the next step, once the loop has dealt with the key.
            selected = testing::EditSelection(d, kField);
            testing::DialogKey(d, 'Z', "Z");
        },
        [&after](HWND d) {
            after = GetDlgItemText(d, kField);
            EndDialog(d, IDOK);
        },
    };
    RunModal(std::move(steps));
    EXPECT_EQ(selected, "hello world");
    EXPECT_EQ(after, "Z");
}

TEST_F(EditKeys, AltLetterInAModelessDialogOpensTheOwnersMenu) {
    const HWND owner = MakeOwner();
    const HWND dialog = CreateDialog("KEYDLG", owner, KeyDlgProc);
    ASSERT_NE(dialog, HWND{0});
    // A modeless dialog has no loop of its own, so the filter offers each message to
    // IsDialogMessage, which handles the dialog's keys.
    SetMessageFilter([dialog](const MSG& msg) { return IsDialogMessage(dialog, msg); });
    testing::TypeText(dialog, kField, "ab");
    testing::PumpUntilIdle();
    // No menu is open before the chord, so the title seen afterwards comes from Alt+E.
    EXPECT_EQ(testing::ActiveMenuTitle(owner), "");
    testing::DialogChord(dialog, 'E', KF_ALT, "e");
    testing::PumpUntilIdle();
    EXPECT_EQ(testing::ActiveMenuTitle(owner), "&Edit");
    // The chord carried the text "e", which must not have reached the field.
    EXPECT_EQ(GetDlgItemText(dialog, kField), "ab");
    SetMessageFilter(nullptr);
}

// A key the edit box has no use for (a modifier alone, a function key) comes back from its
// widget to the dialog; it is taken once, not posted again without end.
TEST_F(EditKeys, AKeyTheEditBoxLeavesIsTakenOnce) {
    const HWND owner = MakeOwner();
    const HWND dialog = CreateDialog("KEYDLG", owner, KeyDlgProc);
    ASSERT_NE(dialog, HWND{0});
    SetMessageFilter([dialog](const MSG& msg) { return IsDialogMessage(dialog, msg); });
    testing::TypeText(dialog, kField, "ab");
    testing::PumpUntilIdle();
    const Stroke strokes[] = {{VK_SHIFT, KF_SHIFT}, {VK_CONTROL, KF_CONTROL}, {VK_F1 + 4}};
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.vk);
        testing::DialogChord(dialog, s.vk, s.modifiers);
        // The press and the release, and nothing after them.
        const testing::PumpResult pumped = testing::PumpUntilIdle(1000);
        // A key handed back and posted again over and over would push this count past 4.
        EXPECT_LE(pumped.dispatched, 4);
        MSG left{};
        EXPECT_FALSE(PeekMessage(left)) << "message " << left.message << " still waits";
    }
    // A plain letter still lands after "ab", which shows that neither Shift nor Ctrl was left held
    // and that the box still takes typing.
    testing::DialogKey(dialog, 'C', "c");
    testing::PumpUntilIdle();
    EXPECT_EQ(GetDlgItemText(dialog, kField), "abc");
    SetMessageFilter(nullptr);
}

TEST_F(EditKeys, EscapeFromTheOwnersMenuGivesTheKeysBackToTheDialog) {
    const HWND owner = MakeOwner();
    const HWND dialog = CreateDialog("KEYDLG", owner, KeyDlgProc);
    ASSERT_NE(dialog, HWND{0});
    SetMessageFilter([dialog](const MSG& msg) { return IsDialogMessage(dialog, msg); });
    testing::TypeText(dialog, kField, "ab");
    testing::PumpUntilIdle();
    testing::DialogChord(dialog, 'E', KF_ALT, "e");
    testing::PumpUntilIdle();
    ASSERT_EQ(testing::ActiveMenuTitle(owner), "&Edit");
    // While the menu is open the owner holds the focus, so the keys must find their way back to
    // the edit box later.
    ASSERT_EQ(GetFocus(), owner);
    // Esc closes the open menu, and then leaves the menu bar.
    for (int i = 0; i < 2 && !testing::ActiveMenuTitle(owner).empty(); ++i) {
        testing::EscapeFromMenu(owner);
        testing::PumpUntilIdle();
    }
    ASSERT_EQ(testing::ActiveMenuTitle(owner), "");
    // Typing goes on where it was, and the arrows move in the text.
    testing::DialogKey(dialog, 'C', "c");
    // With "abc" in the field, two steps left put the caret between a and b, so d makes "adbc".
    // Had the arrows gone to the menu or the dialog, d would land elsewhere.
    testing::DialogKey(dialog, VK_LEFT);
    testing::DialogKey(dialog, VK_LEFT);
    testing::DialogKey(dialog, 'D', "d");
    testing::PumpUntilIdle();
    EXPECT_EQ(GetDlgItemText(dialog, kField), "adbc");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kField));
    SetMessageFilter(nullptr);
}

TEST_F(EditKeys, ModalDialogTakesNoAltLetterForItsOwnersMenu) {
    const HWND owner = MakeOwner();
    // Starts as a value no menu has, so the test fails if the step that reads the title never
    // runs.
    std::string menu = "unset";
    std::deque<std::function<void(HWND)>> steps = {
        [](HWND d) { testing::DialogChord(d, 'F', KF_ALT, "f"); },
        [&](HWND d) {
            menu = testing::ActiveMenuTitle(owner);
            EndDialog(d, IDOK);
        },
    };
    RunModal(std::move(steps), owner);
    EXPECT_EQ(menu, "");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(EditKeys, ClosingAModelessDialogWithTheFocusGivesItToTheOwner) {
    const HWND owner = MakeOwner();
    const HWND other = MakeOwner("Other");
    const HWND dialog = CreateDialog("KEYDLG", owner, KeyDlgProc);
    ASSERT_NE(dialog, HWND{0});
    testing::TypeText(dialog, kField, "ab");
    testing::PumpUntilIdle();
    // The focus sits on a child of the dialog, not on the dialog itself, so closing must notice
    // focus held by a child.
    ASSERT_EQ(GetParent(GetFocus()), dialog);
    DestroyWindow(dialog);
    EXPECT_EQ(GetFocus(), owner);

    // A dialog closed while another window has the focus leaves the focus where it is.
    const HWND second = CreateDialog("KEYDLG", owner, KeyDlgProc);
    // The focus goes to a window that isn't the owner, so a wrong hand-over to the owner would
    // show.
    SetFocus(other);
    DestroyWindow(second);
    EXPECT_EQ(GetFocus(), other);
}

}  // namespace
}  // namespace platform
