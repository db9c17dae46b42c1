// The frame of a top-level window: menu bar, client view and scroll bars laid out as the
// window table says, reporting what the user does to them as queued messages.
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <span>

#include "platform/cursortable.h"
#include "platform/menutable.h"
#include "platform/qtframe.h"
#include "platform/windowtable.h"

namespace platform::detail {
namespace {

QCursor QtCursorOf(HCURSOR cursor) {
    const CursorData* data = FindCursor(cursor);
    if (!data || data->kind == CursorKind::Arrow)
        return QCursor(Qt::ArrowCursor);
    if (data->kind == CursorKind::Hourglass)
        return QCursor(Qt::WaitCursor);
    // A set bit in the picture with a clear bit in the mask inverts the screen.
    QImage picture(data->width, data->height, QImage::Format_Mono);
    QImage mask(data->width, data->height, QImage::Format_Mono);
    // Index 1 is Qt's colour1: a set bit.
    for (QImage* image : {&picture, &mask}) {
        image->setColor(0, qRgb(255, 255, 255));
        image->setColor(1, qRgb(0, 0, 0));
        image->fill(0);
    }
    for (int y = 0; y < data->height; ++y) {
        for (int x = 0; x < data->width; ++x) {
            const char c = data->rows[std::size_t(y)][std::size_t(x)];
            picture.setPixel(x, y, (c == '#' || c == '~') ? 1 : 0);
            mask.setPixel(x, y, (c == '#' || c == 'o') ? 1 : 0);
        }
    }
    return QCursor(QBitmap::fromImage(picture), QBitmap::fromImage(mask), data->hot_spot.x,
                   data->hot_spot.y);
}

std::optional<WPARAM> ScrollCodeOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINEDOWN;
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGEUP;
        case QAbstractSlider::SliderToMinimum:
            return SB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return SB_BOTTOM;
        case QAbstractSlider::SliderMove:
            return SB_THUMBTRACK;
        default:
            return std::nullopt;
    }
}

UINT ScrollMessageOf(ScrollBarKind kind) {
    return kind == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
}

class FrameHost final : public WindowHost {
public:
    explicit FrameHost(HWND hwnd) : widget_(std::make_unique<FrameWidget>(hwnd)) {}
    ~FrameHost() override { widget_->hide(); }

    void Show(int show_command) override {
        switch (show_command) {
            case SW_SHOWMAXIMIZED:
                widget_->showMaximized();
                break;
            case SW_SHOWMINIMIZED:
            case SW_MINIMIZE:
                widget_->showMinimized();
                break;
            case SW_SHOWNORMAL:
            case SW_RESTORE:
                widget_->showNormal();
                break;
            case SW_SHOWNOACTIVATE:
                widget_->setAttribute(Qt::WA_ShowWithoutActivating);
                widget_->show();
                break;
            default:
                widget_->show();
                break;
        }
        WaitUntilExposed();
    }
    void Hide() override { widget_->hide(); }
    void CaptionChanged(std::string_view caption) override {
        widget_->setWindowTitle(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    }
    void GeometryChanged() override { widget_->Relayout(); }
    void ScrollBarsChanged() override { widget_->SyncScrollBars(); }
    void MenuChanged() override { widget_->RebuildMenu(); }
    void MenuItemChanged(int id) override { widget_->SyncMenuItem(id); }
    // What a paint draws shows when the loop next lets Qt run (PeekMessage and GetMessage do
    // at every message): the changes of one input reach the screen in one push.
    void PicturePainted(Rect area) override {
        widget_->view().update(QRect(area.left, area.top, area.Width(), area.Height()));
    }
    void PictureChanged(Rect area) override {
        const QRect changed(area.left, area.top, area.Width(), area.Height());
        // On a real screen the picture shows at once, even deep inside a long operation that
        // keeps the loop from running (the title window while the map loads).
        if (IsOffscreen()) {
            widget_->view().update(changed);
        } else {
            widget_->view().repaint(changed);
        }
    }
    // Qt moves what the screen shows of each area and draws the part uncovered in it again.
    void PictureScrolled(std::span<const Rect> areas, int dx, int dy) override {
        for (const Rect& area : areas)
            widget_->view().scroll(dx, dy, QRect(area.left, area.top, area.Width(), area.Height()));
    }
    void CursorChanged() override { widget_->ApplyCursor(); }
    void TakeFocus() override {
        if (widget_->isVisible()) {
            widget_->activateWindow();
            widget_->view().setFocus();
        }
    }
    void EnabledChanged(bool enabled) override {
        // The menu bar and scroll bars go grey with the window; the client view stays
        // enabled so that it keeps showing the picture (its input is refused by the layer).
        if (widget_->menu_bar())
            widget_->menu_bar()->setEnabled(enabled);
        widget_->bar(SB_HORZ).setEnabled(enabled);
        widget_->bar(SB_VERT).setEnabled(enabled);
    }

    FrameWidget* widget() { return widget_.get(); }

private:
    // A window just shown on a real screen takes a moment to appear; drawing into it before
    // then would not be seen. Qt handlers only post messages, so letting Qt run here is safe.
    void WaitUntilExposed() {
        if (IsOffscreen())
            return;
        QElapsedTimer timer;
        timer.start();
        while (!widget_->isMinimized() && widget_->windowHandle() &&
               !widget_->windowHandle()->isExposed() && timer.elapsed() < 500) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        }
    }

