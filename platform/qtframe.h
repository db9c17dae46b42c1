#pragma once
// Inside the layer only: the Qt widgets that show a top-level window. The frame holds the menu
// bar, the client view and the two scroll bars; the client view shows the window's picture
// with its child windows composed on it and turns Qt input into queued messages. Qt handlers
// here only post messages: procedures run from the message loop alone.

#include <QCursor>
#include <QMenuBar>
#include <QScrollBar>
#include <QWidget>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/cursortable.h"
#include "platform/forward.h"
#include "platform/scrollbar.h"
#include "platform/surface.h"
#include "platform/windowhost.h"

class QPainter;

namespace platform::detail {

class ClientView final : public QWidget {
public:
    ClientView(HWND hwnd, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void DeliverMouse(QMouseEvent* event, bool double_click);
    // A child window being dragged by its caption strip, and where in the strip it was held.
    struct CaptionDrag {
        HWND child = 0;
        Point grab;
    };
    bool DragCaption(QMouseEvent* event, Point at);

    HWND hwnd_;
    CaptionDrag drag_;
};

class FrameWidget final : public QWidget {
public:
    explicit FrameWidget(HWND hwnd);

    void Relayout();
    void SyncScrollBars();
    void RebuildMenu();
    void SyncMenuItem(int id);
    void ApplyCursor();

    ClientView& view() { return view_; }
    QScrollBar& bar(ScrollBarKind kind) { return kind == SB_HORZ ? hbar_ : vbar_; }
    QMenuBar* menu_bar() { return menu_bar_.get(); }
    std::vector<QAction*> ActionsFor(int id) const;

    // What a click or drag on a bar reports: the action as Qt names it, and the release.
    void ScrollActionTriggered(ScrollBarKind kind, int action);
    void ScrollReleased(ScrollBarKind kind);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyMenuState(QAction* action, int id);

    HWND hwnd_;
    ClientView view_;
    QScrollBar hbar_;
    QScrollBar vbar_;
    std::unique_ptr<QMenuBar> menu_bar_;
    std::multimap<int, QAction*> actions_;
    QRect expected_geometry_;
    std::vector<std::pair<CursorData, QCursor>> cursors_;  // each cursor shown so far, made once
};

// The frame of a top-level window, or nullptr.
FrameWidget* FrameOf(HWND hwnd);
// Paints the window's client picture with its shown children (captions included) at `origin`.
void PaintWindowTree(QPainter& painter, HWND hwnd, QPoint origin);
// The window's client picture with its children composed.
Surface ComposePicture(HWND hwnd);
// The same at `ratio` device pixels a program pixel, as a dense screen shows it: the picture
// is `ratio` times as wide and high, and texts are drawn again at its resolution (with
// `sharp_texts`; else it is the program's picture blown up).
Surface ComposePictureAt(HWND hwnd, double ratio, bool sharp_texts);
// Qt's key for a virtual key code (0 when none), and back.
int QtKeyOf(WPARAM vk);
WPARAM VirtualKeyOf(int qt_key);

}  // namespace platform::detail
