// The client view: shows a top-level window's picture with its children composed on it, and
// turns Qt's mouse and key input into queued messages for the window under the pointer.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <span>
#include <vector>

#include "platform/font_qt.h"
#include "platform/qtframe.h"
#include "platform/qtkeys.h"
#include "platform/sharpface.h"
#include "platform/syscolor.h"
#include "platform/windowtable.h"

namespace platform::detail {
namespace {

QColor ToQt(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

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
    painter.drawRect(strip.adjusted(0, 0, -1, -1));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(h * 6 / 10);
    painter.setFont(font);
    painter.setPen(ToQt(GetSysColor(SysColor::CaptionText)));
    painter.drawText(strip, Qt::AlignCenter, QString::fromStdString(child.caption));
}

// The pixels of a text's box that drawing the text changed: its glyphs.
bool IsInk(const SharpText& text, std::size_t i) {
    return text.shown[i] != text.under[i];
}

// Whether a later text, drawn over `p`, explains why the pixel there now shows `surface_pixel`
// where an earlier text left `was`: its glyphs drew over it, or its opaque background did
// (the legend's names, whose cells reach into the name above).
bool DrawnOverBy(const SharpText& later, Point p, std::uint32_t was, std::uint32_t surface_pixel) {
    const Rect b = later.box;
    if (p.x < b.left || p.x >= b.right || p.y < b.top || p.y >= b.bottom)
        return false;
    const std::size_t i =
        std::size_t(p.y - b.top) * std::size_t(b.Width()) + std::size_t(p.x - b.left);
    return later.shown[i] == surface_pixel && (later.under[i] == was || later.fill.Contains(p));
}

// Whether the glyphs of texts[n] still show as drawing them left them. Only the glyphs count:
// a neighbour may have drawn into the rest of the box since, and a glyph pixel that a later
// text drew over (its cell reaching into this one's) is taken back by the sharp drawing.
bool StillShown(const Surface& surface, std::span<const SharpText> texts, std::size_t n) {
    const SharpText& text = texts[n];
    const Rect b = text.box;
    if (b.left < 0 || b.top < 0 || b.right > surface.width() || b.bottom > surface.height())
        return false;
    const std::size_t width = std::size_t(b.Width());
    for (int y = b.top; y < b.bottom; ++y) {
        const auto row = surface.Row(y).subspan(std::size_t(b.left), width);
        const std::size_t at = std::size_t(y - b.top) * width;
        for (std::size_t x = 0; x < width; ++x) {
            if (!IsInk(text, at + x) || row[x] == text.shown[at + x])
                continue;
            const Point p{b.left + int(x), y};
            const auto later = texts.subspan(n + 1);
            if (std::none_of(later.begin(), later.end(), [&](const SharpText& l) {
                    return DrawnOverBy(l, p, text.shown[at + x], row[x]);
                }))
                return false;
        }
    }
    return true;
}

// The surface's picture with the glyphs of the texts to be drawn sharp taken out again, each
// glyph pixel showing what lay there before its text (the first text's, where glyphs meet).
QImage WithoutGlyphs(const Surface& surface, const std::vector<SharpText>& texts) {
    QImage clean = ImageOf(surface).copy();
    for (auto t = texts.rbegin(); t != texts.rend(); ++t) {
        const std::size_t width = std::size_t(t->box.Width());
        for (int y = t->box.top; y < t->box.bottom; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(clean.scanLine(y)) + t->box.left;
            const std::size_t at = std::size_t(y - t->box.top) * width;
            for (std::size_t x = 0; x < width; ++x) {
                if (IsInk(*t, at + x))
                    row[x] = t->under[at + x];
            }
        }
    }
    return clean;
}

// On a screen of more device pixels than the program's, the surface shows each of its pixels
// as a block: its texts are drawn again at the screen's resolution, over the picture without
// their blocky glyphs. A text whose glyphs have changed since is dropped.
void DrawSurfaceWithSharpTexts(QPainter& painter, Surface& surface, QPoint origin) {
    std::vector<SharpText>& texts = surface.SharpTexts();
    std::vector<bool> shown(texts.size());
    for (std::size_t n = 0; n < texts.size(); ++n)
        shown[n] = StillShown(surface, texts, n);
    std::size_t kept = 0;
    for (std::size_t n = 0; n < texts.size(); ++n) {
        if (shown[n] && kept++ != n)
            texts[kept - 1] = std::move(texts[n]);
    }
    texts.resize(kept);
    painter.drawImage(origin, WithoutGlyphs(surface, texts));
    for (const SharpText& t : texts) {
        const QRect box(origin.x() + t.box.left, origin.y() + t.box.top, t.box.Width(),
                        t.box.Height());
        const QString text = ToQString(t.text);
        const SharpFace face = SharpFaceFor(t.font, text);
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        painter.setFont(face.font);
        painter.setPen(ToQt(t.color));
        painter.translate(origin + QPoint(t.baseline.x, t.baseline.y));
        painter.scale(face.narrowing, 1.0);
        painter.drawText(QPointF(0, 0), text);
        painter.restore();
    }
}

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
    for (auto it = e->children.rbegin(); it != e->children.rend(); ++it) {
        const WindowEntry* c = FindWindow(*it);
        if (!c || !c->visible || c->host || !c->rect.Contains(p))
            continue;
        const Rect client = ChildClientRect(*c);
        if (!client.Contains(p))
            return {*it, {p.x - c->rect.left, p.y - c->rect.top}, true};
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
    static HWND hwnd = 0;
    return hwnd;
}

struct KeyPair {
    int qt;
    WPARAM vk;
};
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
};

}  // namespace

