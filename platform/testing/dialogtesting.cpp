/*
 * Drives a dialog's Qt widgets with synthetic mouse and key events and reads back what they show.
 * A control is found from its dialog and identifier, then ClickTarget or KeyTarget picks the
 * widget that has to receive the event. Events go through sendEvent, so the widget has handled
 * them by the time the call returns. Scroll bar controls are moved through the slider's own calls
 * instead of mouse events. When a control is missing, actions do nothing and reads give an empty,
 * false or -1 result.
 */
#include "platform/testing/dialogtesting.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "platform/dialog.h"
#include "platform/dialoginternal.h"
#include "platform/qtdialog.h"
#include "platform/qtframe.h"
#include "platform/qtkeys.h"
#include "platform/windowtable.h"

namespace platform::testing {
namespace {

// May be null, so callers test the result before they use it.
QWidget* WidgetOf(HWND dialog, int id) {
    return detail::ControlWidget(GetDlgItem(dialog, id));
}

// Qt wants both the button that caused the event and the buttons held after it. A press has left
// for both, a release has left and none, and a move has none and left, which is what makes it a
// drag.
void SendMouse(QWidget* target, QPoint at, QEvent::Type type) {
    const QPointF local(at);
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void ClickAt(QWidget* target, QPoint at) {
    SendMouse(target, at, QEvent::MouseButtonPress);
    SendMouse(target, at, QEvent::MouseButtonRelease);
}

// The widget that takes a click on the control: a line edit inside a combo box.
QWidget* ClickTarget(QWidget* widget) {
    // findChild looks only at descendants, so a plain line edit does not match here and is
    // returned as itself below.
    if (auto* edit = widget->findChild<QLineEdit*>())
        return edit;
    // A list is a scroll area: its viewport, not its frame, takes the mouse events and sets their
    // coordinates.
    if (auto* list = qobject_cast<QListWidget*>(widget))
        return list->viewport();
    return widget;
}

// The focus counts only when it is a direct child of this dialog and has a widget; otherwise the
// key goes to the dialog's own widget.
QWidget* KeyTarget(HWND dialog) {
    const HWND focus = GetFocus();
    if (focus && GetParent(focus) == dialog)
        if (QWidget* w = detail::ControlWidget(focus))
            return w;
    return detail::DialogWidgetOf(dialog);
}

// Gives the middle of the entry in viewport coordinates, scrolling it into view if needed, or (-1,
// -1) when the index has no entry. Callers take a negative x as the sign to send nothing.
QPoint EntryPoint(QListWidget* list, int index) {
    // Qt lays out items lazily; without this, entries added just before could still have no valid
    // rectangle.
    list->doItemsLayout();
    QListWidgetItem* item = list->item(index);
    if (!item)
        return {-1, -1};
    QRect r = list->visualItemRect(item);
    if (!list->viewport()->rect().contains(r.center())) {
        list->scrollToItem(item);
        // Scrolling moves the entry within the viewport, so the rectangle read before is out of
        // date.
        r = list->visualItemRect(item);
    }
    return r.center();
}

// Codes without a matching slider action, such as those of a thumb drag, give SliderNoAction,
// which ClickScrollBarControl ignores.
QAbstractSlider::SliderAction ActionOf(WPARAM code) {
    switch (code) {
        case SB_LINERIGHT:
            return QAbstractSlider::SliderSingleStepAdd;
        case SB_LINELEFT:
            return QAbstractSlider::SliderSingleStepSub;
        case SB_PAGERIGHT:
            return QAbstractSlider::SliderPageStepAdd;
        case SB_PAGELEFT:
            return QAbstractSlider::SliderPageStepSub;
        case SB_LEFT:
            return QAbstractSlider::SliderToMinimum;
        case SB_RIGHT:
            return QAbstractSlider::SliderToMaximum;
        default:
            return QAbstractSlider::SliderNoAction;
    }
}

}  // namespace

HWND ActiveDialog() {
    HWND last = 0;
    for (HWND hwnd : detail::AllWindows()) {
        // Each later dialog replaces the one before, so the last in the window table's order is
        // returned, or 0 when there is none.
        if (IsDialog(hwnd))
            last = hwnd;
    }
    return last;
}

void ClickControl(HWND dialog, int id) {
    QWidget* widget = WidgetOf(dialog, id);
    if (!widget)
        return;
    QWidget* target = ClickTarget(widget);
    ClickAt(target, target->rect().center());
}

void ClickListEntry(HWND dialog, int id, int index) {
    QListWidget* list = detail::ControlList(GetDlgItem(dialog, id));
    if (!list)
        return;
    const QPoint at = EntryPoint(list, index);
    if (at.x() >= 0)
        ClickAt(list->viewport(), at);
}

void DoubleClickListEntry(HWND dialog, int id, int index) {
    QListWidget* list = detail::ControlList(GetDlgItem(dialog, id));
    if (!list)
        return;
    const QPoint at = EntryPoint(list, index);
    if (at.x() < 0)
        return;
    // Qt reports a double click as press, release, double click, release, so a full click has to
    // come before the double-click event.
    ClickAt(list->viewport(), at);
    SendMouse(list->viewport(), at, QEvent::MouseButtonDblClick);
    SendMouse(list->viewport(), at, QEvent::MouseButtonRelease);
}

void TypeText(HWND dialog, int id, std::string_view text) {
    // The click gives the control the focus and places its text cursor as a user's click would, so
    // typing starts where that click lands.
    ClickControl(dialog, id);
    QWidget* widget = WidgetOf(dialog, id);
    if (!widget)
        return;
    QWidget* target = ClickTarget(widget);
    // Going by whole code points keeps a character outside the 16-bit range as one key press
    // instead of two surrogate halves.
    for (const char32_t c : detail::ToQString(text).toUcs4()) {
        const bool back = c == U'\b';
        const QString typed = back ? QString() : QString::fromUcs4(&c, 1);
        // The widget takes ordinary characters from the event's text, so their key code can stay
        // unknown; Backspace is recognised by its key code.
        const int key = back ? Qt::Key_Backspace : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, back ? QStringLiteral("\b") : typed);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(target, &release);
    }
}

void DialogKey(HWND dialog, WPARAM vk, std::string_view text, bool shift) {
    QWidget* target = KeyTarget(dialog);
    if (!target)
        return;
    const QString typed = detail::ToQString(text);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, and moves the focus backwards on
    // that; the Shift modifier is still sent along.
    const int key = shift && vk == VK_TAB ? int(Qt::Key_Backtab) : detail::QtKeyOf(vk);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, typed);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, typed);
    QCoreApplication::sendEvent(target, &release);
}

