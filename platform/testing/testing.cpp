/*
 * Drives the Qt widgets behind a window handle and reads back what they, and the layer's window
 * table, hold. Input for a child window goes to the view of its top-level frame, so the layer's
 * own routing decides who receives it. Events are sent synchronously, but messages left in the
 * layer's queue wait until PumpUntilIdle or another loop takes them. A handle that leads to no
 * widget makes the actions do nothing and the queries return an empty value. ResetPlatform brings
 * the shared state back to a fresh start between tests.
 */
#include "platform/testing/testing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/cursortable.h"
#include "platform/menutable.h"
#include "platform/qtdialog.h"
#include "platform/qtframe.h"
#include "platform/qtkeys.h"
#include "platform/queue.h"
#include "platform/testing/teststate.h"
#include "platform/windowtable.h"

namespace platform::testing {
namespace {

// Translates only the three button bits. MK_LBUTTON | MK_SHIFT gives the left button alone;
// ModifiersOf picks up the shift from the same value.
Qt::MouseButtons ButtonsOf(WPARAM keys) {
    Qt::MouseButtons buttons;
    if (keys & MK_LBUTTON)
        buttons |= Qt::LeftButton;
    if (keys & MK_RBUTTON)
        buttons |= Qt::RightButton;
    if (keys & MK_MBUTTON)
        buttons |= Qt::MiddleButton;
    return buttons;
}

Qt::KeyboardModifiers ModifiersOf(WPARAM keys) {
    Qt::KeyboardModifiers modifiers;
    if (keys & MK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (keys & MK_CONTROL)
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

// Climbs from a child to its top-level window first, since the frame belongs to that one. The
// result can be null, so callers test it before use.
detail::FrameWidget* FrameHolding(HWND hwnd) {
    return detail::FrameOf(detail::TopLevelOf(hwnd));
}

// Several actions may carry the same id; the first one stands for them all. Null means no frame or
// no action with that id.
QAction* FirstAction(HWND hwnd, int id) {
    detail::FrameWidget* frame = FrameHolding(hwnd);
    if (!frame)
        return nullptr;
    const std::vector<QAction*> actions = frame->ActionsFor(id);
    return actions.empty() ? nullptr : actions.front();
}

}  // namespace

void ResetPlatform() {
    InstallTestHooks();
    detail::ResetWindows();
    detail::ResetMenus();
    detail::ResetCursors();
    ResetMessageBoxes();
    CloseHelpViewer();
    State().modal_idle = nullptr;
    // Comes last, so that Qt events still pending after the teardown are handled here and not in
    // the middle of the next test.
    detail::ProcessPlatformEvents(false);
}

PumpResult PumpUntilIdle(int limit) {
    PumpResult result;
    MSG msg;
    // The limit is tested before PeekMessage, so a message beyond it is never taken out and lost.
    // With a limit of 2 and three messages waiting, two are dispatched and the third stays for the
    // next call.
    while (result.dispatched < limit && PeekMessage(msg)) {
        if (msg.message == WM_QUIT) {
            result.quit_code = static_cast<int>(msg.wParam);
            break;
        }
        // Counted before the filter runs, so a message the filter swallows counts as well. The
        // quit request left the loop above and does not count.
        ++result.dispatched;
        if (const auto& filter = detail::CurrentMessageFilter(); filter && filter(msg))
            continue;
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return result;
}

void Mouse(HWND hwnd, MouseAction action, Point client, WPARAM keys) {
    detail::FrameWidget* frame = FrameHolding(hwnd);
    if (!frame)
        return;
    const Point at = ClientToTopLevel(hwnd, client);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    // Qt expects the buttons held after the event, so a press adds its own button and a release
    // removes it, whatever the caller passed. LeftDown with keys 0 reports the left button held;
    // LeftUp with MK_LBUTTON reports it no longer held.
    Qt::MouseButtons buttons = ButtonsOf(keys);
    switch (action) {
        case MouseAction::Move:
            break;
        case MouseAction::LeftDown:
        case MouseAction::LeftDoubleClick:
            type = action == MouseAction::LeftDown ? QEvent::MouseButtonPress
                                                   : QEvent::MouseButtonDblClick;
            button = Qt::LeftButton;
            buttons |= Qt::LeftButton;
            break;
        case MouseAction::LeftUp:
            type = QEvent::MouseButtonRelease;
            button = Qt::LeftButton;
            buttons &= ~Qt::MouseButtons(Qt::LeftButton);
            break;
        case MouseAction::RightDown:
            type = QEvent::MouseButtonPress;
            button = Qt::RightButton;
            buttons |= Qt::RightButton;
            break;
        case MouseAction::RightUp:
            type = QEvent::MouseButtonRelease;
            button = Qt::RightButton;
            buttons &= ~Qt::MouseButtons(Qt::RightButton);
            break;
    }
    // The local and the global position come from the same point, so a receiver may use either
    // one.
    const QPointF local(at.x, at.y);
    QMouseEvent event(type, local, frame->view().mapToGlobal(local), button, buttons,
                      ModifiersOf(keys));
    QCoreApplication::sendEvent(&frame->view(), &event);
}

void Click(HWND hwnd, Point client) {
    Mouse(hwnd, MouseAction::LeftDown, client);
    Mouse(hwnd, MouseAction::LeftUp, client);
}

void DoubleClick(HWND hwnd, Point client) {
    Click(hwnd, client);
    Mouse(hwnd, MouseAction::LeftDoubleClick, client);
    Mouse(hwnd, MouseAction::LeftUp, client);
}

void Key(HWND hwnd, WPARAM vk, std::string_view text) {
    KeyChord(hwnd, vk, 0, text);
}

void KeyChord(HWND hwnd, WPARAM vk, LPARAM modifiers, std::string_view text) {
    detail::FrameWidget* frame = FrameHolding(hwnd);
    if (!frame)
        return;
    // The length is passed along because a string_view need not end in a zero byte.
    const QString typed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const Qt::KeyboardModifiers held = detail::ModifiersOfKeyParam(modifiers);
    QKeyEvent press(QEvent::KeyPress, detail::QtKeyOf(vk), held, typed);
    QCoreApplication::sendEvent(&frame->view(), &press);
    QKeyEvent release(QEvent::KeyRelease, detail::QtKeyOf(vk), held, typed);
    QCoreApplication::sendEvent(&frame->view(), &release);
}

void SetModalIdleHandler(std::function<bool()> handler) {
    State().modal_idle = std::move(handler);
}

const Surface& WindowSurface(HWND hwnd) {
    // The result is a reference, so the case of no window needs a surface that outlives the call;
    // all such calls share this one.
    static const Surface kNone;
    const detail::WindowEntry* e = detail::FindWindow(hwnd);
    return e ? *e->surface : kNone;
}

Surface ComposedPicture(HWND hwnd) {
    return detail::ComposePicture(hwnd);
}

std::vector<DrawnText> DrawnTexts(HWND hwnd) {
    return DrawnTexts(WindowSurface(hwnd));
}

void ClearDrawnTexts(HWND hwnd) {
    if (const detail::WindowEntry* e = detail::FindWindow(hwnd))
        ClearDrawnTexts(*e->surface);
}

void ResizeFrame(HWND hwnd, Size frame_inside) {
    if (detail::FrameWidget* frame = detail::FrameOf(hwnd)) {
        frame->resize(frame_inside.width, frame_inside.height);
    }
}

void CloseFrame(HWND hwnd) {
    if (detail::FrameWidget* frame = detail::FrameOf(hwnd))
        frame->close();
}

// Compares the whole caption, so part of a title finds nothing, and an empty caption finds the
// first window without a title.
HWND FindWindowByCaption(std::string_view caption) {
    for (HWND hwnd : detail::AllWindows()) {
        if (GetWindowText(hwnd) == caption)
            return hwnd;
    }
    return 0;
}

std::optional<MenuItemState> MenuItem(HWND hwnd, int id) {
    const QAction* action = FirstAction(hwnd, id);
    if (!action)
        return std::nullopt;
    // QAction::text keeps the mnemonic ampersand, so an action whose text is "&Open" is reported
    // with it.
    return MenuItemState{action->text().toStdString(), action->isChecked(), action->isEnabled()};
}

std::vector<std::string> MenuBarTitles(HWND hwnd) {
    std::vector<std::string> titles;
    detail::FrameWidget* frame = FrameHolding(hwnd);
    if (!frame || !frame->menu_bar())
        return titles;
    for (const QAction* action : frame->menu_bar()->actions()) {
        if (!action->isSeparator())
            titles.push_back(action->text().toStdString());
    }
    return titles;
}

// Goes from Qt's active widget back to a handle by comparing widget pointers. An active Qt window
// that belongs to no handle in the table gives 0, just as no active window does.
HWND ActiveWindowOnScreen() {
    const QWidget* active = QApplication::activeWindow();
    if (!active)
        return 0;
    for (HWND hwnd : detail::AllWindows()) {
        const QWidget* shown = detail::FrameOf(hwnd);
        if (!shown)
            shown = detail::DialogWidgetOf(hwnd);
        if (shown && shown == active)
            return hwnd;
    }
    return 0;
}

void ActivateOnScreen(HWND hwnd) {
    QWidget* widget = detail::FrameOf(hwnd);
    if (!widget)
        widget = detail::DialogWidgetOf(hwnd);
    if (widget)
        widget->activateWindow();
}

void EscapeFromMenu(HWND hwnd) {
    // An open pop-up takes the keys before the bar does. It is looked up for the whole
    // application; the handle matters only when no pop-up is open.
    QWidget* target = QApplication::activePopupWidget();
    if (!target) {
        detail::FrameWidget* frame = FrameHolding(hwnd);
        target = frame ? frame->menu_bar() : nullptr;
    }
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

std::string ActiveMenuTitle(HWND hwnd) {
    detail::FrameWidget* frame = FrameHolding(hwnd);
    const QAction* action =
        frame && frame->menu_bar() ? frame->menu_bar()->activeAction() : nullptr;
    return action ? action->text().toStdString() : std::string();
}

bool ChooseMenuItem(HWND hwnd, int id) {
    QAction* action = FirstAction(hwnd, id);
    // Triggering a disabled action would do nothing without a word, so it is refused here and the
    // caller learns of it. True means that the action was triggered, not that its command
    // succeeded.
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

void ClickScrollBar(HWND hwnd, ScrollBarKind bar, WPARAM code) {
    detail::FrameWidget* frame = detail::FrameOf(hwnd);
    if (!frame)
        return;
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    switch (code) {
        case SB_LINEDOWN:
            action = QAbstractSlider::SliderSingleStepAdd;
            break;
        case SB_LINEUP:
            action = QAbstractSlider::SliderSingleStepSub;
            break;
        case SB_PAGEDOWN:
            action = QAbstractSlider::SliderPageStepAdd;
            break;
        case SB_PAGEUP:
            action = QAbstractSlider::SliderPageStepSub;
            break;
        case SB_TOP:
            action = QAbstractSlider::SliderToMinimum;
            break;
        case SB_BOTTOM:
            action = QAbstractSlider::SliderToMaximum;
            break;
        default:
            // Any other code returns before the bar is touched, so no release is reported either.
            return;
    }
    frame->bar(bar).triggerAction(action);
    // The step has already moved the bar at this point; the frame is told of the release only
    // afterwards, as when a user lets the button go.
    frame->ScrollReleased(bar);
}

void DragScrollThumb(HWND hwnd, ScrollBarKind bar, std::span<const int> positions) {
    detail::FrameWidget* frame = detail::FrameOf(hwnd);
    if (!frame)
        return;
    QScrollBar& b = frame->bar(bar);
    // Qt emits sliderMoved only while the slider counts as down, so this must come before the
    // positions are set.
    b.setSliderDown(true);
    // Qt clamps each position to the bar's range: on a bar from 0 to 100, position 120 arrives as
    // 100. An empty span is a press and a release without movement.
    for (int position : positions)
        b.setSliderPosition(position);
    frame->ScrollReleased(bar);
    b.setSliderDown(false);
}

bool ScrollBarShown(HWND hwnd, ScrollBarKind bar) {
    detail::FrameWidget* frame = detail::FrameOf(hwnd);
    // isHidden tells whether the bar itself was hidden. isVisible would also be false for a shown
    // bar whose frame is not on the screen yet.
    return frame && !frame->bar(bar).isHidden();
}

ScrollRange ScrollBarWidgetRange(HWND hwnd, ScrollBarKind bar) {
    detail::FrameWidget* frame = detail::FrameOf(hwnd);
    if (!frame)
        return {};
    return {frame->bar(bar).minimum(), frame->bar(bar).maximum()};
}

int ScrollBarWidgetPos(HWND hwnd, ScrollBarKind bar) {
    detail::FrameWidget* frame = detail::FrameOf(hwnd);
    return frame ? frame->bar(bar).value() : 0;
}

std::string ShownCursorShape(HWND hwnd) {
    detail::FrameWidget* frame = FrameHolding(hwnd);
    if (!frame)
        return {};
    // The view is shared by the whole top-level window, so a child handle gives the same answer as
    // its frame.
    switch (frame->view().cursor().shape()) {
        case Qt::ArrowCursor:
            return "arrow";
        case Qt::WaitCursor:
            return "hourglass";
        case Qt::BitmapCursor:
            return "bitmap";
        default:
            return "other";
    }
}

void CoverAndUncover(HWND hwnd, Rect client_area) {
    detail::FrameWidget* frame = detail::FrameOf(detail::TopLevelOf(hwnd));
    if (!frame)
        return;
    const Point at = ClientToTopLevel(hwnd, {client_area.left, client_area.top});
    const QPoint origin = frame->view().mapToGlobal(QPoint(at.x, at.y));
    // The window type matters: the watcher in uncover.cpp reacts to windows, dialogs and tools,
    // not to pop-ups. Without a frame, the area it invalidates is exactly the one covered; {10,
    // 20, 110, 70} makes a cover of 100 by 50.
    QWidget cover(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    cover.setGeometry(origin.x(), origin.y(), client_area.Width(), client_area.Height());
    cover.show();
    QCoreApplication::processEvents();
    // Hiding is what triggers the repaint: the watcher sees the Hide event and invalidates the
    // program's windows under the cover. The paints themselves may still be queued on return.
    cover.hide();
    QCoreApplication::processEvents();
}

void StartPaintingWorkers() {
    QImage picture(2048, 2048, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it is filled before being read. The content is
    // irrelevant, since only the work of scaling counts; the 16 MiB of pixels are released on
    // return.
    picture.fill(0);
    [[maybe_unused]] const QImage scaled =
        picture.scaled(1024, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace platform::testing
