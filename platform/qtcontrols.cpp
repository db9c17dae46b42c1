// The control procedure: makes each control's object and widget, hands it its messages, and
// shows it through its host. The controls of each kind are in their own files.
#include <QListWidget>
#include <QScrollBar>
#include <map>

#include "platform/qtcontrol.h"

namespace platform {
namespace detail {
namespace {

// Keeps a map from window handle to Control object, made on first use, that ties windows to their
// widgets. WM_CREATE adds an entry and WM_DESTROY erases it. In between, ControlProc looks the
// object up and turns messages into calls on its virtual methods, while ControlHost carries
// changes of the window table to the widget. A handle without an entry gives nullptr, which the
// code here takes to mean a window that is no control.
std::map<HWND, std::unique_ptr<Control>>& Controls() {
    static std::map<HWND, std::unique_ptr<Control>> controls;
    return controls;
}

// List boxes and scroll bars take no initial text, so the caption is dropped for them. A kind
// outside the switch gives nullptr, which CreateControl turns into a failed creation.
std::unique_ptr<Control> MakeControl(HWND hwnd, const ControlCreate& create, QWidget* parent,
                                     std::string_view text) {
    switch (create.kind) {
        case ControlKind::Edit:
            return MakeEditControl(hwnd, create.style, parent, text);
        case ControlKind::ListBox:
            return MakeListBoxControl(hwnd, create.style, parent);
        case ControlKind::ComboBox:
            return MakeComboBoxControl(hwnd, create.style, parent, text);
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::RadioButton:
            return MakeButtonControl(hwnd, create.kind, create.style, parent, text);
        case ControlKind::HScrollBar:
            return MakeScrollBarControl(hwnd, create.style, parent);
        case ControlKind::Static:
        case ControlKind::Frame:
        case ControlKind::Icon:
            return MakeStaticControl(hwnd, create.kind, create.style, parent, text);
    }
    return nullptr;
}

// What shows a control: its widget, which the window table's changes reach through here.
class ControlHost final : public WindowHost {
public:
    // Holds the handle, not the object, and looks it up on each call: a change that arrives before
    // WM_CREATE has stored the control, or after WM_DESTROY, finds nothing and does nothing.
    explicit ControlHost(HWND hwnd) : hwnd_(hwnd) {}

