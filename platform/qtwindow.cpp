/*
 * Shows the layer's windows through Qt and turns Qt's input into window messages. A top-level
 * window gets a Qt frame with menu bar, scroll bars and one client view, into which the surfaces
 * of its unhosted child windows are painted as a tree. Mouse events are hit-tested down the same
 * tree, keys go to the focus window, and both are posted rather than sent. Geometry, scroll
 * positions and menu marks belong to the window and menu tables; the widgets are synced from them,
 * so they must be synced again after each change. Windows are looked up by handle, since one may
 * be gone.
 */
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <optional>

#include "platform/cursortable.h"
#include "platform/menutable.h"
#include "platform/qtframe.h"
#include "platform/syscolor.h"
#include "platform/windowtable.h"

namespace platform::detail {
namespace {

QColor ToQt(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The image refers to the surface's pixels and does not copy them, so the surface must outlive it
// and keep its size meanwhile. Rows follow each other without padding, 4 bytes to a pixel.
QImage ImageOf(const Surface& s) {
    return QImage(reinterpret_cast<const uchar*>(s.Pixels().data()), s.width(), s.height(),
                  s.width() * 4, QImage::Format_RGB32);
}

// The layer draws the caption strip of a child window itself: the desktop only frames
// top-level windows.
void PaintCaption(QPainter& painter, const WindowEntry& child, QPoint origin) {
    const int h = GetSystemMetrics(SM_CYCAPTION);
    const QRect strip(origin.x() + child.rect.left, origin.y() + child.rect.top, child.rect.Width(),
                      h);
    painter.fillRect(strip, ToQt(GetSysColor(SysColor::ActiveCaption)));
    painter.setPen(ToQt(GetSysColor(SysColor::WindowFrame)));
    // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle to the right and
    // below. Taking 1 off both sides keeps it inside the strip.
    painter.drawRect(strip.adjusted(0, 0, -1, -1));
    QFont font(QStringLiteral("DejaVu Sans"));
    // The text takes six tenths of the strip's height: 12 pixels in a strip of 20.
    font.setPixelSize(h * 6 / 10);
    painter.setFont(font);
    painter.setPen(ToQt(GetSysColor(SysColor::CaptionText)));
    painter.drawText(strip, Qt::AlignCenter, QString::fromStdString(child.caption));
}

// The result of HitTest. A zero hwnd means that no window was found. With caption set, client
// counts from the corner of the child's whole rectangle, not of its client area, which is what a
// caption drag needs as its grab point.
struct Hit {
    HWND hwnd = 0;
    Point client;
    bool caption = false;
};

// The shown window under `p` (client coordinates of `hwnd`): the topmost child, deepest first.
Hit HitTest(HWND hwnd, Point p) {
    const WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return {};
    // Children are painted from first to last, so the last one lies on top and must be asked
    // first.
    for (auto it = e->children.rbegin(); it != e->children.rend(); ++it) {
        const WindowEntry* c = FindWindow(*it);
        // A child with a host is shown by its own Qt widget and is not part of this tree;
        // PaintWindowTree leaves it out in the same way.
        if (!c || !c->visible || c->host || !c->rect.Contains(p))
            continue;
        const Rect client = ChildClientRect(*c);
        // Inside the child's rectangle but outside its client area counts as the caption. With the
        // child at 10, 20, a point at 15, 25 gives 5, 5.
        if (!client.Contains(p))
            return {*it, {p.x - c->rect.left, p.y - c->rect.top}, true};
        // The search goes on in the child with the point moved to the child's client coordinates.
        // It does not come back to the siblings below, so a covered window is not hit.
        return HitTest(*it, {p.x - client.left, p.y - client.top});
    }
    return {hwnd, p, false};
}

WPARAM KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The window that received the last button press, for telling double clicks apart.
HWND& LastPressWindow() {
    // Only the handle is kept, so the window may be gone by the next press; the handle is compared
    // and not looked up.
    static HWND hwnd = 0;
    return hwnd;
}

struct KeyPair {
    int qt;
    WPARAM vk;
};
// Both directions take the first match, so the order matters: VK_TAB gives Key_Tab and not
// Key_Backtab, VK_RETURN gives Key_Return and not Key_Enter. A new key with a code already listed
// belongs after the present one.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
};

// A handle that is not in the cursor table gives the arrow.
QCursor QtCursorOf(HCURSOR cursor) {
    const CursorData* data = FindCursor(cursor);
    if (!data || data->kind == CursorKind::Arrow)
        return QCursor(Qt::ArrowCursor);
    if (data->kind == CursorKind::Hourglass)
        return QCursor(Qt::WaitCursor);
    // A set bit in the picture with a clear bit in the mask inverts the screen.
    QImage picture(data->width, data->height, QImage::Format_Mono);
    QImage mask(data->width, data->height, QImage::Format_Mono);
    picture.fill(0);
    mask.fill(0);
    for (int y = 0; y < data->height; ++y) {
        for (int x = 0; x < data->width; ++x) {
            const char c = data->rows[std::size_t(y)][std::size_t(x)];
            // '#' sets the bit in both images, '~' in the picture alone and 'o' in the mask alone;
            // another character leaves both clear. Each row must have at least width characters.
            picture.setPixel(x, y, (c == '#' || c == '~') ? 1 : 0);
            mask.setPixel(x, y, (c == '#' || c == 'o') ? 1 : 0);
        }
    }
    return QCursor(QBitmap::fromImage(picture), QBitmap::fromImage(mask), data->hot_spot.x,
                   data->hot_spot.y);
}

// Empty for an action that is no scroll step. The vertical names serve both bars, since Windows
// gives the horizontal codes the same values; the message tells the bars apart.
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

// Owns the frame widget of one top-level window and passes the layer's changes on to it. The
// widget reads the new state from the window table itself, so the table must be updated before
// these calls.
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
    void PictureChanged() override {
        // On a real screen the picture shows at once, even deep inside a long operation that
        // keeps the loop from running (the title window while the map loads).
        if (IsOffscreen()) {
            // update only asks for a later paint, and Qt merges several such requests into one;
            // repaint paints before it returns.
            widget_->view().update();
        } else {
            widget_->view().repaint();
        }
    }
    void CursorChanged() override { widget_->ApplyCursor(); }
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
        // Without a real screen there is nothing to wait for.
        if (IsOffscreen())
            return;
        QElapsedTimer timer;
        timer.start();
        // Ends when the window is exposed, is minimized, has no native window, or after about 500
        // ms, so a desktop that never exposes it cannot hang the program. Clicks and keys stay
        // queued during the wait, and each turn processes events for at most about 20 ms.
        while (!widget_->isMinimized() && widget_->windowHandle() &&
               !widget_->windowHandle()->isExposed() && timer.elapsed() < 500) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        }
    }

    std::unique_ptr<FrameWidget> widget_;
};

}  // namespace

