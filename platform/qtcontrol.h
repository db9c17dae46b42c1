#pragma once
// Inside the layer only: the base of every dialog control and what the controls share. Each
// control is a child window of its dialog, shown by a native Qt widget. The window table holds
// what the program sees (identifier, text, style, focus); the widget holds the rest (entries,
// selection, check state, scroll position).
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>
#include <string_view>

#include "platform/controls.h"
#include "platform/dialoginternal.h"
#include "platform/qtdialog.h"
#include "platform/qtframe.h"
#include "platform/qtkeys.h"
#include "platform/queue.h"
#include "platform/windowtable.h"

class QListWidget;
class QScrollBar;

namespace platform::detail {

// Hands a key to a control's own widget, past the dialog's filter.
inline void ForwardKey(QWidget* widget, int qt_key, const QString& text,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ForwardingKey() = true;
    QKeyEvent press(QEvent::KeyPress, qt_key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, qt_key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
    ForwardingKey() = false;
}

// The text a message's lParam points to; none reads as empty.
inline std::string_view TextParam(LPARAM lParam) {
    return lParam ? *reinterpret_cast<const std::string_view*>(lParam) : std::string_view();
}

inline bool IsTypedCharacter(LPARAM c) {
    return c >= 0x20 && c != 0x7F && c <= 0x10FFFF;
}

// True when a WM_KEYDOWN's lParam brings a character that WM_CHAR will type: one without Ctrl
// or Alt.
inline bool TypesText(LPARAM param) {
    return !(param & (KF_CONTROL | KF_ALT)) && IsTypedCharacter(KeyCharOf(param));
}

inline QString TypedText(LPARAM c) {
    const char32_t character = static_cast<char32_t>(c);
    return QString::fromUcs4(&character, 1);
}

// Case-insensitive order of list entries.
inline bool LessNoCase(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

class Control {
public:
    Control(HWND hwnd, ControlKind kind, UINT style) : hwnd_(hwnd), kind_(kind), style_(style) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    HWND hwnd() const { return hwnd_; }
    virtual QWidget* widget() = 0;
    virtual bool WantsArrows() const { return false; }
    // The list behind a list box or combo box, the bar of a scroll bar; nullptr for others.
    virtual QListWidget* list() { return nullptr; }
    virtual QScrollBar* bar() { return nullptr; }

    virtual void SetText(std::string_view text) { SetCaption(text); }
    // The keyboard's reason lets the style draw the focus frame.
    virtual void FocusGained() { widget()->setFocus(Qt::TabFocusReason); }
    virtual void FocusLost() {}
    virtual void KeyDown(WPARAM, LPARAM) {}
    virtual void KeyUp(WPARAM) {}
    virtual void Char(LPARAM) {}
    virtual LRESULT Handle(UINT, WPARAM, LPARAM) { return 0; }
    virtual void Paint() { ValidateRect(hwnd_); }
    // The widget goes where the window table puts the control; it is shown.
    virtual void Place() { widget()->setGeometry(Geometry()); }
    virtual void Shown() {}

protected:
    void SetCaption(std::string_view text) {
        if (WindowEntry* e = FindWindow(hwnd_))
            e->caption = text;
    }
    // Tells the dialog: at once while the program drives the control (a key it handed on, a
    // text it set), else through the queue (Qt input outside the message loop's handling).
    void Notify(int code, bool at_once) const {
        const HWND dialog = GetParent(hwnd_);
        const WPARAM id = static_cast<WPARAM>(GetWindowId(hwnd_));
        if (at_once)
            SendMessage(dialog, WM_COMMAND, id, MakeNotifyParam(hwnd_, code));
        else
            PostMessage(dialog, WM_COMMAND, id, MakeNotifyParam(hwnd_, code));
    }
    UINT style() const { return style_; }
    DialogWidget* dialog_widget() const { return DialogWidgetOf(GetParent(hwnd_)); }
    QRect Geometry() const {
        const Rect r = GetWindowRect(hwnd_);
        return QRect(r.left, r.top, r.Width(), r.Height());
    }

private:
    HWND hwnd_;
    ControlKind kind_;
    UINT style_;
};

// The controls of each kind, made for their window by the control procedure.
std::unique_ptr<Control> MakeEditControl(HWND hwnd, UINT style, QWidget* parent,
                                         std::string_view text);
std::unique_ptr<Control> MakeListBoxControl(HWND hwnd, UINT style, QWidget* parent);
std::unique_ptr<Control> MakeComboBoxControl(HWND hwnd, UINT style, QWidget* parent,
                                             std::string_view text);
std::unique_ptr<Control> MakeButtonControl(HWND hwnd, ControlKind kind, UINT style, QWidget* parent,
                                           std::string_view text);
std::unique_ptr<Control> MakeStaticControl(HWND hwnd, ControlKind kind, UINT style, QWidget* parent,
                                           std::string_view text);
std::unique_ptr<Control> MakeScrollBarControl(HWND hwnd, UINT style, QWidget* parent);

// The control of a window; nullptr for a window that is none.
Control* ControlOf(HWND hwnd);

}  // namespace platform::detail
