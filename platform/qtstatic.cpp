// Static texts, frames (the program's drawing boxes) and the program's icon.
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <algorithm>

#include "platform/paint.h"
#include "platform/qtcontrol.h"

namespace platform::detail {
namespace {

class FrameView final : public QWidget {
public:
    FrameView(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        const WindowEntry* e = FindWindow(hwnd_);
        if (!e)
            return;
        const Surface& s = *e->surface;
        if (s.width() > 0 && s.height() > 0) {
            const Rect client = ChildClientRect(*e);
            painter.drawImage(QPoint(client.left - e->rect.left, client.top - e->rect.top),
                              QImage(reinterpret_cast<const uchar*>(s.Pixels().data()), s.width(),
                                     s.height(), s.width() * 4, QImage::Format_RGB32));
        }
    }

private:
    HWND hwnd_;
};

// The program's icon: a small globe with a map pin, drawn to fit the control.
QPixmap ProgramIcon(QSize size) {
    const int side = std::max(8, std::min(size.width(), size.height()));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(70, 130, 200));
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    p.setBrush(QColor(60, 160, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(side * 0.2, side * 0.25, side * 0.35, side * 0.3));
    p.drawEllipse(QRectF(side * 0.5, side * 0.55, side * 0.3, side * 0.25));
    p.setPen(QPen(QColor(255, 255, 255, 140), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(side * 0.3, 1, side * 0.4, side - 2));
    p.drawLine(QPointF(1, side / 2.0), QPointF(side - 1, side / 2.0));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(220, 0, 0));
    p.drawEllipse(QRectF(side * 0.55, side * 0.12, side * 0.22, side * 0.22));
    return pixmap;
}

// A folder's path cut to `width`: its first folder, "...", and as many of its last folders as
// fit, so the folder's own name shows ("/home/.../share/terravex"); a text that is no path
// gives way in its middle.
QString Shortened(const QString& text, const QFontMetrics& metrics, int width) {
    if (!text.startsWith(u'/'))
        return metrics.elidedText(text, Qt::ElideMiddle, width);
    const QStringList parts = text.split(u'/');  // "", "home", ..., "terravex"
    const QString head = QStringLiteral("/") + parts.value(1) + QStringLiteral("/\u2026");
    QString tail;
    for (qsizetype i = parts.size() - 1; i > 1; --i) {
        const QString longer = QStringLiteral("/") + parts[i] + tail;
        if (metrics.horizontalAdvance(head + longer) > width)
            break;
        tail = longer;
    }
    if (tail.isEmpty())
        return metrics.elidedText(text, Qt::ElideLeft, width);
    return head + tail;
}

class StaticControl final : public Control {
public:
    StaticControl(HWND hwnd, ControlKind kind, UINT style, QWidget* parent, std::string_view text)
        : Control(hwnd, kind, style) {
        if (kind == ControlKind::Frame) {
            widget_ = new FrameView(hwnd, parent);
        } else {
            auto* label =
                new QLabel(kind == ControlKind::Icon ? QString() : ToQString(text), parent);
            label->setAttribute(Qt::WA_TranslucentBackground);
            Qt::Alignment align = Qt::AlignTop | Qt::AlignLeft;
            if (style & SS_CENTER)
                align = Qt::AlignTop | Qt::AlignHCenter;
            if (style & SS_RIGHT)
                align = Qt::AlignTop | Qt::AlignRight;
            label->setAlignment(align);
            if (kind == ControlKind::Icon) {
                label->setPixmap(ProgramIcon(Geometry().size()));
                label->setAlignment(Qt::AlignCenter);
            }
            label_ = label;
            widget_ = label;
            text_ = kind == ControlKind::Icon ? QString() : ToQString(text);
        }
        widget_->setGeometry(Geometry());
        SetCaption(text);
    }
    ~StaticControl() override { delete widget_; }

    QWidget* widget() override { return widget_; }
    void SetText(std::string_view text) override {
        text_ = ToQString(text);
        if (label_)
            label_->setText(text_);
        SetCaption(text);
        Fit();
    }
    void Place() override {
        widget_->setGeometry(Geometry());
        Fit();
    }
    void Shown() override { Fit(); }
    void Paint() override {
        // A frame is the program's drawing box: BeginPaint clears it with the class background.
        WindowContext paint = BeginPaint(hwnd());
        paint.End();
    }

private:
    // A left-aligned text wider than its box takes the free room to its right, up to the next
    // control beside it or the dialog's edge, so that it shows whole where there is room.
    // Where there is none, it gives way to "...": a folder's path keeps its first folder and
    // its end, where the folder's own name is; the whole text shows as the tip.
    void Fit() {
        if (!label_ || kind() != ControlKind::Static || (style() & (SS_CENTER | SS_RIGHT)))
            return;
        const QRect box = Geometry();
        const QFontMetrics metrics = label_->fontMetrics();
        const int needed = metrics.horizontalAdvance(text_);
        label_->setText(text_);
        label_->setToolTip(QString());
        if (needed <= box.width()) {
            label_->setGeometry(box);
            return;
        }
        int limit = label_->parentWidget() ? label_->parentWidget()->width() : box.right() + 1;
        if (const WindowEntry* d = FindWindow(GetParent(hwnd()))) {
            for (HWND other : d->children) {
                const Rect r = GetWindowRect(other);
                if (other != hwnd() && r.left >= box.right() + 1 && r.top < box.bottom() + 1 &&
                    r.bottom > box.top())
                    limit = std::min(limit, r.left);
            }
        }
        const int width = std::max(box.width(), std::min(needed, limit - box.left()));
        label_->setGeometry(box.left(), box.top(), width, box.height());
        if (needed > width) {
            label_->setText(Shortened(text_, metrics, width));
            label_->setToolTip(text_);
        }
    }

    QWidget* widget_ = nullptr;
    QLabel* label_ = nullptr;
    QString text_;  // the whole text, as the program set it
};

}  // namespace

std::unique_ptr<Control> MakeStaticControl(HWND hwnd, ControlKind kind, UINT style, QWidget* parent,
                                           std::string_view text) {
    return std::make_unique<StaticControl>(hwnd, kind, style, parent, text);
}

}  // namespace platform::detail