// --- painting and composing ---

void PaintWindowTree(QPainter& painter, HWND hwnd, QPoint origin) {
    // Paints the window's own surface first and then its children over it, each with its own
    // children. Hit testing relies on this order.
    const WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return;
    const Surface& surface = *e->surface;
    if (surface.width() > 0 && surface.height() > 0) {
        painter.drawImage(origin, ImageOf(surface));
    }
    const QRect clip(origin, QSize(surface.width(), surface.height()));
    for (HWND child_handle : e->children) {
        const WindowEntry* child = FindWindow(child_handle);
        if (!child || !child->visible || child->host)
            continue;
        // The clip is narrowed to this window for the child and restored afterwards, so that it
        // does not carry over to the next sibling. As each level intersects with the one above, a
        // grandchild cannot paint outside any of its ancestors.
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
        if (child->HasCaption())
            PaintCaption(painter, *child, origin);
        // The caption is placed from the parent's origin, the child's contents from its client
        // area: origin 10, 10 and a client corner at 5, 25 give 15, 35.
        const Rect client = ChildClientRect(*child);
        PaintWindowTree(painter, child_handle, origin + QPoint(client.left, client.top));
        painter.restore();
    }
}

// Gives the window's picture with its unhosted children as a new surface, without using a widget.
// An unknown window gives an empty surface.
Surface ComposePicture(HWND hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return {};
    Surface picture(e->surface->width(), e->surface->height());
    // Qt cannot paint on an image without pixels, so an empty picture is returned before a painter
    // is made.
    if (picture.width() == 0 || picture.height() == 0)
        return picture;
    // The image lies over the picture's own pixels, so what the painter draws ends up in the
    // returned surface without a copy.
    QImage image(reinterpret_cast<uchar*>(picture.Pixels().data()), picture.width(),
                 picture.height(), picture.width() * 4, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintWindowTree(painter, hwnd, QPoint(0, 0));
    return picture;
}

// --- the client view ---

ClientView::ClientView(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    // Qt no longer clears the background, so paintEvent has to cover the whole widget; it does so
    // with its first fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is down, and WM_MOUSEMOVE would be
    // missing for the rest.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

bool ClientView::event(QEvent* event) {
    // Tab belongs to the program (dialog keyboard handling), not to Qt's focus chain.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

void ClientView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQt(GetSysColor(SysColor::Window)));
    PaintWindowTree(painter, hwnd_, QPoint(0, 0));
}

// Returns true when a caption drag is under way and has used up the event. While it lasts no
// window gets mouse messages, and the button release ends it.
bool ClientView::DragCaption(QMouseEvent* event, Point at) {
    // The dragged window may have been destroyed since the last event; the drag is then dropped
    // and the event is delivered as usual.
    if (drag_.child && !IsWindow(drag_.child))
        drag_ = {};
    if (!drag_.child)
        return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        drag_ = {};
    } else if (event->type() == QEvent::MouseMove) {
        // The mouse is in view coordinates, while the new corner is wanted in the parent's client
        // area. Mouse at 120, 80, parent at 10, 20 and grab point 5, 5 give 105, 55. The child's
        // window procedure gets this as a message; nothing is moved here.
        const Point parent_origin = ClientToTopLevel(GetParent(drag_.child), {0, 0});
        PostMessage(
            drag_.child, kCaptionDragMessage, 0,
            MakeLong(at.x - parent_origin.x - drag_.grab.x, at.y - parent_origin.y - drag_.grab.y));
    }
    return true;
}

