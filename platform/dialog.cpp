// Dialogs: creation from a template, the modal loop, the dialog's default handling and its
// keyboard handling.
#include "platform/dialog.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/application.h"
#include "platform/dialoginternal.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "platform/windowtable.h"

namespace platform {
namespace detail {
namespace {

// What the code keeps for one dialog, from the time MakeDialog has created its controls until
// WM_DESTROY removes the entry. Having an entry is what makes a window a dialog here: IsDialog and
// EndDialog go by it. EndDialog writes `ended` and `result`, and the loop in DialogBox reads them;
// `modal` decides which of the two destroys the window.
struct DialogState {
    DLGPROC procedure = nullptr;
    bool modal = false;
    bool ended = false;
    int result = 0;
    HWND focus = 0;  // the control that had the focus last: the dialog gives it back
};

// A std::map keeps its entries in place when others come and go, so a pointer from StateOf holds
// while dialogs open on top of one another. It dies with its own entry, so look it up again after
// any call that may destroy the dialog.
std::map<HWND, DialogState>& Dialogs() {
    static std::map<HWND, DialogState> dialogs;
    return dialogs;
}

DialogState* StateOf(HWND hwnd) {
    const auto it = Dialogs().find(hwnd);
    return it == Dialogs().end() ? nullptr : &it->second;
}

bool IsPushButton(HWND hwnd) {
    return IsControl(hwnd) &&
           (KindOf(hwnd) == ControlKind::PushButton || KindOf(hwnd) == ControlKind::DefPushButton);
}

// Tests the control's own WS_VISIBLE bit and not whether it shows on the screen, so controls of a
// dialog that is still hidden qualify. MakeDialog needs this, as it looks for the first tab stop
// before ShowWindow.
bool CanTakeFocus(HWND hwnd) {
    if (!IsControl(hwnd) || !IsWindowEnabled(hwnd) || !(GetWindowStyle(hwnd) & WS_VISIBLE))
        return false;
    const ControlKind kind = KindOf(hwnd);
    return kind != ControlKind::Static && kind != ControlKind::Frame && kind != ControlKind::Icon;
}

// The controls of the group that holds `control`, in order.
std::vector<HWND> GroupOf(HWND dialog, HWND control) {
    std::vector<HWND> group;
    const WindowEntry* d = FindWindow(dialog);
    if (!d)
        return group;
    for (HWND child : d->children) {
        // A child with WS_GROUP opens a new group. The one collected so far is returned if it
        // holds the control and dropped otherwise: with A (group), B, C (group), D and control B,
        // the walk stops at C with {A, B}. For a control that is not among the children the last
        // group comes back, so callers must check for membership.
        if ((GetWindowStyle(child) & WS_GROUP) && !group.empty()) {
            if (std::find(group.begin(), group.end(), control) != group.end())
                break;
            group.clear();
        }
        group.push_back(child);
    }
    return group;
}

// A disabled button stops the command, but a missing one does not: closing the dialog or pressing
// Escape still sends IDCANCEL to a dialog that has no cancel button. The sender in the parameter
// is then 0, as it is for an id that belongs to something other than a push button.
void SendButtonCommand(HWND dialog, int id) {
    const HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        return;
    const HWND from = IsPushButton(button) ? button : 0;
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MakeNotifyParam(from, BN_CLICKED));
}

// The first default button in child order wins. Without one the answer is IDOK, whether or not a
// control has that id.
int DefaultButtonId(HWND dialog) {
    const WindowEntry* d = FindWindow(dialog);
    if (d) {
        for (HWND child : d->children) {
            if (IsControl(child) && KindOf(child) == ControlKind::DefPushButton)
                return GetWindowId(child);
        }
    }
    return IDOK;
}

void MoveInGroup(HWND dialog, HWND focus, bool forward) {
    const std::vector<HWND> group = GroupOf(dialog, focus);
    const auto at = std::find(group.begin(), group.end(), focus);
    if (at == group.end())
        return;
    const std::size_t n = group.size();
    std::size_t i = static_cast<std::size_t>(at - group.begin());
    for (std::size_t step = 0; step < n; ++step) {
        // `i` is unsigned, so going back adds n before taking 1 away: from 0 in a group of 3 it
        // gives (0 + 3 - 1) % 3 = 2. The last of the n steps lands on the starting control again,
        // which keeps the focus when no other can take it.
        i = forward ? (i + 1) % n : (i + n - 1) % n;
        const HWND next = group[i];
        if (!CanTakeFocus(next))
            continue;
        SetFocus(next);
        // Moving onto a radio button also chooses it, and the dialog hears of it as if it had been
        // clicked. CheckRadioButton works on a range of ids, so the ids of a group's first and
        // last controls must enclose those of its radio buttons.
        if (KindOf(next) == ControlKind::RadioButton) {
            CheckRadioButton(dialog, GetWindowId(group.front()), GetWindowId(group.back()),
                             GetWindowId(next));
            SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(GetWindowId(next)),
                        MakeNotifyParam(next, BN_CLICKED));
        }
        return;
    }
}

// Gives the focus to a control reached by the keyboard; an edit box then selects its text. Tab
// into a group of radio buttons lands on the checked one.
void FocusByKeyboard(HWND control) {
    if (!control)
        return;
    // If no button of the group is checked, or the checked one cannot take the focus, the control
    // asked for keeps its turn.
    if (IsControl(control) && KindOf(control) == ControlKind::RadioButton &&
        !SendMessage(control, BM_GETCHECK)) {
        for (HWND other : GroupOf(GetParent(control), control)) {
            if (IsControl(other) && KindOf(other) == ControlKind::RadioButton &&
                SendMessage(other, BM_GETCHECK) && CanTakeFocus(other)) {
                control = other;
                break;
            }
        }
    }
    SetFocus(control);
    if (IsControl(control) && KindOf(control) == ControlKind::Edit)
        SendMessage(control, EM_SETSEL, 0, MakeLong(0, -1));
}

// The dialog's control with the focus, or 0.
HWND FocusedControl(HWND dialog) {
    const HWND focus = GetFocus();
    return focus && GetParent(focus) == dialog && IsControl(focus) ? focus : 0;
}

LRESULT DefaultDialogHandling(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // Closing is turned into the cancel command and destroys nothing here: the dialog's
            // procedure decides whether to call EndDialog.
            SendButtonCommand(hwnd, IDCANCEL);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
            if (const HWND focus = FocusedControl(hwnd))
                return SendMessage(focus, message, wParam, lParam);
            return 0;
        case WM_SETFOCUS:
            // A dialog that gets the focus passes it on to the control that had it last. With none
            // remembered, or one destroyed since, the first tab stop gets it.
            if (DialogState* s = StateOf(hwnd); s && IsWindow(s->focus))
                SetFocus(s->focus);
            else
                FocusByKeyboard(GetNextDlgTabItem(hwnd, 0, false));
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const DialogState* state = StateOf(hwnd);
    // Copied out before the call, because the procedure may destroy the dialog and so erase the
    // entry `state` points to. While CreateWindow runs there is no entry yet, and messages go to
    // the default handling.
    const DLGPROC procedure = state ? state->procedure : nullptr;
    LRESULT handled = procedure ? procedure(hwnd, message, wParam, lParam) : 0;
    // The entry goes after the procedure has seen WM_DESTROY, so that it can still use the dialog
    // functions while cleaning up.
    if (message == WM_DESTROY) {
        Dialogs().erase(hwnd);
        return 0;
    }
    if (handled)
        return handled;
    return DefaultDialogHandling(hwnd, message, wParam, lParam);
}

std::string_view ClassFor(ControlKind kind) {
    switch (kind) {
        case ControlKind::Edit:
            return kEditClass;
        case ControlKind::ListBox:
            return kListBoxClass;
        case ControlKind::ComboBox:
            return kComboBoxClass;
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::RadioButton:
            return kButtonClass;
        case ControlKind::HScrollBar:
            return kScrollBarClass;
        default:
            return kStaticClass;
    }
}

// The dialog's rectangle: its client area the template's size, centred over the owner.
Rect PlaceDialog(const DialogTemplate& t, HWND owner, UINT style) {
    const Size base = DialogBaseUnits();
    // Template units are quarters of the base width and eighths of the base height: with a base of
    // 8 by 16, 100 by 50 units make 200 by 100 pixels. Multiplying first keeps the fraction until
    // the division.
    const int width = t.width * base.width / 4;
    const int height = t.height * base.height / 8;
    const int border = GetSystemMetrics(SM_CXBORDER);
    // Compares the whole mask, since in Win32 WS_CAPTION includes the WS_DLGFRAME bit, which a
    // dialog without a caption has here too.
    const int caption = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
    const int outer_w = width + 2 * border;
    const int outer_h = height + caption + 2 * border;
    Rect area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (const HWND top = TopLevelOf(owner))
        area = GetWindowRect(top);
    // A template position counts from the owner's top left corner, or the screen's without an
    // owner, and is used as it is. A negative one asks for centring, held at 0 or more: over an
    // owner at 100 and 400 wide, a dialog 700 wide would start at -50 and is put at 0.
    const int x = t.x >= 0 ? area.left + t.x * base.width / 4
                           : std::max(0, area.left + (area.Width() - outer_w) / 2);
    const int y = t.y >= 0 ? area.top + t.y * base.height / 8
                           : std::max(0, area.top + (area.Height() - outer_h) / 2);
    return {x, y, x + outer_w, y + outer_h};
}

// Returns 0 when the template, the procedure or the application is missing, when the window cannot
// be made, or when the dialog is destroyed before this returns.
HWND MakeDialog(std::string_view name, HWND owner, DLGPROC procedure, LPARAM param, bool modal) {
    const DialogTemplate* t = FindDialogResource(name);
    if (!t || !procedure || !EnsureApplication())
        return 0;
    EnsureDialogClasses();
    const UINT style =
        WS_POPUP | WS_DLGFRAME | (t->caption.empty() ? 0 : (WS_CAPTION | WS_SYSMENU));
    const Rect r = PlaceDialog(*t, owner, style);
    const HWND dialog = CreateWindow(kDialogClass, t->caption, style, r.left, r.top, r.Width(),
                                     r.Height(), IsWindow(owner) ? TopLevelOf(owner) : 0);
    if (!dialog)
        return 0;
    for (const ControlTemplate& c : t->controls) {
        ControlCreate create{c.kind, c.style};
        const Rect px = MapDialogRect(dialog, {c.x, c.y, c.x + c.width, c.y + c.height});
        UINT control_style = WS_CHILD | WS_VISIBLE | c.style;
        if (c.kind == ControlKind::Frame)
            control_style |= WS_BORDER;
        CreateWindow(ClassFor(c.kind), c.text, control_style, px.left, px.top, px.Width(),
                     px.Height(), dialog, c.id, &create);
    }
    // Entered after the controls are made, so that WM_INITDIALOG is the first message the
    // procedure gets, and before it is sent, because EndDialog and CheckRadioButton fail on a
    // window without an entry.
    Dialogs()[dialog] = DialogState{procedure, modal, false, 0, 0};
    const HWND first = GetNextDlgTabItem(dialog, 0, false);
    // A nonzero answer asks for the focus to go to the first tab stop; a procedure that has set
    // the focus itself returns 0. It may also have ended the dialog: a modeless one is gone by
    // now, while a modal one is merely marked and leaves DialogBox's loop on its first pass.
    const bool give_focus = procedure(dialog, WM_INITDIALOG, first, param) != 0;
    if (!IsWindow(dialog))
        return 0;
    ShowWindow(dialog, SW_SHOW);
    if (give_focus && IsWindow(first))
        FocusByKeyboard(first);
    return IsWindow(dialog) ? dialog : 0;
}

}  // namespace