    void Show(int) override {
        if (QWidget* w = widget())
            w->show();
    }
    void Hide() override {
        if (QWidget* w = widget())
            w->hide();
    }
    // Goes through SetText so that the control also updates its widget. SetCaption writes the
    // table entry directly, so the change does not come back here.
    void CaptionChanged(std::string_view caption) override {
        if (Control* c = ControlOf(hwnd_))
            c->SetText(caption);
    }
    void GeometryChanged() override {
        if (QWidget* w = widget()) {
            const Rect r = GetWindowRect(hwnd_);
            w->setGeometry(r.left, r.top, r.Width(), r.Height());
        }
    }
    void ScrollBarsChanged() override {}
    void MenuChanged() override {}
    void MenuItemChanged(int) override {}
    void PictureChanged(Rect) override {
        if (QWidget* w = widget())
            w->update();
    }
    void CursorChanged() override {}
    void EnabledChanged(bool enabled) override {
        if (QWidget* w = widget())
            w->setEnabled(enabled);
    }

private:
    QWidget* widget() const {
        Control* c = ControlOf(hwnd_);
        return c ? c->widget() : nullptr;
    }
    HWND hwnd_;
};

LRESULT CreateControl(HWND hwnd, const CreateStruct& cs) {
    DialogWidget* dialog = DialogWidgetOf(cs.parent);
    const auto* create = static_cast<const ControlCreate*>(cs.create_param);
    // Without a dialog widget as parent or without creation data, -1 refuses the window before
    // anything is stored.
    if (!dialog || !create)
        return -1;
    std::unique_ptr<Control> control = MakeControl(hwnd, *create, dialog, cs.caption);
    if (!control)
        return -1;
    QWidget* widget = control->widget();
    widget->hide();  // shown by its host when the window is
    widget->setEnabled(IsWindowEnabled(hwnd));
    dialog->AdoptControl(widget, hwnd);
    // Stored last, so ControlOf does not find the control while it is still being built. The map
    // owns it from here on.
    Controls()[hwnd] = std::move(control);
    return 0;
}

void DestroyControl(HWND hwnd) {
    const auto it = Controls().find(hwnd);
    if (it == Controls().end())
        return;
    // Must come before the erase: ForgetControl compares against the live widget to drop it and
    // its inner widgets, and erasing the entry destroys the control.
    if (DialogWidget* dialog = DialogWidgetOf(GetParent(hwnd)))
        dialog->ForgetControl(it->second->widget());
    Controls().erase(it);
}

}  // namespace

Control* ControlOf(HWND hwnd) {
    const auto it = Controls().find(hwnd);
    return it == Controls().end() ? nullptr : it->second.get();
}

bool IsControl(HWND hwnd) {
    return ControlOf(hwnd) != nullptr;
}

// Static is also the answer for a window that is no control; IsControl tells the two apart.
ControlKind KindOf(HWND hwnd) {
    const Control* c = ControlOf(hwnd);
    return c ? c->kind() : ControlKind::Static;
}

bool ControlWantsArrows(HWND hwnd) {
    const Control* c = ControlOf(hwnd);
    return c && c->WantsArrows();
}

LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE)
        return CreateControl(hwnd, *reinterpret_cast<const CreateStruct*>(lParam));
    if (message == WM_DESTROY) {
        DestroyControl(hwnd);
        return 0;
    }
    Control* c = ControlOf(hwnd);
    if (!c)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
        case kTakeFocusMessage:
            // The dialog posts this message on a mouse press, so the control may have been
            // disabled by the time it arrives; hence the second check. Labels, frames and icons
            // leave the focus where it is.
            if (IsWindowEnabled(hwnd) && c->kind() != ControlKind::Static &&
                c->kind() != ControlKind::Frame && c->kind() != ControlKind::Icon) {
                SetFocus(hwnd);
            }
            return 0;
        case WM_SETFOCUS:
            RememberDialogFocus(hwnd);
            c->FocusGained();
            return 0;
        case WM_KILLFOCUS:
            c->FocusLost();
            return 0;
        case WM_SETTEXT:
            c->SetText(TextParam(lParam));
            return 1;
        case WM_KEYDOWN:
            c->KeyDown(wParam, lParam);
            return 0;
        case WM_KEYUP:
            c->KeyUp(wParam);
            return 0;
        case WM_CHAR:
            // WM_CHAR has its character in wParam, whereas KeyDown gets it within lParam.
            c->Char(static_cast<LPARAM>(wParam));
            return 0;
        case WM_PAINT:
            c->Paint();
            return 0;
        default:
            // Messages in this range belong to the control's kind and do not reach DefWindowProc;
            // the base Handle answers 0.
            if (message >= BM_SETCHECK && message < 0x0900)
                return c->Handle(message, wParam, lParam);
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

std::unique_ptr<WindowHost> CreateControlHost(HWND control) {
    return std::make_unique<ControlHost>(control);
}

// The widgets behind the controls, for the test side.
QWidget* ControlWidget(HWND hwnd) {
    Control* c = ControlOf(hwnd);
    return c ? c->widget() : nullptr;
}

QListWidget* ControlList(HWND hwnd) {
    Control* c = ControlOf(hwnd);
    if (!c)
        return nullptr;
    return c->list();
}

QScrollBar* ControlScrollBar(HWND hwnd) {
    Control* c = ControlOf(hwnd);
    return c ? c->bar() : nullptr;
}

}  // namespace detail

bool SetScrollControlRange(HWND control, int min, int max) {
    // The minimum travels in wParam and the maximum in lParam; a negative minimum has to be cast
    // back to int by the receiver.
    return SendMessage(control, SBM_SETRANGE, static_cast<WPARAM>(min), max) != 0;
}

int SetScrollControlPos(HWND control, int pos) {
    return static_cast<int>(SendMessage(control, SBM_SETPOS, static_cast<WPARAM>(pos)));
}

int GetScrollControlPos(HWND control) {
    return static_cast<int>(SendMessage(control, SBM_GETPOS));
}

}  // namespace platform