// A running drag comes first, since the mouse may by then be over another window. Then the window
// under the mouse is found, and a disabled one swallows the event instead of passing it to its
// parent.
void ClientView::DeliverMouse(QMouseEvent* event, bool double_click) {
    const QPoint qat = event->position().toPoint();
    const Point at{qat.x(), qat.y()};
    if (DragCaption(event, at))
        return;
    const Hit hit = HitTest(hwnd_, at);
    if (!hit.hwnd || !IsWindowEnabled(hit.hwnd))
        return;
    if (hit.caption) {
        // Only a left press on a caption starts a drag; other events there are dropped and reach
        // no window.
        if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
            drag_ = {hit.hwnd, hit.client};
        }
        return;
    }
    // Not null here: HitTest returns a handle only for a window it has found in the table.
    const WindowEntry* target = FindWindow(hit.hwnd);
    const bool right = event->button() == Qt::RightButton;
    UINT message = WM_MOUSEMOVE;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (event->button() != Qt::LeftButton && !right)
                return;
            // Qt's double click counts only if the last press went to the same window and its
            // class has CS_DBLCLKS. Otherwise it is delivered as a plain button press, so that no
            // press is lost.
            const bool dbl = double_click && LastPressWindow() == hit.hwnd &&
                             (target->window_class.style & CS_DBLCLKS);
            message = right ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN)
                            : (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
            LastPressWindow() = hit.hwnd;
            break;
        }
        case QEvent::MouseButtonRelease:
            if (event->button() != Qt::LeftButton && !right)
                return;
            message = right ? WM_RBUTTONUP : WM_LBUTTONUP;
            break;
        default:
            break;
    }
    // The flags hold the buttons that are down after the event: a left press carries MK_LBUTTON,
    // its release does not.
    PostMessage(hit.hwnd, message, KeyFlags(event->buttons(), event->modifiers()),
                MakePointParam(hit.client));
}