// Unlike DialogKey, this turns Shift+Tab into no Backtab key: the key code is the plain one,
// whatever modifiers are held.
void DialogChord(HWND dialog, WPARAM vk, LPARAM modifiers, std::string_view text) {
    QWidget* target = KeyTarget(dialog);
    if (!target)
        return;
    const QString typed = detail::ToQString(text);
    const Qt::KeyboardModifiers held = detail::ModifiersOfKeyParam(modifiers);
    QKeyEvent press(QEvent::KeyPress, detail::QtKeyOf(vk), held, typed);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, detail::QtKeyOf(vk), held, typed);
    QCoreApplication::sendEvent(target, &release);
}

void DragInEdit(HWND dialog, int id, double from, double to) {
    QWidget* widget = WidgetOf(dialog, id);
    if (!widget)
        return;
    QWidget* target = ClickTarget(widget);
    const int y = target->height() / 2;
    // Fractions become pixels of the widget's width: in a box 200 wide, 0.25 to 0.75 presses at
    // 50, moves over 100 to 150 and lets go there.
    const auto at = [&](double f) { return QPoint(static_cast<int>(target->width() * f), y); };
    SendMouse(target, at(from), QEvent::MouseButtonPress);
    SendMouse(target, at((from + to) / 2), QEvent::MouseMove);
    SendMouse(target, at(to), QEvent::MouseMove);
    SendMouse(target, at(to), QEvent::MouseButtonRelease);
}

std::string EditSelection(HWND dialog, int id) {
    QWidget* widget = WidgetOf(dialog, id);
    auto* edit = widget ? qobject_cast<QLineEdit*>(widget) : nullptr;
    // findChild does not consider the widget itself, so the direct cast is tried first and the
    // edit inside a combo box second.
    if (!edit && widget)
        edit = widget->findChild<QLineEdit*>();
    return edit ? detail::FromQString(edit->selectedText()) : std::string();
}

void ClickScrollBarControl(HWND dialog, int id, WPARAM code) {
    QScrollBar* bar = detail::ControlScrollBar(GetDlgItem(dialog, id));
    const QAbstractSlider::SliderAction action = ActionOf(code);
    // triggerAction does not look at the enabled state, so a disabled bar is held back here. The
    // slider keeps the result within its range: at 95 of 100, a page of 10 ends at 100.
    if (bar && bar->isEnabled() && action != QAbstractSlider::SliderNoAction)
        bar->triggerAction(action);
}

void DragScrollBarControl(HWND dialog, int id, const std::vector<int>& positions) {
    QScrollBar* bar = detail::ControlScrollBar(GetDlgItem(dialog, id));
    if (!bar || !bar->isEnabled())
        return;
    // The slider reports moves as a drag only while it is held down, so the positions have to come
    // between these two calls; letting go signals the end of the drag.
    bar->setSliderDown(true);
    for (int position : positions)
        bar->setSliderPosition(position);
    bar->setSliderDown(false);
}