void RememberDialogFocus(HWND control) {
    // A control whose parent is not a dialog is ignored.
    if (DialogState* s = StateOf(GetParent(control)))
        s->focus = control;
}

// Runs for each dialog made: the host makers are set anew each time, while a class that is already
// registered is left alone.
void EnsureDialogClasses() {
    SetHostMaker(kDialogClass, CreateDialogHost);
    if (!IsClassRegistered(kDialogClass)) {
        WindowClass wc;
        wc.name = std::string(kDialogClass);
        wc.procedure = DialogWindowProc;
        wc.background = SysColor::ButtonFace;
        RegisterClass(wc);
    }
    for (std::string_view name :
         {kEditClass, kListBoxClass, kComboBoxClass, kButtonClass, kStaticClass, kScrollBarClass}) {
        SetHostMaker(name, CreateControlHost);
        if (IsClassRegistered(name))
            continue;
        WindowClass wc;
        wc.name = std::string(name);
        wc.procedure = ControlProc;
        wc.style = CS_DBLCLKS;
        wc.background = SysColor::Window;
        RegisterClass(wc);
    }
}

}  // namespace detail

int DialogBox(std::string_view template_name, HWND owner, DLGPROC procedure, LPARAM param) {
    // Read before the dialog is made, as making it moves the focus.
    const HWND previous_focus = GetFocus();
    const HWND dialog = detail::MakeDialog(template_name, owner, procedure, param, true);
    if (!dialog)
        return -1;
    // The owner takes no input while its modal dialog is open.
    const HWND owner_window = detail::TopLevelOf(owner);
    // Remembered so that an owner that was already disabled, say by another modal dialog, stays
    // disabled afterwards.
    const bool owner_was_enabled = owner_window && IsWindowEnabled(owner_window);
    if (owner_was_enabled)
        EnableWindow(owner_window, false);
    bool quit = false;
    WPARAM quit_code = 0;
    bool abandoned = false;
    for (;;) {
        // Looked up on each pass, since a message handled in the last one may have destroyed the
        // dialog and its entry.
        const detail::DialogState* s = detail::StateOf(dialog);
        if (!s || s->ended)
            break;
        MSG msg;
        if (PeekMessage(msg)) {
            // The quit message has been taken off the queue here, so it is posted again with its
            // code at the end, for the loop outside to see.
            if (msg.message == WM_QUIT) {
                quit = true;
                quit_code = msg.wParam;
                break;
            }
            // The dialog's keys come first: a message it takes must not be translated or
            // dispatched as well.
            if (IsDialogMessage(dialog, msg))
                continue;
            TranslateMessage(msg);
            DispatchMessage(msg);
        } else if (!detail::WaitInModalLoop()) {
            abandoned = true;
            break;
        }
    }
    const detail::DialogState* s = detail::StateOf(dialog);
    // The result is copied now because DestroyWindow below erases the entry. A dialog destroyed
    // without EndDialog, a quit before it ended and an abandoned wait all give -1.
    const int result = (s && s->ended && !abandoned) ? s->result : -1;
    // Comes before the dialog is destroyed and the focus handed back, so that the owner can take
    // input again by then.
    if (owner_was_enabled)
        EnableWindow(owner_window, true);
    DestroyWindow(dialog);
    if (IsWindow(previous_focus))
        SetFocus(previous_focus);
    else if (IsWindow(owner))
        SetFocus(owner);
    if (quit)
        PostQuitMessage(static_cast<int>(quit_code));
    return result;
}

