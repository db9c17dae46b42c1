// The Qt host of a dialog window.
#include "platform/qtdialog.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QWindow>

#include "platform/application.h"
#include "platform/dialoginternal.h"
#include "platform/qtframe.h"
#include "platform/qtkeys.h"
#include "platform/queue.h"
#include "platform/syscolor.h"
#include "platform/windowtable.h"

namespace platform::detail {
namespace {

QColor ToQt(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

class DialogHost final : public WindowHost {
public:
    explicit DialogHost(HWND hwnd) : widget_(std::make_unique<DialogWidget>(hwnd)) {}
    ~DialogHost() override { widget_->hide(); }

    void Show(int) override {
        widget_->SyncGeometry();
        widget_->show();
        if (!IsOffscreen()) {
            widget_->raise();
            widget_->activateWindow();
        }
    }
    void Hide() override { widget_->hide(); }
    void CaptionChanged(std::string_view caption) override {
        widget_->setWindowTitle(ToQString(caption));
    }
    void GeometryChanged() override { widget_->SyncGeometry(); }
    void ScrollBarsChanged() override {}
    void MenuChanged() override {}
    void MenuItemChanged(int) override {}
    void PictureChanged(Rect area) override {
        widget_->update(area.left, area.top, area.Width(), area.Height());
    }
    void CursorChanged() override {}
    void EnabledChanged(bool enabled) override { widget_->setEnabled(enabled); }
    void TakeFocus() override {
        if (widget_->isVisible())
            widget_->activateWindow();
    }

    DialogWidget* widget() { return widget_.get(); }

private:
    std::unique_ptr<DialogWidget> widget_;
};

// The letter after the single "&" of a menu title, lower case; none for a title without one.
QChar MnemonicOf(const QString& title) {
    for (qsizetype i = 0; i + 1 < title.size(); ++i) {
        if (title[i] != u'&')
            continue;
        if (title[i + 1] != u'&')
            return title[i + 1].toLower();
        ++i;
    }
    return {};
}

// Alt+letter in a modeless dialog opens the menu of the window that owns it, as on any
// desktop: the dialog takes no Alt combination for text.
void OpenOwnerMenu(HWND dialog, QChar letter) {
    const WindowEntry* e = FindWindow(dialog);
    const HWND owner = e ? TopLevelOf(e->parent) : 0;
    FrameWidget* frame = owner && IsWindowEnabled(owner) ? FrameOf(owner) : nullptr;
    QMenuBar* bar = frame ? frame->menu_bar() : nullptr;
    if (!bar || !bar->isEnabled())
        return;
    for (QAction* action : bar->actions()) {
        if (action->isEnabled() && action->isVisible() && MnemonicOf(action->text()) == letter) {
            SetFocus(owner);
            frame->activateWindow();
            bar->setActiveAction(action);
            return;
        }
    }
}

}  // namespace

QFont DialogFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

Size DialogFontBaseUnits() {
    if (!EnsureApplication())
        return {7, 14};
    // As the old platform measured them: the average width of the 52 letters, rounded, and the
    // font's height. The font's own average width (of its typical text) is narrower than most
    // words, so templates laid out in those units cut their texts.
    const QFontMetrics metrics(DialogFont());
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    return {std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height())};
}

bool& ForwardingKey() {
    static bool forwarding = false;
    return forwarding;
}

QString ToQString(std::string_view text) {
    // Plain ASCII reads the same either way; it is most of what lists hold.
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    const QString decoded = QString::fromUtf8(bytes);
    if (decoded.contains(QChar::ReplacementCharacter) && !bytes.contains("\xEF\xBF\xBD"))
        return QString::fromLatin1(bytes);
    return decoded;
}

std::string FromQString(const QString& text) {
    return text.toStdString();
}

DialogWidget::DialogWidget(HWND hwnd) : QWidget(nullptr), hwnd_(hwnd) {
    const WindowEntry* e = FindWindow(hwnd);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (e && e->HasCaption())
        flags |= Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    else
        flags |= Qt::FramelessWindowHint;
    setWindowFlags(flags);
    setFont(DialogFont());
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQt(GetSysColor(SysColor::ButtonFace)));
    setPalette(palette);
    if (e) {
        setWindowTitle(ToQString(e->caption));
        if (const FrameWidget* owner = FrameOf(TopLevelOf(e->parent)); owner) {
            winId();
            if (windowHandle() && owner->windowHandle())
                windowHandle()->setTransientParent(owner->windowHandle());
        }
    }
    SyncGeometry();
}

DialogWidget::~DialogWidget() {
    // Widgets still here go with the dialog's own children; they no longer report to it.
    for (const auto& [watched, control] : controls_)
        watched->disconnect(this);
    controls_.clear();
}