// --- painting and composing ---

void PaintWindowTree(QPainter& painter, HWND hwnd, QPoint origin) {
    const WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return;
    Surface& surface = *e->surface;
    if (surface.width() > 0 && surface.height() > 0) {
        if (painter.device()->devicePixelRatio() > 1.0 && !surface.SharpTexts().empty())
            DrawSurfaceWithSharpTexts(painter, surface, origin);
        else
            painter.drawImage(origin, ImageOf(surface));
    }
    const QRect clip(origin, QSize(surface.width(), surface.height()));
    for (HWND child_handle : e->children) {
        const WindowEntry* child = FindWindow(child_handle);
        if (!child || !child->visible || child->host)
            continue;
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
        if (child->HasCaption())
            PaintCaption(painter, *child, origin);
        const Rect client = ChildClientRect(*child);
        PaintWindowTree(painter, child_handle, origin + QPoint(client.left, client.top));
        painter.restore();
    }
}

Surface ComposePicture(HWND hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    if (!e)
        return {};
    Surface picture(e->surface->width(), e->surface->height());
    if (picture.width() == 0 || picture.height() == 0)
        return picture;
    QImage image(reinterpret_cast<uchar*>(picture.Pixels().data()), picture.width(),
                 picture.height(), picture.width() * 4, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintWindowTree(painter, hwnd, QPoint(0, 0));
    return picture;
}

// --- the client view ---

ClientView::ClientView(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    // The picture is opaque: the window colour is needed only where it does not reach.
    const WindowEntry* e = FindWindow(hwnd_);
    if (!e || e->surface->width() < width() || e->surface->height() < height())
        painter.fillRect(rect(), ToQt(GetSysColor(SysColor::Window)));
    PaintWindowTree(painter, hwnd_, QPoint(0, 0));
}

bool ClientView::DragCaption(QMouseEvent* event, Point at) {
    if (drag_.child && !IsWindow(drag_.child))
        drag_ = {};
    if (!drag_.child)
        return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        drag_ = {};
    } else if (event->type() == QEvent::MouseMove) {
        const Point parent_origin = ClientToTopLevel(GetParent(drag_.child), {0, 0});
        PostMessage(
            drag_.child, kCaptionDragMessage, 0,
            MakeLong(at.x - parent_origin.x - drag_.grab.x, at.y - parent_origin.y - drag_.grab.y));
    }
    return true;
}

void ClientView::DeliverMouse(QMouseEvent* event, bool double_click) {
    const QPoint qat = event->position().toPoint();
    const Point at{qat.x(), qat.y()};
    if (DragCaption(event, at))
        return;
    // Without a capture, a pointer that Qt still reports outside the client area (a button
    // held down from inside) is over some other window: none of ours sees it.
    if (!rect().contains(qat))
        return;
    const Hit hit = HitTest(hwnd_, at);
    if (!hit.hwnd || !IsWindowEnabled(hit.hwnd))
        return;
    if (hit.caption) {
        if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
            drag_ = {hit.hwnd, hit.client};
        }
        return;
    }
    const WindowEntry* target = FindWindow(hit.hwnd);
    const bool right = event->button() == Qt::RightButton;
    UINT message = WM_MOUSEMOVE;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (event->button() != Qt::LeftButton && !right)
                return;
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
    const char32_t typed = text.isEmpty() ? 0 : text.toUcs4().value(0);
    if (vk == 0 && typed == 0)
        return;
    if (const HWND target = KeyTarget(hwnd_))
        PostMessage(target, WM_KEYDOWN, vk, KeyParam(*event));
}

void ClientView::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat())
        return;
    const WPARAM vk = VirtualKeyOf(event->key());
    if (const HWND target = KeyTarget(hwnd_); vk != 0 && target)
        PostMessage(target, WM_KEYUP, vk, 0);
}

int QtKeyOf(WPARAM vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return static_cast<int>(vk);
    if (vk >= VK_F1 && vk < VK_F1 + 12)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    for (const KeyPair& k : kKeys) {
        if (k.vk == vk)
            return k.qt;
    }
    return 0;
}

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

}  // namespace platform::detail