void ClientView::mousePressEvent(QMouseEvent* event) {
    DeliverMouse(event, false);
}
void ClientView::mouseReleaseEvent(QMouseEvent* event) {
    DeliverMouse(event, false);
}
void ClientView::mouseDoubleClickEvent(QMouseEvent* event) {
    DeliverMouse(event, true);
}
void ClientView::mouseMoveEvent(QMouseEvent* event) {
    DeliverMouse(event, false);
}

void ClientView::wheelEvent(QWheelEvent* event) {
    const WindowEntry* e = FindWindow(hwnd_);
    if (!e || !e->vbar.Shown())
        return;
    // A usual wheel notch is 120 units and so gives 3 line messages; -120 gives 3 lines down. A
    // delta smaller than 40 divides to 0 and posts nothing, not even the end of scrolling.
    const int steps = event->angleDelta().y() / 40;
    for (int i = 0; i < std::abs(steps); ++i) {
        PostMessage(hwnd_, WM_VSCROLL, steps > 0 ? SB_LINEUP : SB_LINEDOWN,
                    MakeScrollParam(e->vbar.pos));
    }
    if (steps != 0)
        PostMessage(hwnd_, WM_VSCROLL, SB_ENDSCROLL, MakeScrollParam(e->vbar.pos));
}

namespace {
// Key messages go to the focus window when it lies in this top-level window.
HWND KeyTarget(HWND top) {
    const HWND focus = GetFocus();
    const HWND target = focus && TopLevelOf(focus) == top ? focus : top;
    return IsWindowEnabled(target) ? target : 0;
}
}  // namespace

void ClientView::keyPressEvent(QKeyEvent* event) {
    const WPARAM vk = VirtualKeyOf(event->key());
    const QString text = event->text();
    // The text is read as whole code points, so a character stored as two UTF-16 units counts as
    // one. Only the first is used.
    const char32_t typed = text.isEmpty() ? 0 : text.toUcs4().value(0);
    // A punctuation key may have no virtual key code and still type a character; a cursor key is
    // the other way round. Only a key with neither is dropped.
    if (vk == 0 && typed == 0)
        return;
    if (const HWND target = KeyTarget(hwnd_))
        PostMessage(target, WM_KEYDOWN, vk, static_cast<LPARAM>(typed));
}

void ClientView::keyReleaseEvent(QKeyEvent* event) {
    // A held key makes Qt send a release before each repeated press. Dropping those gives the
    // window several WM_KEYDOWN and a single WM_KEYUP.
    if (event->isAutoRepeat())
        return;
    const WPARAM vk = VirtualKeyOf(event->key());
    if (const HWND target = KeyTarget(hwnd_); vk != 0 && target)
        PostMessage(target, WM_KEYUP, vk, 0);
}

// --- the frame ---

FrameWidget::FrameWidget(HWND hwnd)
    : QWidget(nullptr),
      hwnd_(hwnd),
      view_(hwnd, this),
      hbar_(Qt::Horizontal, this),
      vbar_(Qt::Vertical, this) {
    // The window must already be in the table when its frame is made, because the entry is used at
    // once without a test.
    const WindowEntry* e = FindWindow(hwnd);
    // CustomizeWindowHint turns off the desktop's default decorations, so the title and buttons
    // have to be asked for one by one below.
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
    // The frame hands its focus to the view, the widget that turns keys into messages. For the
    // same reason the scroll bars take no focus.
    setFocusProxy(&view_);
    for (ScrollBarKind kind : {SB_HORZ, SB_VERT}) {
        QScrollBar& b = bar(kind);
        b.setFocusPolicy(Qt::NoFocus);
        // The filter lets the frame see the mouse release on a bar, which ScrollReleased needs.
        b.installEventFilter(this);
        connect(&b, &QAbstractSlider::actionTriggered, this,
                [this, kind](int action) { ScrollActionTriggered(kind, action); });
    }
    Relayout();
    SyncScrollBars();
    ApplyCursor();
}

// One command id can stand at several places in the menu, so there may be several actions, or
// none.
std::vector<QAction*> FrameWidget::ActionsFor(int id) const {
    std::vector<QAction*> out;
    const auto [first, last] = actions_.equal_range(id);
    for (auto it = first; it != last; ++it)
        out.push_back(it->second);
    return out;
}