HWND CreateDialog(std::string_view template_name, HWND owner, DLGPROC procedure, LPARAM param) {
    return detail::MakeDialog(template_name, owner, procedure, param, false);
}

bool EndDialog(HWND dialog, int result) {
    detail::DialogState* s = detail::StateOf(dialog);
    if (!s)
        return false;
    s->ended = true;
    s->result = result;
    // A modal dialog stays until DialogBox has left its loop and read the result. For a modeless
    // one DestroyWindow erases the entry, so `s` must not be used after it.
    if (!s->modal)
        DestroyWindow(dialog);
    return true;
}

bool detail::IsModalDialog(HWND dialog) {
    const detail::DialogState* s = detail::StateOf(dialog);
    return s && s->modal;
}

bool IsDialog(HWND hwnd) {
    return detail::StateOf(hwnd) != nullptr;
}

// True means the message is used up and the caller must not dispatch it. Keys that are not handled
// here return false and take the normal way to their window.
bool IsDialogMessage(HWND dialog, const MSG& msg) {
    if (!IsDialog(dialog) || (msg.hwnd != dialog && detail::TopLevelOf(msg.hwnd) != dialog))
        return false;
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP && msg.message != WM_CHAR)
        return false;
    // Keys from the dialog's own window are meant for its control with the focus.
    HWND focus = msg.hwnd;
    if (focus == dialog) {
        if (const HWND control = detail::FocusedControl(dialog))
            focus = control;
    }
    const WPARAM vk = msg.wParam;
    if (msg.message == WM_KEYUP) {
        // The release of a key the dialog took on its press goes nowhere.
        return vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE ||
               ((vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) &&
                !detail::ControlWantsArrows(focus));
    }
    // The characters that belong to Tab, Return and Escape, whose presses are taken below.
    if (msg.message == WM_CHAR)
        return vk == '\t' || vk == '\r' || vk == 0x1B;
    switch (vk) {
        case VK_TAB: {
            detail::ShowKeyboardFocus(dialog);
            const bool back = (msg.lParam & KF_SHIFT) != 0;
            // With the focus on the dialog itself there is no control to start from; 0 then gives
            // the first stop, or the last one going back.
            detail::FocusByKeyboard(GetNextDlgTabItem(dialog, focus == dialog ? 0 : focus, back));
            return true;
        }
        case VK_RETURN: {
            // Return presses the push button that has the focus, and the default button when the
            // focus is elsewhere.
            const int id =
                detail::IsPushButton(focus) ? GetWindowId(focus) : detail::DefaultButtonId(dialog);
            detail::SendButtonCommand(dialog, id);
            return true;
        }
        case VK_ESCAPE:
            detail::SendButtonCommand(dialog, IDCANCEL);
            return true;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (detail::ControlWantsArrows(focus) || focus == dialog)
                return false;
            detail::ShowKeyboardFocus(dialog);
            detail::MoveInGroup(dialog, focus, vk == VK_RIGHT || vk == VK_DOWN);
            return true;
        default:
            return false;
    }
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