    std::unique_ptr<FrameWidget> widget_;
};

}  // namespace

// --- the frame ---

FrameWidget::FrameWidget(HWND hwnd)
    : QWidget(nullptr),
      hwnd_(hwnd),
      view_(hwnd, this),
      hbar_(Qt::Horizontal, this),
      vbar_(Qt::Vertical, this) {
    const WindowEntry* e = FindWindow(hwnd);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (e->HasCaption())
        flags |= Qt::WindowTitleHint;
    if (e->style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (e->style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (e->style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    if (!e->HasCaption() && !(e->style & WS_THICKFRAME))
        flags |= Qt::FramelessWindowHint;
    setWindowFlags(flags);
    setWindowTitle(QString::fromStdString(e->caption));
    setFocusProxy(&view_);
    for (ScrollBarKind kind : {SB_HORZ, SB_VERT}) {
        QScrollBar& b = bar(kind);
        b.setFocusPolicy(Qt::NoFocus);
        b.installEventFilter(this);
        connect(&b, &QAbstractSlider::actionTriggered, this,
                [this, kind](int action) { ScrollActionTriggered(kind, action); });
    }
    Relayout();
    SyncScrollBars();
    ApplyCursor();
}

std::vector<QAction*> FrameWidget::ActionsFor(int id) const {
    std::vector<QAction*> out;
    const auto [first, last] = actions_.equal_range(id);
    for (auto it = first; it != last; ++it)
        out.push_back(it->second);
    return out;
}

void FrameWidget::Relayout() {
    const WindowEntry* e = FindWindow(hwnd_);
    if (!e)
        return;
    const FrameInsets f = FrameInsetsOf(*e);
    const int width = std::max(0, e->rect.Width() - 2 * f.border);
    const int height = std::max(0, e->rect.Height() - f.caption - 2 * f.border);
    expected_geometry_ =
        QRect(e->rect.left + f.border, e->rect.top + f.caption + f.border, width, height);
    if (!(e->style & WS_THICKFRAME)) {
        setFixedSize(width, height);
    }
    if (!isMaximized() && !isMinimized() && geometry() != expected_geometry_) {
        setGeometry(expected_geometry_);
    }
    const int client_width = std::max(0, width - f.vscroll);
    const int client_height = std::max(0, height - f.menu - f.hscroll);
    if (menu_bar_)
        menu_bar_->setGeometry(0, 0, width, f.menu);
    view_.setGeometry(0, f.menu, client_width, client_height);
    vbar_.setGeometry(client_width, f.menu, f.vscroll, client_height);
    hbar_.setGeometry(0, f.menu + client_height, client_width, f.hscroll);
    vbar_.setVisible(f.vscroll > 0);
    hbar_.setVisible(f.hscroll > 0);
    SyncScrollBars();
}

void FrameWidget::SyncScrollBars() {
    const WindowEntry* e = FindWindow(hwnd_);
    if (!e)
        return;
    for (ScrollBarKind kind : {SB_HORZ, SB_VERT}) {
        const ScrollBarState& s = kind == SB_HORZ ? e->hbar : e->vbar;
        QScrollBar& b = bar(kind);
        const QSignalBlocker blocker(b);
        b.setRange(s.min, s.max);
        b.setPageStep(std::max(1, kind == SB_HORZ ? e->surface->width() : e->surface->height()));
        if (!b.isSliderDown())
            b.setValue(s.pos);
    }
}

void FrameWidget::ScrollActionTriggered(ScrollBarKind kind, int action) {
    const std::optional<WPARAM> code = ScrollCodeOf(action);
    if (!code)
        return;
    QScrollBar& b = bar(kind);
    if (*code == SB_THUMBTRACK) {
        PostMessage(hwnd_, ScrollMessageOf(kind), SB_THUMBTRACK,
                    MakeScrollParam(b.sliderPosition()));
        return;
    }
    // The bar moves only when the program sets its position.
    b.setSliderPosition(GetScrollPos(hwnd_, kind));
    PostMessage(hwnd_, ScrollMessageOf(kind), *code, MakeScrollParam(GetScrollPos(hwnd_, kind)));
}

void FrameWidget::ScrollReleased(ScrollBarKind kind) {
    QScrollBar& b = bar(kind);
    if (b.isSliderDown()) {
        PostMessage(hwnd_, ScrollMessageOf(kind), SB_THUMBPOSITION,
                    MakeScrollParam(b.sliderPosition()));
    }
    PostMessage(hwnd_, ScrollMessageOf(kind), SB_ENDSCROLL,
                MakeScrollParam(GetScrollPos(hwnd_, kind)));
    // A dragged thumb goes back to the program's position until the program moves it.
    const QSignalBlocker blocker(b);
    b.setValue(GetScrollPos(hwnd_, kind));
}

bool FrameWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == &hbar_)
            ScrollReleased(SB_HORZ);
        if (watched == &vbar_)
            ScrollReleased(SB_VERT);
    }
    return QWidget::eventFilter(watched, event);
}