// Works out the inner size from the window's outer rectangle. With 400 by 300, a border of 4 and a
// caption of 20, it is 392 by 272; a menu of 20 and scroll bars of 16 then leave 376 by 236 for
// the view. Sizes do not go below 0.
void FrameWidget::Relayout() {
    const WindowEntry* e = FindWindow(hwnd_);
    if (!e)
        return;
    const FrameInsets f = FrameInsetsOf(*e);
    const int width = std::max(0, e->rect.Width() - 2 * f.border);
    const int height = std::max(0, e->rect.Height() - f.caption - 2 * f.border);
    // Must be set before the size or position changes below: these raise resizeEvent and
    // moveEvent, which compare with it to tell the layer's own changes from the user's.
    expected_geometry_ =
        QRect(e->rect.left + f.border, e->rect.top + f.caption + f.border, width, height);
    if (!(e->style & WS_THICKFRAME)) {
        setFixedSize(width, height);
    }
    // A maximized or minimized frame has its geometry from the desktop, and setting it here would
    // disturb that state.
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
        // Changes that come from the table must not come back as signals from the bar.
        const QSignalBlocker blocker(b);
        b.setRange(s.min, s.max);
        // The page step is the visible size of the surface, which also sets the length of the
        // thumb.
        b.setPageStep(std::max(1, kind == SB_HORZ ? e->surface->width() : e->surface->height()));
        // During a drag the thumb stays with the mouse, even if the program sets the position
        // meanwhile.
        if (!b.isSliderDown())
            b.setValue(s.pos);
    }
}

// A thumb drag reports the slider's place and lets it stay. For a step or page, Qt has moved the
// slider but not yet the value, so putting the slider back to the program's position cancels the
// move, and the message lets the program decide.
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

// Runs from the event filter, before the bar itself handles the release. The slider therefore
// still counts as down after a thumb drag, which tells it from a click on an arrow or the trough;
// those get only the end message.
void FrameWidget::ScrollReleased(ScrollBarKind kind) {
    QScrollBar& b = bar(kind);
    if (b.isSliderDown()) {
        PostMessage(hwnd_, ScrollMessageOf(kind), SB_THUMBPOSITION,
                    MakeScrollParam(b.sliderPosition()));
    }
    PostMessage(hwnd_, ScrollMessageOf(kind), SB_ENDSCROLL,
                MakeScrollParam(GetScrollPos(hwnd_, kind)));
}

bool FrameWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == &hbar_)
            ScrollReleased(SB_HORZ);
        if (watched == &vbar_)
            ScrollReleased(SB_VERT);
    }
    // The base class does not filter anything out, so the bar still receives the release and can
    // let go of its thumb.
    return QWidget::eventFilter(watched, event);
}

namespace {
// A template because the top level is a QMenuBar and the levels below are QMenus, which share
// these calls but no base class that has them. Popups are entered recursively; only real items are
// passed to added.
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

// Searches depth first and returns the first item with the id, or null. Popups and separators do
// not match, whatever their id, but a popup's children are searched. The pointer goes into the
// menu's own nodes and is good only while these stay unchanged.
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
    // The map points to actions that go away with the menu bar, so it is emptied first.
    actions_.clear();
    menu_bar_.reset();
    const WindowEntry* e = FindWindow(hwnd_);
    const MenuData* menu = e ? FindMenu(e->menu) : nullptr;
    if (menu) {
        menu_bar_ = std::make_unique<QMenuBar>(this);
        // A native menu bar may be shown outside the window, but Relayout sets aside room for it
        // inside the frame.
        menu_bar_->setNativeMenuBar(false);
        menu_bar_->setEnabled(!e->disabled);
        AddMenuNodes(menu_bar_.get(), menu->bar, [this](QAction* action, int id) {
            // The action is entered under its id so that SyncMenuItem finds it later. The click
            // handler keeps the id and not the node, and looks the state up anew each time.
            actions_.emplace(id, action);
            ApplyMenuState(action, id);
            connect(action, &QAction::triggered, this, [this, action, id] {
                // The program sets check marks itself; undo Qt's own toggling.
                ApplyMenuState(action, id);
                PostMessage(hwnd_, WM_COMMAND, static_cast<WPARAM>(id), 0);
            });
        });
        // A child widget added to a window that is already visible stays hidden until it is shown.
        menu_bar_->show();
    }
    // Needed without a menu too, since the view then takes over the room of the old bar.
    Relayout();
}