bool SetDlgItemText(HWND dialog, int id, std::string_view text) {
    const HWND control = GetDlgItem(dialog, id);
    if (!control)
        return false;
    // A control's host hands the text to its widget; an edit box notifies the change.
    return SetWindowText(control, text);
}

std::string GetDlgItemText(HWND dialog, int id, std::size_t max_bytes) {
    std::string text = GetWindowText(GetDlgItem(dialog, id));
    if (text.size() > max_bytes) {
        std::size_t cut = max_bytes;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so that no character is cut in half:
        // the bytes 61 C3 A9 with a limit of 2 would be cut before A9, so the cut moves to 1 and
        // leaves 61. The text is longer than the limit here, so text[cut] exists.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

bool SetDlgItemInt(HWND dialog, int id, int value) {
    return SetDlgItemText(dialog, id, std::to_string(value));
}

// Gives no value for an empty or blank text, for anything left over after the number, and outside
// the signed 16-bit range: " +42 " gives 42, while "12a" and "40000" give nothing.
std::optional<int> GetDlgItemInt(HWND dialog, int id) {
    const std::string text = GetDlgItemText(dialog, id);
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return std::nullopt;
    std::size_t end = text.find_last_not_of(' ') + 1;
    const char* first = text.data() + start;
    // std::from_chars does not accept a leading plus sign.
    if (*first == '+')
        ++first;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(first, text.data() + end, value);
    if (ec != std::errc() || ptr != text.data() + end || value < -32768 || value > 32767)
        return std::nullopt;
    return value;
}

bool CheckRadioButton(HWND dialog, int first, int last, int check) {
    if (!IsDialog(dialog))
        return false;
    // Both ends count, and each id in the range other than `check` is cleared, so ids in between
    // should belong to the same set of buttons.
    for (int id = first; id <= last; ++id)
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? 1 : 0);
    return true;
}

bool CheckDlgButton(HWND dialog, int id, bool check) {
    const HWND button = GetDlgItem(dialog, id);
    SendMessage(button, BM_SETCHECK, check ? 1 : 0);
    return button != 0;
}

bool IsDlgButtonChecked(HWND dialog, int id) {
    return SendDlgItemMessage(dialog, id, BM_GETCHECK) != 0;
}

int DlgDirList(HWND dialog, std::string_view pattern, int list_id, int path_id) {
    const HWND list = GetDlgItem(dialog, list_id);
    if (!list || !detail::IsControl(list) || detail::KindOf(list) != ControlKind::ListBox)
        return -1;
    SendMessage(list, LB_RESETCONTENT);
    // The parameter is the address of the string_view itself, not of its characters, and the list
    // must read it as such. The view lives until SendMessage returns.
    SendMessage(list, LB_DIR, 0, reinterpret_cast<LPARAM>(&pattern));
    if (path_id) {
        // With an error code current_path does not throw; if it fails, the path control is given
        // an empty text.
        std::error_code ec;
        SetDlgItemText(dialog, path_id, std::filesystem::current_path(ec).string());
    }
    return static_cast<int>(SendMessage(list, LB_GETCOUNT));
}

std::optional<std::string> DlgDirSelect(HWND dialog, int list_id) {
    const HWND list = GetDlgItem(dialog, list_id);
    LRESULT index = SendMessage(list, LB_GETCURSEL);
    // Without a current selection the item at the caret is tried, but it counts only if it is
    // selected, as the test below asks.
    if (index == LB_ERR)
        index = SendMessage(list, LB_GETCARETINDEX);
    if (index < 0 || !SendMessage(list, LB_GETSEL, static_cast<WPARAM>(index)))
        return std::nullopt;
    std::string name;
    if (SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&name)) == LB_ERR)
        return std::nullopt;
    return name;
}