void DialogWidget::SyncGeometry() {
    const WindowEntry* e = FindWindow(hwnd_);
    if (!e)
        return;
    const FrameInsets f = FrameInsetsOf(*e);
    const QRect client(e->rect.left + f.left, e->rect.top + f.top, e->surface->width(),
                       e->surface->height());
    // The offscreen platform takes no size hints; elsewhere the user may not resize a dialog.
    if (!IsOffscreen())
        setFixedSize(client.size());
    if (geometry() != client)
        setGeometry(client);
}

void DialogWidget::AdoptControl(QWidget* widget, HWND control) {
    Watch(widget, control);
    for (QWidget* inner : widget->findChildren<QWidget*>())
        Watch(inner, control);
}

void DialogWidget::Watch(QWidget* widget, HWND control) {
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setContextMenuPolicy(Qt::NoContextMenu);
    widget->installEventFilter(this);
    controls_[widget] = control;
    connect(widget, &QObject::destroyed, this, [this](QObject* gone) { controls_.erase(gone); });
}

void DialogWidget::ForgetControl(QWidget* widget) {
    std::erase_if(controls_, [widget](const auto& entry) {
        return entry.first == widget || widget->isAncestorOf(qobject_cast<QWidget*>(entry.first));
    });
}

void DialogWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (const WindowEntry* e = FindWindow(hwnd_)) {
        const Surface& s = *e->surface;
        if (s.width() > 0 && s.height() > 0) {
            painter.drawImage(QPoint(0, 0),
                              QImage(reinterpret_cast<const uchar*>(s.Pixels().data()), s.width(),
                                     s.height(), s.width() * 4, QImage::Format_RGB32));
        }
    }
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // The dialog's procedure decides: the default handling turns WM_CLOSE into Cancel.
    event->ignore();
    PostMessage(hwnd_, WM_CLOSE);
}

void DialogWidget::PostKey(QKeyEvent* event, bool press) {
    // A key handed to a control's widget that the widget leaves (Shift alone, a function key)
    // comes up to the dialog: it was the dialog's already, so posting it again would hand it
    // to the control again, without end.
    if (ForwardingKey())
        return;
    const bool back_tab = event->key() == Qt::Key_Backtab ||
                          (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    const WPARAM vk = back_tab ? VK_TAB : VirtualKeyOf(event->key());
    const LPARAM param = KeyParam(*event) | (back_tab ? KF_SHIFT : 0);
    if (vk == 0 && KeyCharOf(param) == 0)
        return;
    const bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
    if ((param & KF_ALT) && !(param & KF_CONTROL) && letter) {
        if (press && !IsModalDialog(hwnd_))
            OpenOwnerMenu(hwnd_, QChar(static_cast<char16_t>(vk)).toLower());
        return;
    }
    // The dialog hands the key to the control that has the focus when the loop reaches it.
    // The screen sends the dialog its keys, so the focus is in it by then: a menu of the
    // owner closed with Esc leaves the focus with the owner, which takes no dialog keys.
    const HWND target = hwnd_;
    const HWND focus = GetFocus();
    if (press && !(focus && TopLevelOf(focus) == hwnd_))
        PostMessage(hwnd_, kWindowActivatedMessage);
    if (press) {
        PostMessage(target, WM_KEYDOWN, vk, param);
    } else if (!event->isAutoRepeat() && vk != 0) {
        PostMessage(target, WM_KEYUP, vk, 0);
    }
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    PostKey(event, true);
}

void DialogWidget::keyReleaseEvent(QKeyEvent* event) {
    PostKey(event, false);
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (ForwardingKey())
                return false;
            PostKey(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress);
            return true;
        case QEvent::ShortcutOverride:
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto it = controls_.find(watched);
            if (it != controls_.end() && IsWindowEnabled(it->second))
                PostMessage(it->second, kTakeFocusMessage);
            return false;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}

void ShowKeyboardFocus(HWND dialog) {
    // Qt sets this itself only for a Tab it handles; the layer moves the focus itself.
    if (DialogWidget* widget = DialogWidgetOf(dialog))
        widget->setAttribute(Qt::WA_KeyboardFocusChange);
}

DialogWidget* DialogWidgetOf(HWND dialog) {
    WindowEntry* e = FindWindow(dialog);
    auto* host = e ? dynamic_cast<DialogHost*>(e->host.get()) : nullptr;
    return host ? host->widget() : nullptr;
}

std::unique_ptr<WindowHost> CreateDialogHost(HWND dialog) {
    return std::make_unique<DialogHost>(dialog);
}

}  // namespace platform::detail
