/*
 * Runs dialogs built from templates with simulated clicks and keys, and checks results, notices
 * and control state. TestDlgProc records what arrives in g_events and hands commands to
 * g_on_command, which by default ends the dialog on a button press. Modal tests mostly go through
 * Run, which queues steps and plays one whenever the dialog's loop is idle, so the effects of one
 * step are checked in a later one. Modeless tests pump messages themselves. The fixture resets the
 * platform and the global hooks around each test.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "tests/support/tempdir.h"

namespace platform {
namespace {

// Ids are matched across the template, the recorded events and the checks. They stay clear of IDOK
// and IDCANCEL, which the dialog code treats specially.
constexpr int kName = 10;
constexpr int kList = 11;
constexpr int kRadioA = 12;
constexpr int kRadioB = 13;
constexpr int kBar = 14;
constexpr int kMulti = 15;
constexpr int kPath = 16;
constexpr int kGo = 17;

// The order of the entries is the tab order, so moving a row changes what the keyboard tests
// expect. The second radio button has neither WS_GROUP nor WS_TABSTOP: it belongs to the first
// one's group and is reached by arrow keys, not Tab. Only one of the list boxes is sorted; the
// multiple selection list keeps insertion order.
constexpr ControlTemplate kControls[] = {
    {ControlKind::Edit, kName, {}, 4, 4, 80, 12, WS_TABSTOP | WS_GROUP},
    {ControlKind::ListBox, kList, {}, 4, 20, 80, 40, WS_TABSTOP | WS_GROUP | LBS_SORT},
    {ControlKind::RadioButton, kRadioA, "A", 90, 4, 30, 12, WS_TABSTOP | WS_GROUP},
    {ControlKind::RadioButton, kRadioB, "B", 90, 18, 30, 12, 0},
    {ControlKind::HScrollBar, kBar, {}, 4, 64, 80, 9, WS_TABSTOP | WS_GROUP},
    {ControlKind::ListBox, kMulti, {}, 90, 32, 60, 40, WS_TABSTOP | WS_GROUP | LBS_MULTIPLESEL},
    {ControlKind::Static, kPath, "Dir:", 4, 76, 150, 9, 0},
    {ControlKind::PushButton, kGo, "Go", 4, 88, 30, 14, WS_TABSTOP | WS_GROUP},
    {ControlKind::DefPushButton, IDOK, "OK", 40, 88, 30, 14, WS_TABSTOP | WS_GROUP},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 76, 88, 30, 14, WS_TABSTOP | WS_GROUP},
};
// DialogBox and CreateDialog find the template by its name, once SetUp has registered it.
constexpr DialogTemplate kTestDialog{"TESTDLG", "Test Dialog", 160, 106, kControls};

// What the dialog procedure saw, in order.
struct Event {
    UINT message = 0;
    int id = 0;
    // Holds the notice code for WM_COMMAND and the scroll code for WM_HSCROLL, and stays 0 for
    // WM_INITDIALOG.
    int code = 0;
    std::string text;  // the name box's text when it came
    friend bool operator==(const Event&, const Event&) = default;
};
// Global because the dialog procedure is a plain function and can't capture a test's variables.
// SetUp empties it, but several Runs within one test add to the same list.
std::vector<Event> g_events;
std::function<void(HWND, int, int)> g_on_command;

LRESULT TestDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            g_events.push_back({message, 0, 0, {}});
            return 1;
        case WM_COMMAND: {
            const int id = static_cast<int>(wParam);
            const int code = NotifyCode(lParam);
            // The name box is read while the notice is being handled, so the record shows whether
            // its text had already changed at that moment. The event is stored before the callback
            // runs, since the callback may end the dialog.
            g_events.push_back({message, id, code, GetDlgItemText(dialog, kName)});
            if (g_on_command)
                g_on_command(dialog, id, code);
            return 1;
        }
        case WM_HSCROLL:
            // For scroll messages the text field carries the position in decimal, which lets one
            // Event type serve both kinds in comparisons.
            g_events.push_back({message, GetWindowId(ScrollControlFromParam(lParam)),
                                static_cast<int>(wParam),
                                std::to_string(ScrollPosFromParam(lParam))});
            return 1;
        default:
            return 0;
    }
}

// Ends the dialog when a push button (OK, Cancel, Go) is pressed, with its id.
void EndOnButtons(HWND dialog, int id, int code) {
    if ((id == IDOK || id == IDCANCEL || id == kGo) && code == BN_CLICKED)
        EndDialog(dialog, id);
}

// Gives each test a registered template, an empty event list and the default way of ending a
// dialog. Tests that need another reaction replace g_on_command after SetUp.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureApplication());
        testing::ResetPlatform();
        RegisterDialogResource(kTestDialog);
        g_events.clear();
        g_on_command = EndOnButtons;
    }
    void TearDown() override {
        // The handler set by Run refers to that call's local queue, which no longer exists here.
        // It has to go before another loop can call it, and g_on_command is cleared because it may
        // likewise refer to a test's locals.
        testing::SetModalIdleHandler(nullptr);
        testing::ResetPlatform();
        g_on_command = nullptr;
    }
    // Runs the dialog modally; each step runs when the dialog's loop has nothing left to do.
    int Run(std::deque<std::function<void(HWND)>> steps) {
        // Capturing the queue by reference works because DialogBox returns only after the modal
        // loop is over. Returning false says that nothing more will come, and the loop then gives
        // up with -1 instead of waiting forever.
        testing::SetModalIdleHandler([&steps] {
            if (steps.empty())
                return false;
            // The step is taken off the queue before it runs, so an idle call made while it is
            // still running can't play it a second time.
            auto step = std::move(steps.front());
            steps.pop_front();
            step(testing::ActiveDialog());
            return true;
        });
        const int result = DialogBox("TESTDLG", 0, TestDlgProc);
        // Steps left over mean that the dialog closed earlier than the test planned, and their
        // checks never ran.
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps never played";
        return result;
    }
    // Leaves out notices from other controls, so a test can compare the complete sequence for the
    // name box.
    std::vector<Event> NameBoxEvents() const {
        std::vector<Event> out;
        for (const Event& e : g_events)
            if (e.message == WM_COMMAND && e.id == kName)
                out.push_back(e);
        return out;
    }
};

TEST_F(DialogTest, UnknownTemplateGivesMinusOne) {
    EXPECT_EQ(DialogBox("NOSUCHDIALOG", 0, TestDlgProc), -1);
}

TEST_F(DialogTest, ClickingAButtonEndsTheModalLoopWithItsResult) {
    // The click sends BN_CLICKED, TestDlgProc passes it to EndOnButtons, and EndDialog makes the
    // button's id the result of DialogBox.
    EXPECT_EQ(Run({[](HWND d) { testing::ClickControl(d, kGo); }}), kGo);
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.front().message, WM_INITDIALOG);
    EXPECT_EQ(testing::ActiveDialog(), HWND{0});
}

TEST_F(DialogTest, AbandonedLoopGivesMinusOneAndDestroysTheDialog) {
    // With no steps the first idle call already returns false. The dialog must be destroyed as
    // well, not just left without a loop.
    EXPECT_EQ(Run({}), -1);
    EXPECT_EQ(testing::ActiveDialog(), HWND{0});
}

TEST_F(DialogTest, TypingNotifiesFocusAndTwicePerChangeInOrder) {
    Run({[](HWND d) { testing::TypeText(d, kName, "ab"); },
         [](HWND d) { testing::ClickControl(d, IDOK); }});
    // Each character brings EN_UPDATE and then EN_CHANGE, and both already see the new text. Two
    // characters give 4 notices, with the focus notices before and after them; the click on OK
    // takes the focus away.
    const std::vector<Event> expected{
        {WM_COMMAND, kName, EN_SETFOCUS, ""}, {WM_COMMAND, kName, EN_UPDATE, "a"},
        {WM_COMMAND, kName, EN_CHANGE, "a"},  {WM_COMMAND, kName, EN_UPDATE, "ab"},
        {WM_COMMAND, kName, EN_CHANGE, "ab"}, {WM_COMMAND, kName, EN_KILLFOCUS, "ab"},
    };
    EXPECT_EQ(NameBoxEvents(), expected);
}

TEST_F(DialogTest, TextSetByTheProgramNotifiesBeforeAndAfterAtOnce) {
    Run({[](HWND d) {
             // The checks stand in the same step because the notices are sent before
             // SetDlgItemText returns. A failed ASSERT leaves only this lambda, so the next step
             // still closes the dialog.
             SetDlgItemText(d, kName, "xyz");
             // Both notices came inside the call.
             ASSERT_GE(g_events.size(), 2u);
             EXPECT_EQ(g_events[g_events.size() - 2], (Event{WM_COMMAND, kName, EN_UPDATE, "xyz"}));
             EXPECT_EQ(g_events.back(), (Event{WM_COMMAND, kName, EN_CHANGE, "xyz"}));
             EXPECT_EQ(testing::ControlText(d, kName), "xyz");
         },
         [](HWND d) { testing::ClickControl(d, IDCANCEL); }});
}

TEST_F(DialogTest, TypingLimitStopsTypedCharactersOnly) {
    std::string typed;
    // The limit of 3 has to be in place before typing starts. Of "abcdef" only "abc" gets in,
    // while SetDlgItemText later stores a longer text unshortened.
    Run({[](HWND d) { SendDlgItemMessage(d, kName, EM_LIMITTEXT, 3); },
         [](HWND d) { testing::TypeText(d, kName, "abcdef"); },
         [&typed](HWND d) {
             typed = GetDlgItemText(d, kName);
             SetDlgItemText(d, kName, "longer than three");
         },
         [](HWND d) {
             EXPECT_EQ(GetDlgItemText(d, kName), "longer than three");
             testing::ClickControl(d, IDOK);
         }});
    EXPECT_EQ(typed, "abc");
}

TEST_F(DialogTest, BackspaceDeletesAndNotifies) {
    std::string after;
    Run({[](HWND d) { testing::TypeText(d, kName, "abc\b"); },
         [&after](HWND d) {
             after = testing::ControlText(d, kName);
             testing::ClickControl(d, IDOK);
         }});
    EXPECT_EQ(after, "ab");
    // The last notice is EN_KILLFOCUS from the click on OK, so the one before it is the EN_CHANGE
    // that followed the backspace.
    EXPECT_EQ(NameBoxEvents()[NameBoxEvents().size() - 2].text, "ab");
}

TEST_F(DialogTest, GetDlgItemTextCutsOnACharacterBoundary) {
    Run({[](HWND d) {
        // The text is 4 bytes long, and the last letter takes two of them. A limit of 3 would cut
        // that letter in half, so it is dropped whole; a limit of 4 fits exactly, so the limit
        // counts bytes and no terminator.
        SetDlgItemText(d, kName, "ab\xC3\xA9");  // "abé"
        EXPECT_EQ(GetDlgItemText(d, kName, 3), "ab");
        EXPECT_EQ(GetDlgItemText(d, kName, 4), "ab\xC3\xA9");
        EndDialog(d, 0);
    }});
}

struct IntCase {
    const char* text;
    std::optional<int> value;
};

TEST_F(DialogTest, GetDlgItemIntReadsSignedNumbersOnly) {
    // Spaces around the number and a plus sign are accepted, but trailing letters spoil the whole
    // value rather than ending it. The range is that of a signed 16-bit number: -32768 passes and
    // 40000 gives no value. An empty box also gives none, which keeps it apart from a typed 0.
    const IntCase cases[] = {{"12", 12},
                             {"-7", -7},
                             {" 42 ", 42},
                             {"+3", 3},
                             {"0", 0},
                             {"", std::nullopt},
                             {"abc", std::nullopt},
                             {"12abc", std::nullopt},
                             {"40000", std::nullopt},
                             {"-32768", -32768}};
    Run({[&cases](HWND d) {
        for (const IntCase& c : cases) {
            SetDlgItemText(d, kName, c.text);
            EXPECT_EQ(GetDlgItemInt(d, kName), c.value) << c.text;
        }
        EndDialog(d, 0);
    }});
}

TEST_F(DialogTest, SortedListFindsPrefixWithoutCaseAndKeepsItemData) {
    Run({[](HWND d) {
        for (std::string_view name : {"pine", "Elm", "oak", "ash", "Oakley"}) {
            // LB_ADDSTRING takes a pointer to a string_view, not to characters, and returns the
            // row where sorting placed the entry. That row is valid until the next insertion, so
            // the item data is set at once.
            const auto index =
                SendDlgItemMessage(d, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&name));
            // The data encodes the name's length, so it can be traced back to its entry: "Oakley"
            // has 0xFFFF0006. The set upper bits would be lost if only 16 bits were stored.
            SendDlgItemMessage(d, kList, LB_SETITEMDATA, static_cast<WPARAM>(index),
                               static_cast<LPARAM>(0xFFFF0000u + name.size()));
        }
        EXPECT_EQ(testing::ListEntries(d, kList),
                  (std::vector<std::string>{"ash", "Elm", "oak", "Oakley", "pine"}));
        const auto find = [d](std::string_view text) {
            return SendDlgItemMessage(d, kList, LB_FINDSTRING, WPARAM(-1),
                                      reinterpret_cast<LPARAM>(&text));
        };
        // The search starts before the first row, ignores case and returns the first entry with
        // the prefix. "OA" stops at "oak" in row 2, "oakl" goes on to "Oakley" in row 3, and an
        // empty prefix matches row 0.
        EXPECT_EQ(find("OA"), 2);
        EXPECT_EQ(find("oakl"), 3);
        EXPECT_EQ(find(""), 0);
        EXPECT_EQ(find("zz"), LB_ERR);
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_GETITEMDATA, 3), 0xFFFF0006);
        std::string text;
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(&text)), 3);
        EXPECT_EQ(text, "Elm");
        // Deleting "ash" returns the number of rows left and moves the others up by one, so
        // "Oakley" goes from row 3 to row 2.
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_DELETESTRING, 0), 4);
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(&text)),
                  LB_ERR);
        // The data stays with its entry when rows go or come before it; rows beyond the list
        // (and "-1") have none.
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_GETITEMDATA, 2), 0xFFFF0006);
        std::string_view top = "<top>";
        // LB_INSERTSTRING uses the row it is given, and the new entry's data starts at 0. The list
        // is then "<top>", "Elm", "oak", "Oakley", "pine".
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(&top)),
                  0);
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_GETITEMDATA, 0), 0);
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_GETITEMDATA, 3), 0xFFFF0006);
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_GETITEMDATA, 4), 0xFFFF0004);
        // Row 5 is one past the last of 5 entries. For item data -1 is an error too, unlike in
        // LB_SETSEL, where it stands for all rows.
        for (const WPARAM beyond : {WPARAM(5), WPARAM(-1)}) {
            EXPECT_EQ(SendDlgItemMessage(d, kList, LB_GETITEMDATA, beyond), LB_ERR);
            EXPECT_EQ(SendDlgItemMessage(d, kList, LB_SETITEMDATA, beyond, 7), LB_ERR);
        }
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_GETCOUNT), 5);
        SendDlgItemMessage(d, kList, LB_RESETCONTENT);
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_GETCOUNT), 0);
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_GETITEMDATA, 0), LB_ERR);
        EndDialog(d, 0);
    }});
}

// The one-step fill of a sorted list gives the order and item data that adding the same
// entries one by one gives: case ignored, equal names in the order they came, entries already
// in the list before the new equal ones.
TEST_F(DialogTest, SortedListFilledInOneStepMatchesOneByOne) {
    // Each entry's data is its place in the order of arrival. That tells equal names apart even
    // when they are spelled alike, as the first "oak" with 1 and the later one with 9.
    const std::vector<ListEntry> before = {{"oak", 1}, {"Birch", 2}};
    const std::vector<ListEntry> added = {{"Oak", 3},
                                          {"elm", 4},
                                          {"OAK", 5},
                                          {"birch", 6},
                                          {"", 7},
                                          {"Ash", 8},
                                          {"oak", 9},
                                          {"é", 10},
                                          {"Elm", 11},
                                          {"zz", 12},
                                          {"a", 13},
                                          // Case, punctuation between the letters of both
                                          // cases, and names of ASCII beside names that are
                                          // not (UTF-8, and Latin-1 bytes equal to it).
                                          {"zZ", 14},
                                          {"z_", 15},
                                          {"z[", 16},
                                          {"zé", 17},
                                          {"Z\xe9", 18},
                                          {"zed", 19},
                                          {"ZED", 20}};
    // Reads the list back as pairs of text and data, so a single comparison covers both the order
    // and the data of each entry.
    const auto contents = [](HWND d) {
        std::vector<std::pair<std::string, LRESULT>> out;
        const auto count = SendDlgItemMessage(d, kList, LB_GETCOUNT);
        for (LRESULT i = 0; i < count; ++i) {
            std::string text;
            SendDlgItemMessage(d, kList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&text));
            out.emplace_back(text, SendDlgItemMessage(d, kList, LB_GETITEMDATA, WPARAM(i)));
        }
        return out;
    };
    const auto add_one_by_one = [](HWND d, const std::vector<ListEntry>& entries) {
        for (const ListEntry& e : entries) {
            const auto at =
                SendDlgItemMessage(d, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&e.text));
            SendDlgItemMessage(d, kList, LB_SETITEMDATA, WPARAM(at), LPARAM(e.data));
        }
    };
    std::vector<std::pair<std::string, LRESULT>> one_by_one;
    std::vector<std::pair<std::string, LRESULT>> one_step;
    Run({[&](HWND d) {
        add_one_by_one(d, before);
        add_one_by_one(d, added);
        one_by_one = contents(d);
        // The second fill must start from the same two entries as the first, otherwise the results
        // would differ for reasons other than the way of adding.
        SendDlgItemMessage(d, kList, LB_RESETCONTENT);
        add_one_by_one(d, before);
        // The message takes the address of a span, so the span needs a name and has to live until
        // the call returns.
        const std::span<const ListEntry> all = added;
        EXPECT_EQ(SendDlgItemMessage(d, kList, LB_ADDSTRINGS, 0, reinterpret_cast<LPARAM>(&all)),
                  LRESULT(before.size() + added.size()));
        one_step = contents(d);
        EndDialog(d, 0);
    }});
    // Comparing the two fills shows only that they agree. The fixed positions below pin down the
    // order itself, so a mistake made by both would still be noticed.
    EXPECT_EQ(one_step, one_by_one);
    ASSERT_EQ(one_step.size(), 20u);
    EXPECT_EQ(one_step[0], (std::pair<std::string, LRESULT>{"", 7}));
    // The three spellings of "oak" after the first one, in the order they came.
    EXPECT_EQ(one_step[7].second, 1);
    EXPECT_EQ(one_step[8].second, 3);
    EXPECT_EQ(one_step[9].second, 5);
    EXPECT_EQ(one_step[10].second, 9);
    // This row also shows that letters compare in lower case: 'e' (0x65) comes after '[' (0x5B)
    // and '_' (0x5F). In upper case 'E' (0x45) would put "zed" in this row.
    EXPECT_EQ(one_step[11].second, 16);  // "z[" before "z_": '[' is below '_'
    EXPECT_EQ(one_step[16].second, 14);  // "zZ" after "zz", as it came
    EXPECT_EQ(one_step[18].second, 18);  // "Z\xe9" reads as "Zé", equal to "zé" that came first
    EXPECT_EQ(one_step[19].first, "é");
}

// An unsorted list keeps the entries in the order given, after the ones it holds.
TEST_F(DialogTest, UnsortedListFilledInOneStepAppends) {
    const std::vector<ListEntry> added = {{"b", 1}, {"a", 2}, {"c", 3}};
    Run({[&](HWND d) {
        std::string_view first = "z";
        // Adding "z" first makes the difference visible: a sorted list would end with it, while
        // this one keeps it in front of "b", "a", "c".
        SendDlgItemMessage(d, kMulti, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&first));
        const std::span<const ListEntry> all = added;
        SendDlgItemMessage(d, kMulti, LB_ADDSTRINGS, 0, reinterpret_cast<LPARAM>(&all));
        EXPECT_EQ(testing::ListEntries(d, kMulti), (std::vector<std::string>{"z", "b", "a", "c"}));
        EXPECT_EQ(SendDlgItemMessage(d, kMulti, LB_GETITEMDATA, 2), 2);
        // A null pointer in place of the span is refused with LB_ERR.
        EXPECT_EQ(SendDlgItemMessage(d, kMulti, LB_ADDSTRINGS, 0, 0), LB_ERR);
        EndDialog(d, 0);
    }});
}

TEST_F(DialogTest, MultipleSelectionTogglesCountsAndScrolls) {
    std::vector<Event> seen;
    Run({[](HWND d) {
             for (int i = 0; i < 20; ++i) {
                 const std::string name = "item" + std::to_string(100 + i);
                 const std::string_view view = name;
                 SendDlgItemMessage(d, kMulti, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&view));
             }
             // LB_SETSEL takes the new state first and the row second. Row 4 is selected and
             // cleared again, so row 7 is the one counted.
             SendDlgItemMessage(d, kMulti, LB_SETSEL, 1, 4);
             SendDlgItemMessage(d, kMulti, LB_SETSEL, 1, 7);
             SendDlgItemMessage(d, kMulti, LB_SETSEL, 0, 4);
             EXPECT_EQ(SendDlgItemMessage(d, kMulti, LB_GETSELCOUNT), 1);
             EXPECT_EQ(SendDlgItemMessage(d, kMulti, LB_GETSEL, 7), 1);
             SendDlgItemMessage(d, kMulti, LB_SETTOPINDEX, 5);
             EXPECT_EQ(SendDlgItemMessage(d, kMulti, LB_GETTOPINDEX), 5);
             SendDlgItemMessage(d, kMulti, LB_SETSEL, 1, -1);
             // The buffer has room for 30 rows, but only the 20 selected ones are written and
             // counted. They come in rising order, so the last slot used holds 19.
             int items[30] = {};
             EXPECT_EQ(
                 SendDlgItemMessage(d, kMulti, LB_GETSELITEMS, 30, reinterpret_cast<LPARAM>(items)),
                 20);
             EXPECT_EQ(items[19], 19);
             SendDlgItemMessage(d, kMulti, LB_SETSEL, 0, -1);
             // Programmatic changes notify nothing.
             for (const Event& e : g_events)
                 EXPECT_NE(e.id, kMulti);
         },
         [](HWND d) { testing::ClickListEntry(d, kMulti, 6); },
         [](HWND d) {
             EXPECT_EQ(testing::ListSelection(d, kMulti), std::vector<int>{6});
             EXPECT_EQ(SendDlgItemMessage(d, kMulti, LB_GETCARETINDEX), 6);
             testing::ClickListEntry(d, kMulti, 6);
         },
         [&seen](HWND d) {
             EXPECT_TRUE(testing::ListSelection(d, kMulti).empty());
             // Collected before the double click, so the count of two covers the single clicks
             // alone.
             for (const Event& e : g_events)
                 if (e.id == kMulti)
                     seen.push_back(e);
             testing::DoubleClickListEntry(d, kMulti, 8);
         },
         [](HWND d) { EndDialog(d, 0); }});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].code, LBN_SELCHANGE);
    EXPECT_EQ(seen[1].code, LBN_SELCHANGE);
    EXPECT_EQ(g_events.back().code, LBN_DBLCLK);
}

TEST_F(DialogTest, AutoRadioButtonsCheckOneOfTheirGroup) {
    Run({[](HWND d) {
             CheckRadioButton(d, kRadioA, kRadioB, kRadioA);
             EXPECT_TRUE(IsDlgButtonChecked(d, kRadioA));
             testing::ClickControl(d, kRadioB);
         },
         [](HWND d) {
             EXPECT_FALSE(testing::ControlChecked(d, kRadioA));
             EXPECT_TRUE(testing::ControlChecked(d, kRadioB));
             // Clicking the checked button still sends BN_CLICKED, which is why two clicks are
             // counted although only the first changes the group.
             testing::ClickControl(d, kRadioB);  // a checked one stays checked
         },
         [](HWND d) {
             EXPECT_TRUE(IsDlgButtonChecked(d, kRadioB));
             EndDialog(d, 0);
         }});
    int clicks = 0;
    for (const Event& e : g_events)
        clicks += (e.id == kRadioB && e.code == BN_CLICKED) ? 1 : 0;
    EXPECT_EQ(clicks, 2);
}

TEST_F(DialogTest, TabMovesThroughTabStopsAndBack) {
    std::vector<int> focus;
    // Placed between the key steps, so it runs when the loop is idle and the key before it has
    // taken effect.
    const auto note = [&focus](HWND) { focus.push_back(GetWindowId(GetFocus())); };
    // The fourth argument stands for Shift and reverses the direction. From the name box the focus
    // goes to the list and the first radio button, then back to the list.
    Run({note, [](HWND d) { testing::DialogKey(d, VK_TAB); }, note,
         [](HWND d) { testing::DialogKey(d, VK_TAB); }, note,
         [](HWND d) { testing::DialogKey(d, VK_TAB, {}, true); }, note,
         [](HWND d) { EndDialog(d, 0); }});
    EXPECT_EQ(focus, (std::vector<int>{kName, kList, kRadioA, kList}));
}

TEST_F(DialogTest, ArrowsMoveThroughARadioGroupAndCheck) {
    Run({[](HWND d) {
             CheckRadioButton(d, kRadioA, kRadioB, kRadioA);
             SetFocus(GetDlgItem(d, kRadioA));
             // Down moves the focus within the group and checks the button it lands on in one go.
             // Tab alone would never reach the second button, which is no tab stop.
             testing::DialogKey(d, VK_DOWN);
         },
         [](HWND d) {
             EXPECT_EQ(GetWindowId(GetFocus()), kRadioB);
             EXPECT_TRUE(IsDlgButtonChecked(d, kRadioB));
             EXPECT_FALSE(IsDlgButtonChecked(d, kRadioA));
             EndDialog(d, 0);
         }});
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    // Each Run needs just one step, since the key presses a button and EndOnButtons then ends the
    // dialog with that button's id.
    EXPECT_EQ(Run({[](HWND d) { testing::DialogKey(d, VK_RETURN, "\r"); }}), IDOK);
    EXPECT_EQ(Run({[](HWND d) { testing::DialogKey(d, VK_ESCAPE, "\x1b"); }}), IDCANCEL);
    // With the focus on a push button Enter presses that one.
    EXPECT_EQ(Run({[](HWND d) {
                  SetFocus(GetDlgItem(d, kGo));
                  testing::DialogKey(d, VK_RETURN, "\r");
              }}),
              kGo);
}

TEST_F(DialogTest, DisabledButtonTakesNoClickAndNoEnter) {
    bool still_open = false;
    Run({[](HWND d) {
             EnableWindow(GetDlgItem(d, IDOK), false);
             testing::ClickControl(d, IDOK);
             testing::DialogKey(d, VK_RETURN, "\r");
         },
         [&still_open](HWND d) {
             // Had the click or the key got through, the dialog would have ended and this step
             // would not have played. The flag is checked after Run, so a skipped step can't pass
             // unnoticed.
             still_open = d != 0;
             EXPECT_FALSE(testing::ControlEnabled(d, IDOK));
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDOK)));
             EndDialog(d, 0);
         }});
    EXPECT_TRUE(still_open);
}

TEST_F(DialogTest, ScrollBarReportsLinePageAndThumbCodes) {
    Run({[](HWND d) {
             // The range is set before the position, so that 100 lies within it. This is also the
             // position the line and page notices must report.
             SetScrollControlRange(GetDlgItem(d, kBar), 0, 255);
             SetScrollControlPos(GetDlgItem(d, kBar), 100);
             EXPECT_EQ(testing::ScrollBarControlPos(d, kBar), 100);
             testing::ClickScrollBarControl(d, kBar, SB_LINERIGHT);
             testing::ClickScrollBarControl(d, kBar, SB_PAGELEFT);
             testing::DragScrollBarControl(d, kBar, {120, 130});
         },
         [](HWND d) {
             // The bar moves only when the program sets it.
             EXPECT_EQ(GetScrollControlPos(GetDlgItem(d, kBar)), 100);
             EndDialog(d, 0);
         }});
    std::vector<Event> bar;
    for (const Event& e : g_events)
        if (e.message == WM_HSCROLL)
            bar.push_back(e);
    // Each action closes with SB_ENDSCROLL. The thumb codes carry the position being dragged to,
    // 120 and then 130, but the closing notice reports 100 again because the program never moved
    // the bar.
    const std::vector<Event> expected{
        {WM_HSCROLL, kBar, int(SB_LINERIGHT), "100"},
        {WM_HSCROLL, kBar, int(SB_ENDSCROLL), "100"},
        {WM_HSCROLL, kBar, int(SB_PAGELEFT), "100"},
        {WM_HSCROLL, kBar, int(SB_ENDSCROLL), "100"},
        {WM_HSCROLL, kBar, int(SB_THUMBTRACK), "120"},
        {WM_HSCROLL, kBar, int(SB_THUMBTRACK), "130"},
        {WM_HSCROLL, kBar, int(SB_THUMBPOSITION), "130"},
        {WM_HSCROLL, kBar, int(SB_ENDSCROLL), "100"},
    };
    EXPECT_EQ(bar, expected);
}

TEST_F(DialogTest, DirectoryListingShowsOrdinaryMatchingFilesAndThePath) {
    TempDir dir;
    // The listing reads the current directory, so the test moves into its own. Locals are
    // destroyed in reverse order, which ends this change of directory before the temporary
    // directory object goes.
    ScopedWorkingDir cwd(dir.path());
    for (const char* name : {"SAVE.usc", "b.USC", "c.abc", ".hidden.usc"})
        std::ofstream(dir.File(name)) << "x";
    std::filesystem::create_directory(dir.path() / "sub.usc");
    std::ofstream(dir.File("ro.usc")) << "x";
    std::filesystem::permissions(dir.path() / "ro.usc", std::filesystem::perms::owner_read);
    Run({[](HWND d) {
        // Matching ignores case, so "b.USC" counts along with "SAVE.usc". The other names each
        // fail for one reason: wrong extension, leading dot, being a directory, or being
        // read-only.
        EXPECT_EQ(DlgDirList(d, "*.usc", kList, kPath), 2);
        EXPECT_EQ(testing::ListEntries(d, kList), (std::vector<std::string>{"b.USC", "SAVE.usc"}));
        EXPECT_EQ(testing::ControlText(d, kPath), std::filesystem::current_path().string());
        // With no row selected there is no name to return, which is reported as an empty optional
        // rather than an empty string.
        EXPECT_EQ(DlgDirSelect(d, kList), std::nullopt);
        SendDlgItemMessage(d, kList, LB_SETCURSEL, 1);
        EXPECT_EQ(DlgDirSelect(d, kList), "SAVE.usc");
        EndDialog(d, 0);
    }});
}

TEST_F(DialogTest, ModelessDialogTakesKeysThroughTheLoopsFilter) {
    const HWND dialog = CreateDialog("TESTDLG", 0, TestDlgProc);
    ASSERT_NE(dialog, HWND{0});
    // A modeless dialog has no loop of its own. The filter offers each message to IsDialogMessage
    // first, and without it Tab would not move the focus and Escape would not become IDCANCEL.
    SetMessageFilter([dialog](const MSG& msg) { return IsDialogMessage(dialog, msg); });
    testing::TypeText(dialog, kName, "q");
    testing::DialogKey(dialog, VK_TAB);
    testing::PumpUntilIdle();
    EXPECT_EQ(GetDlgItemText(dialog, kName), "q");
    EXPECT_EQ(GetWindowId(GetFocus()), kList);
    // Replaces EndOnButtons, because a dialog made by CreateDialog is closed with DestroyWindow
    // and has no modal result to return.
    g_on_command = [](HWND d, int id, int) {
        if (id == IDCANCEL)
            DestroyWindow(d);
    };
    testing::DialogKey(dialog, VK_ESCAPE, "\x1b");
    testing::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(DialogTest, FocusGivenToTheDialogReturnsToItsLastControl) {
    const HWND dialog = CreateDialog("TESTDLG", 0, TestDlgProc);
    ASSERT_NE(dialog, HWND{0});
    SetFocus(GetDlgItem(dialog, kGo));
    // Taking the focus away first matters: the dialog has to remember its last control while
    // nothing has the focus. Otherwise the final check would hold without any restoring.
    SetFocus(0);
    SetFocus(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kGo));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerWhileOpen) {
    WindowClass wc;
    wc.name = "OWNERTEST";
    wc.procedure = DefWindowProc;
    RegisterClass(wc);
    const HWND owner =
        CreateWindow("OWNERTEST", "Owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200);
    bool disabled_while_open = false;
    // Set directly instead of through Run, because Run opens the dialog without an owner. The
    // owner's state is read before EndDialog, while the modal loop is still running.
    testing::SetModalIdleHandler([&] {
        disabled_while_open = !IsWindowEnabled(owner);
        EndDialog(testing::ActiveDialog(), 7);
        return true;
    });
    EXPECT_EQ(DialogBox("TESTDLG", owner, TestDlgProc), 7);
    EXPECT_TRUE(disabled_while_open);
    // Closing the dialog must undo the disabling and give the focus back, or the owner would no
    // longer accept input.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), owner);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

constexpr int kCombo = 30;
// The combo box has CBS_SORT, so the rows used in the test follow the alphabet and not the order
// of adding.
constexpr ControlTemplate kComboControls[] = {
    {ControlKind::ComboBox, kCombo, {}, 4, 4, 80, 60, WS_TABSTOP | WS_GROUP | CBS_SORT},
    {ControlKind::DefPushButton, IDOK, "OK", 4, 70, 30, 14, WS_TABSTOP | WS_GROUP},
};
constexpr DialogTemplate kComboDialog{"TESTCOMBO", "Combo", 100, 90, kComboControls};

TEST_F(DialogTest, SimpleComboBoxShowsTheChosenEntryInItsEditBox) {
    RegisterDialogResource(kComboDialog);
    std::vector<int> codes;
    // Takes over from EndOnButtons and therefore has to end the dialog on OK itself. It refers to
    // the local `codes`, which TearDown relies on by clearing the callback after the test.
    g_on_command = [&codes](HWND d, int id, int code) {
        if (id == kCombo)
            codes.push_back(code);
        if (id == IDOK)
            EndDialog(d, IDOK);
    };
    std::string after_click, after_typing;
    // The lambda keeps its own step counter, hence `mutable`. One case runs per idle call, so the
    // click's effects are in place before case 1 reads them.
    testing::SetModalIdleHandler([&, step = 0]() mutable {
        const HWND d = testing::ActiveDialog();
        switch (step++) {
            case 0:
                for (std::string_view name : {"Oakland", "Alpha", "Beta"})
                    SendDlgItemMessage(d, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&name));
                EXPECT_EQ(testing::ListEntries(d, kCombo),
                          (std::vector<std::string>{"Alpha", "Beta", "Oakland"}));
                // After sorting, row 2 is "Oakland", although it was added first.
                testing::ClickListEntry(d, kCombo, 2);
                return true;
            case 1:
                after_click = GetDlgItemText(d, kCombo);
                EXPECT_EQ(SendDlgItemMessage(d, kCombo, CB_GETCURSEL), 2);
                testing::TypeText(d, kCombo, "!");
                return true;
            case 2:
                after_typing = testing::ControlText(d, kCombo);
                testing::ClickControl(d, IDOK);
                return true;
            default:
                return false;
        }
    });
    EXPECT_EQ(DialogBox("TESTCOMBO", 0, TestDlgProc), IDOK);
    EXPECT_EQ(after_click, "Oakland");
    // Only the last character is checked, which leaves open whether typing adds to the chosen text
    // or replaces it.
    EXPECT_EQ(after_typing.back(), '!');
    ASSERT_GE(codes.size(), 2u);
    // The first notice is the click's, so filling the list by program sent none. Typing into the
    // edit part gives CBN_EDITCHANGE, and nothing from the combo box follows it when OK is
    // clicked.
    EXPECT_EQ(codes.front(), CBN_SELCHANGE);
    EXPECT_EQ(codes.back(), CBN_EDITCHANGE);
}

}  // namespace
}  // namespace platform