Size DialogBaseUnits() {
    return detail::DialogFontBaseUnits();
}

Rect MapDialogRect(HWND, Rect units) {
    const Size base = DialogBaseUnits();
    // Converts edges rather than sizes, so controls that touch in units also touch in pixels. With
    // a base width of 7, units 3 to 8 become 5 to 14, which is 9 wide, where 5 units alone would
    // give 8.
    return {units.left * base.width / 4, units.top * base.height / 8, units.right * base.width / 4,
            units.bottom * base.height / 8};
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous) {
    const detail::WindowEntry* d = detail::FindWindow(dialog);
    if (!d || d->children.empty())
        return 0;
    std::vector<HWND> stops;
    for (HWND child : d->children) {
        if ((GetWindowStyle(child) & WS_TABSTOP) && detail::CanTakeFocus(child))
            stops.push_back(child);
    }
    if (stops.empty())
        return 0;
    // Where the control stands among all children decides the next stop after it.
    const auto& all = d->children;
    const auto at = std::find(all.begin(), all.end(), control);
    // 0, or a window that is not a child of the dialog, starts from the outside: the first stop
    // going forward, the last going back.
    if (at == all.end())
        return previous ? stops.back() : stops.front();
    const std::size_t n = all.size();
    std::size_t i = static_cast<std::size_t>(at - all.begin());
    // Walks all children and not just the stops, because the starting control need not be a stop
    // itself: among A, a label and C, going on from the label gives C and going back gives A. The
    // walk wraps round and ends on the start, so a lone stop leads to itself.
    for (std::size_t step = 0; step < n; ++step) {
        i = previous ? (i + n - 1) % n : (i + 1) % n;
        if (std::find(stops.begin(), stops.end(), all[i]) != stops.end())
            return all[i];
    }
    return control;
}

}  // namespace platform