namespace {
template <typename Target>
void AddMenuNodes(Target* target, const std::vector<MenuNode>& nodes,
                  const std::function<void(QAction*, int)>& added) {
    for (const MenuNode& node : nodes) {
        const QString text = QString::fromStdString(node.text);
        switch (node.kind) {
            case MenuEntryKind::Popup:
                AddMenuNodes(target->addMenu(text), node.children, added);
                break;
            case MenuEntryKind::Separator:
                target->addSeparator();
                break;
            default:
                added(target->addAction(text), node.id);
                break;
        }
    }
}

const MenuNode* FindNode(const std::vector<MenuNode>& nodes, int id) {
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuEntryKind::Item && node.id == id)
            return &node;
        if (const MenuNode* inner = FindNode(node.children, id))
            return inner;
    }
    return nullptr;
}
}  // namespace

void FrameWidget::RebuildMenu() {
    actions_.clear();
    menu_bar_.reset();
    const WindowEntry* e = FindWindow(hwnd_);
    const MenuData* menu = e ? FindMenu(e->menu) : nullptr;
    if (menu) {
        menu_bar_ = std::make_unique<QMenuBar>(this);
        menu_bar_->setNativeMenuBar(false);
        menu_bar_->setEnabled(!e->disabled);
        AddMenuNodes(menu_bar_.get(), menu->bar, [this](QAction* action, int id) {
            actions_.emplace(id, action);
            ApplyMenuState(action, id);
            connect(action, &QAction::triggered, this, [this, action, id] {
                // The program sets check marks itself; undo Qt's own toggling.
                ApplyMenuState(action, id);
                PostMessage(hwnd_, WM_COMMAND, static_cast<WPARAM>(id), 0);
            });
        });
        menu_bar_->show();
    }
    Relayout();
}

void FrameWidget::ApplyMenuState(QAction* action, int id) {
    const WindowEntry* e = FindWindow(hwnd_);
    const MenuData* menu = e ? FindMenu(e->menu) : nullptr;
    const MenuNode* node = menu ? FindNode(menu->bar, id) : nullptr;
    if (!node)
        return;
    const bool checked = (node->state & MF_CHECKED) != 0;
    action->setCheckable(checked);
    action->setChecked(checked);
    action->setEnabled((node->state & (MF_GRAYED | MF_DISABLED)) == 0);
}

void FrameWidget::SyncMenuItem(int id) {
    for (QAction* action : ActionsFor(id))
        ApplyMenuState(action, id);
}

void FrameWidget::ApplyCursor() {
    // The hourglass comes and goes around every repaint: each picture is made once, so that
    // the screen is not handed a new cursor each time.
    const HCURSOR handle = GetCursor();
    const CursorData* found = FindCursor(handle);
    const CursorData key = found ? *found : CursorData{};
    auto it = std::find_if(cursors_.begin(), cursors_.end(),
                           [&key](const auto& made) { return made.first == key; });
    if (it == cursors_.end()) {
        cursors_.emplace_back(key, QtCursorOf(handle));
        it = std::prev(cursors_.end());
    }
    view_.setCursor(it->second);
}

void FrameWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (size() != expected_geometry_.size())
        ReportFrameResized(hwnd_, {width(), height()});
}

void FrameWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    const QPoint at = geometry().topLeft();
    if (at != expected_geometry_.topLeft())
        ReportFrameMoved(hwnd_, {at.x(), at.y()});
}

void FrameWidget::closeEvent(QCloseEvent* event) {
    // The window's procedure decides: DefWindowProc destroys the window on WM_CLOSE.
    event->ignore();
    PostMessage(hwnd_, WM_CLOSE);
}

FrameWidget* FrameOf(HWND hwnd) {
    WindowEntry* e = FindWindow(hwnd);
    auto* host = e ? dynamic_cast<FrameHost*>(e->host.get()) : nullptr;
    return host ? host->widget() : nullptr;
}

std::unique_ptr<WindowHost> CreateFrameHost(HWND hwnd) {
    return std::make_unique<FrameHost>(hwnd);
}

// --- the loop's side of Qt ---

}  // namespace platform::detail

namespace platform {

void ShowPaintedNow() {
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

}  // namespace platform

namespace platform::detail {

void ProcessPlatformEvents(bool wait) {
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

bool IsOffscreen() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() == QStringLiteral("offscreen");
}

}  // namespace platform::detail