// The widget's own text comes first, as it can differ from the window text, for example when
// shortened. Button and label texts come back with any '&' markers they hold.
std::string ControlText(HWND dialog, int id) {
    QWidget* widget = WidgetOf(dialog, id);
    if (!widget)
        return {};
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return detail::FromQString(edit->text());
    if (auto* inner = widget->findChild<QLineEdit*>())
        return detail::FromQString(inner->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return detail::FromQString(button->text());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return detail::FromQString(label->text());
    return GetWindowText(GetDlgItem(dialog, id));
}

bool ControlEnabled(HWND dialog, int id) {
    QWidget* widget = WidgetOf(dialog, id);
    return widget && widget->isEnabled();
}

bool ControlChecked(HWND dialog, int id) {
    // The cast gives null for a missing control and for one that is not a button, and both count
    // as unchecked.
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(dialog, id));
    return button && button->isChecked();
}

std::vector<std::string> ListEntries(HWND dialog, int id) {
    std::vector<std::string> out;
    if (QListWidget* list = detail::ControlList(GetDlgItem(dialog, id))) {
        for (int row = 0; row < list->count(); ++row)
            out.push_back(detail::FromQString(list->item(row)->text()));
    }
    return out;
}

std::vector<int> ListSelection(HWND dialog, int id) {
    std::vector<int> out;
    if (QListWidget* list = detail::ControlList(GetDlgItem(dialog, id))) {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->isSelected())
                out.push_back(row);
        }
    }
    return out;
}

int ListTopIndex(HWND dialog, int id) {
    QListWidget* list = detail::ControlList(GetDlgItem(dialog, id));
    if (!list)
        return -1;
    list->doItemsLayout();
    // With Qt's scrolling by item, the bar's value is the row at the top; the layout above brings
    // its range up to date first.
    return list->verticalScrollBar()->value();
}

int ScrollBarControlPos(HWND dialog, int id) {
    QScrollBar* bar = detail::ControlScrollBar(GetDlgItem(dialog, id));
    return bar ? bar->value() : -1;
}

// Compares the width each text needs with the room its widget has, by kind of control. Hidden
// controls are skipped, and one control can add several lines, one for each list entry that is
// cut.
std::vector<std::string> CutTexts(HWND dialog) {
    std::vector<std::string> cut;
    const detail::WindowEntry* d = detail::FindWindow(dialog);
    if (!d)
        return cut;
    for (HWND child : d->children) {
        QWidget* widget = detail::ControlWidget(child);
        if (!widget || !widget->isVisible())
            continue;
        const auto note = [&](const QString& text) {
            cut.push_back(std::to_string(GetWindowId(child)) + ": " + detail::FromQString(text));
        };
        const QFontMetrics metrics(widget->font());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!label->text().isEmpty() &&
                metrics.horizontalAdvance(label->text()) > label->contentsRect().width())
                note(label->text());
        } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            // A radio button's size hint includes its indicator and spacing, which the text's
            // width alone would miss.
            if (radio->sizeHint().width() > radio->width())
                note(radio->text());
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // The button's frame takes a few pixels on each side.
            const QString text = QString(button->text()).remove(QLatin1Char('&'));
            // The '&' markers are left out because they take no room: a text of 70 pixels needs
            // 76, so a button 75 wide is noted and one 76 wide is not.
            if (metrics.horizontalAdvance(text) + 6 > button->width())
                note(button->text());
        }
        if (QListWidget* list = detail::ControlList(child)) {
            list->doItemsLayout();
            // This is the furthest point that scrolling across can show: a viewport of 120 and a
            // scroll maximum of 30 reach 150, so an entry 160 wide is noted.
            const int reach = list->viewport()->width() + list->horizontalScrollBar()->maximum();
            for (int row = 0; row < list->count(); ++row) {
                const QString text = list->item(row)->text();
                if (QFontMetrics(list->font()).horizontalAdvance(text) > reach)
                    note(text);
            }
        }
    }
    return cut;
}

std::vector<std::string> ShortenedTexts(HWND dialog) {
    std::vector<std::string> shortened;
    const detail::WindowEntry* d = detail::FindWindow(dialog);
    if (!d)
        return shortened;
    for (HWND child : d->children) {
        QWidget* widget = detail::ControlWidget(child);
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(widget))
            shown = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            shown = button->text();
        // Any difference from the window text counts, not just an ending in "...". A control
        // without a widget fails the casts, leaves the shown text empty and is skipped.
        if (widget && widget->isVisible() && !shown.isEmpty() &&
            detail::FromQString(shown) != GetWindowText(child))
            shortened.push_back(std::to_string(GetWindowId(child)) + ": " +
                                detail::FromQString(shown));
    }
    return shortened;
}

Surface DialogPicture(HWND dialog) {
    QWidget* widget = detail::DialogWidgetOf(dialog);
    if (!widget)
        return {};
    // The rows are read below as 32-bit words, so the picture has to be in this format first. On a
    // dense screen its size is in device pixels and can exceed the widget's.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Surface out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out.SetPixel(x, y, row[x] | 0xFF000000u);
    }
    return out;
}

bool SaveDialogPicture(HWND dialog, const std::string& path) {
    QWidget* widget = detail::DialogWidgetOf(dialog);
    // The format is always PNG, whatever the path's extension says.
    return widget && widget->grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace platform::testing
