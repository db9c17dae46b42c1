/*
 * Builds the viewer's window around a HelpBrowser and turns buttons and keys into its Back,
 * Forward and Home calls. The browser owns the history and reports changes through a callback,
 * which enables or disables the two history buttons; its sourceChanged signal renews the title.
 * The size is read from the profile on construction and written back when the window hides, so a
 * window made later starts with the size last kept.
 */
#include "platform/helpwindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "platform/base/profile.h"

namespace platform {

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr int kSmallest = 200;
constexpr int kLargest = 8000;
constexpr std::string_view kSection = "Help";

QToolButton* Button(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    // The browser keeps the keyboard focus, so the keys work whatever was clicked.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A value outside 200 to 8000 is replaced by the fallback rather than clamped: a kept width of 100
// opens at 640, not at 200.
int KeptLength(std::string_view key, int fallback) {
    const int value = GetProfileInt(kSection, key, fallback);
    return value >= kSmallest && value <= kLargest ? value : fallback;
}

}  // namespace

HelpWindow::HelpWindow()
    : browser_(new HelpBrowser(this)),
      back_(Button(QStringLiteral("Back"), QStringLiteral("Back (Alt+Left)"), this)),
      forward_(Button(QStringLiteral("Forward"), QStringLiteral("Forward (Alt+Right)"), this)),
      index_(Button(QStringLiteral("Index"), QStringLiteral("The index of the help (Alt+Home)"),
                    this)) {
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(index_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    // The keys work wherever the window's focus is: the browser holds it, and the window
    // passes it on to the browser when it is activated again.
    browser_->installEventFilter(this);
    installEventFilter(this);
    setFocusProxy(browser_);
    // There is no history until Open is called; from then on the callback below sets both buttons.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, this, [this] { browser_->Back(); });
    connect(forward_, &QToolButton::clicked, this, [this] { browser_->Forward(); });
    connect(index_, &QToolButton::clicked, this, [this] { browser_->Home(); });
    browser_->OnHistoryChanged([this] {
        back_->setEnabled(browser_->CanGoBack());
        forward_->setEnabled(browser_->CanGoForward());
    });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { ShowTitle(); });
    resize(KeptLength("width", kDefaultWidth), KeptLength("height", kDefaultHeight));
}

void HelpWindow::Open(const QString& file, const QByteArray& page) {
    browser_->Open(file, page);  // each opening starts a new way through the pages
    browser_->setFocus();
    ShowTitle();
}

// A page without a title of its own is shown under its file name.
void HelpWindow::ShowTitle() {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? browser_->source().fileName() : title);
}

bool HelpWindow::HandleKey(const QKeyEvent& key) {
    // Arrow and Home keys on the numeric pad carry an extra modifier; it is masked out so that
    // they match the exact comparisons below. Other extra modifiers, such as Ctrl with Alt+Left,
    // prevent a match.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const int code = key.key();
    if ((code == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
        (code == Qt::Key_W && modifiers == Qt::ControlModifier)) {
        close();
        return true;
    }
    // The key counts as handled even with nothing to go back to, so it does not reach the
    // browser's own handling.
    if ((code == Qt::Key_Left && modifiers == Qt::AltModifier) || code == Qt::Key_Back) {
        browser_->Back();
        return true;
    }
    if ((code == Qt::Key_Right && modifiers == Qt::AltModifier) || code == Qt::Key_Forward) {
        browser_->Forward();
        return true;
    }
    if ((code == Qt::Key_Home && modifiers == Qt::AltModifier) || code == Qt::Key_HomePage) {
        browser_->Home();
        return true;
    }
    return false;
}

// Installed on both the browser and the window itself, so it sees key presses sent to either.
// Returning true ends the event there; anything HandleKey declines takes its normal course.
bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    // Handled before the browser sees them, so its own Alt+arrow keys do not act twice.
    if (event->type() == QEvent::KeyPress && HandleKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Hiding is the common end of closing by key or by the window frame, so the size is kept here and
// not in HandleKey.
void HelpWindow::hideEvent(QHideEvent* event) {
    KeepSize();
    QWidget::hideEvent(event);
}

// The keys must match those the constructor reads. Width and height leave out the window frame, as
// resize does, so the size does not grow from one opening to the next.
void HelpWindow::KeepSize() const {
    WriteProfileString(kSection, "width", std::to_string(width()));
    WriteProfileString(kSection, "height", std::to_string(height()));
}

}  // namespace platform
