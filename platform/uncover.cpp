#include "platform/uncover.h"

#include <QCoreApplication>
#include <QMoveEvent>
#include <QWidget>
#include <algorithm>

#include "platform/qtframe.h"
#include "platform/uncovertable.h"
#include "platform/window.h"
#include "platform/windowtable.h"

namespace platform {
namespace detail {
namespace {

Rect Intersect(Rect a, Rect b) {
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

Rect Offset(Rect r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

Rect FromQt(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Invalidates the part of `area` (client pixels of `hwnd`) in the window and its shown children.
void InvalidateTree(HWND hwnd, Rect area) {
    const WindowEntry* e = FindWindow(hwnd);
    if (!e || !e->visible)
        return;
    const Rect hit = Intersect(area, GetClientRect(hwnd));
    if (hit.IsEmpty())
        return;
    InvalidateRect(hwnd, hit, true);
    for (const HWND child : std::vector<HWND>(e->children)) {
        const WindowEntry* c = FindWindow(child);
        if (!c)
            continue;
        const Rect client = ChildClientRect(*c);
        InvalidateTree(child, Offset(area, -client.left, -client.top));
    }
}

void InvalidateScreenAreaExcept(Rect screen_area, const QWidget* except) {
    for (const HWND hwnd : AllWindows()) {
        const WindowEntry* e = FindWindow(hwnd);
        FrameWidget* frame = e && !e->IsChild() ? FrameOf(hwnd) : nullptr;
        if (!frame || frame == except || !frame->isVisible())
            continue;
        const QPoint origin = frame->view().mapToGlobal(QPoint(0, 0));
        InvalidateTree(hwnd, Offset(screen_area, -origin.x(), -origin.y()));
    }
}

// Top-level windows that lie over the program's windows for a while: dialogs, message boxes,
// the help viewer, the program's own frames. Menus and tool tips keep what is under them.
bool CoversWhenShown(const QWidget& w) {
    if (!w.isWindow())
        return false;
    const Qt::WindowType type = w.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

class UncoverWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Hide && type != QEvent::Move) || !watched->isWidgetType())
            return false;
        // A window that the program hides is hidden at once; the desktop's later word of it
        // (or of a minimized window) adds nothing. A move is the user's.
        if (type == QEvent::Hide && event->spontaneous())
            return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        if (!CoversWhenShown(*widget) || (type == QEvent::Move && !widget->isVisible()))
            return false;
        QRect left = widget->frameGeometry();
        if (type == QEvent::Move) {
            const auto* move = static_cast<const QMoveEvent*>(event);
            left.translate(move->oldPos() - move->pos());
        }
        InvalidateScreenAreaExcept(FromQt(left), widget);
        return false;
    }
};

void InstallUncoverWatcher() {
    // Owned by the application, which lives until the process ends.
    auto* app = QCoreApplication::instance();
    app->installEventFilter(new UncoverWatcher(app));
}

}  // namespace

void InvalidateSiblingsUnder(const WindowEntry& child) {
    const WindowEntry* parent = FindWindow(child.parent);
    if (!parent || !child.IsChild() || !child.visible)
        return;
    for (const HWND sibling : parent->children) {
        if (sibling == child.handle)
            break;  // the ones after it lie over it
        const WindowEntry* s = FindWindow(sibling);
        if (!s || !s->visible)
            continue;
        const Rect client = ChildClientRect(*s);
        InvalidateTree(sibling, Offset(child.rect, -client.left, -client.top));
    }
}

}  // namespace detail

void InvalidateScreenArea(Rect screen_area) {
    detail::InvalidateScreenAreaExcept(screen_area, nullptr);
}

namespace detail {
namespace {

// The watcher starts with the application.
void StartUncoverWatcher() {
    InstallUncoverWatcher();
}

Q_COREAPP_STARTUP_FUNCTION(StartUncoverWatcher)

}  // namespace
}  // namespace detail
}  // namespace platform