// Copies the state from the menu table to the action; an id that is no longer in the menu leaves
// the action as it is.
void FrameWidget::ApplyMenuState(QAction* action, int id) {
    const WindowEntry* e = FindWindow(hwnd_);
    const MenuData* menu = e ? FindMenu(e->menu) : nullptr;
    const MenuNode* node = menu ? FindNode(menu->bar, id) : nullptr;
    if (!node)
        return;
    const bool checked = (node->state & MF_CHECKED) != 0;
    // Qt checks only an action that is checkable, so this must come before setChecked. An
    // unchecked item is left not checkable, so a click cannot toggle it.
    action->setCheckable(checked);
    action->setChecked(checked);
    action->setEnabled((node->state & (MF_GRAYED | MF_DISABLED)) == 0);
}

void FrameWidget::SyncMenuItem(int id) {
    for (QAction* action : ActionsFor(id))
        ApplyMenuState(action, id);
}

void FrameWidget::ApplyCursor() {
    view_.setCursor(QtCursorOf(GetCursor()));
}

// Only a size other than the one Relayout asked for is reported; otherwise the layer's own change
// would come back to it as the user's.
void FrameWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (size() != expected_geometry_.size())
        ReportFrameResized(hwnd_, {width(), height()});
}

void FrameWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The corner of the area inside the desktop's decoration, the same one expected_geometry_
    // holds, so the two can be compared.
    const QPoint at = geometry().topLeft();
    if (at != expected_geometry_.topLeft())
        ReportFrameMoved(hwnd_, {at.x(), at.y()});
}

void FrameWidget::closeEvent(QCloseEvent* event) {
    // The window's procedure decides: DefWindowProc destroys the window on WM_CLOSE.
    event->ignore();
    PostMessage(hwnd_, WM_CLOSE);
}

// Null for an unknown window, a window without a host, and one whose host is of another kind. The
// host keeps the widget, so the caller must not delete it.
FrameWidget* FrameOf(HWND hwnd) {
    WindowEntry* e = FindWindow(hwnd);
    auto* host = e ? dynamic_cast<FrameHost*>(e->host.get()) : nullptr;
    return host ? host->widget() : nullptr;
}

std::unique_ptr<WindowHost> CreateFrameHost(HWND hwnd) {
    return std::make_unique<FrameHost>(hwnd);
}

int QtKeyOf(WPARAM vk) {
    // Letters and digits have the same numbers in Qt and as virtual keys, so they need no table.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return static_cast<int>(vk);
    // The twelve function keys are consecutive on both sides: VK_F1 + 4 gives Key_F1 + 4, which is
    // F5.
    if (vk >= VK_F1 && vk < VK_F1 + 12)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    for (const KeyPair& k : kKeys) {
        if (k.vk == vk)
            return k.qt;
    }
    return 0;
}

// The reverse of QtKeyOf, except where two Qt keys share a code: Key_Enter becomes VK_RETURN, and
// that goes back to Key_Return. 0 means that there is no code for the key.
WPARAM VirtualKeyOf(int qt_key) {
    if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) ||
        (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)) {
        return static_cast<WPARAM>(qt_key);
    }
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) {
        return VK_F1 + static_cast<WPARAM>(qt_key - Qt::Key_F1);
    }
    for (const KeyPair& k : kKeys) {
        if (k.qt == qt_key)
            return k.vk;
    }
    return 0;
}

// --- the loop's side of Qt ---

void ProcessPlatformEvents(bool wait) {
    // Before the Qt application exists, or after it is gone, there are no events, and waiting for
    // one would make no sense.
    if (!QCoreApplication::instance())
        return;
    // With wait set, this blocks until an event arrives; otherwise it handles what is pending and
    // returns.
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

bool IsOffscreen() {
    // The cast fails when there is no application or it has no GUI, and the answer is then false
    // without asking for a platform name.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() == QStringLiteral("offscreen");
}

}  // namespace platform::detail
