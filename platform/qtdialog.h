#pragma once
// Inside the layer only: the Qt widget of a dialog. It shows the dialog's client picture under
// its controls' native widgets and turns Qt input on them into queued messages: a key becomes
// WM_KEYDOWN / WM_KEYUP for the control with the focus, a mouse press asks the control under
// the pointer to take the focus. Qt never moves the focus itself; the window table's focus
// is the one that counts, and the widgets follow it.

#include <QFont>
#include <QString>
#include <QWidget>
#include <map>
#include <string>
#include <string_view>

#include "platform/forward.h"

class QListWidget;
class QScrollBar;

namespace platform::detail {

class DialogWidget final : public QWidget {
public:
    explicit DialogWidget(HWND hwnd);
    ~DialogWidget() override;
    DialogWidget(const DialogWidget&) = delete;
    DialogWidget& operator=(const DialogWidget&) = delete;

    HWND hwnd() const { return hwnd_; }
    // Takes a control's widget (and the widgets inside it) under the dialog's input handling.
    void AdoptControl(QWidget* widget, HWND control);
    void ForgetControl(QWidget* widget);
    // Moves the native window to the window table's rectangle.
    void SyncGeometry();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PostKey(QKeyEvent* event, bool press);
    void Watch(QWidget* widget, HWND control);

    HWND hwnd_;
    std::map<QObject*, HWND> controls_;  // every watched widget and the control it belongs to
};

// The widget of a dialog made by the layer, or nullptr.
DialogWidget* DialogWidgetOf(HWND dialog);
// The font of every dialog and control.
QFont DialogFont();
// True while a control hands a key to its own widget: the dialog's filter lets it through.
bool& ForwardingKey();
// Texts of the program (UTF-8; bytes that are not UTF-8 read as Latin-1) and back.
QString ToQString(std::string_view text);
std::string FromQString(const QString& text);

// The widget behind a control (qtcontrols.cpp), its list (list and combo boxes) and its bar
// (scroll bars); nullptr when the control has none.
QWidget* ControlWidget(HWND control);
QListWidget* ControlList(HWND control);
QScrollBar* ControlScrollBar(HWND control);

}  // namespace platform::detail
