// The help viewer as the tests see and use it.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <string>

#include "platform/helpwindow.h"
#include "platform/testing/testing.h"

namespace platform::testing {

namespace {

// Null while the viewer is closed or hidden, so callers need only this one check. The browser
// belongs to the help window and goes with it in CloseHelpViewer.
QTextBrowser* OpenBrowser() {
    return HelpViewerOpen() ? &detail::TheHelpViewer().window->browser() : nullptr;
}

}  // namespace

bool HelpViewerOpen() {
    // A window that exists but is hidden counts as closed.
    return detail::TheHelpViewer().window && detail::TheHelpViewer().window->isVisible();
}

std::string HelpViewerSource() {
    return HelpViewerOpen() ? detail::TheHelpViewer().source : std::string();
}

std::string HelpViewerText() {
    QTextBrowser* browser = OpenBrowser();
    return browser ? browser->toPlainText().toStdString() : std::string();
}

std::string HelpViewerPlace() {
    QTextBrowser* browser = OpenBrowser();
    // The fragment is the part of the address after '#': "page.html#keys" gives "keys".
    return browser ? browser->source().fragment().toStdString() : std::string();
}

bool HelpViewerKey(std::string_view keys) {
    QTextBrowser* browser = OpenBrowser();
    const QKeySequence sequence =
        QKeySequence::fromString(QString::fromUtf8(keys.data(), qsizetype(keys.size())));
    if (!browser || sequence.isEmpty())
        return false;
    // Only the first combination is sent, so "Ctrl+K, Ctrl+C" presses just Ctrl+K. The check for
    // an empty sequence has to come before this access.
    const QKeyCombination combination = sequence[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(browser, &press);
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(browser, &release);
    return true;
}

bool HelpViewerClickLink(std::string_view text) {
    QTextBrowser* browser = OpenBrowser();
    if (!browser)
        return false;
    // Finds the first match from the start of the document, with case respected. If that match is
    // not on a link, the result is false even when a later one is.
    const QTextCursor found =
        browser->document()->find(QString::fromUtf8(text.data(), qsizetype(text.size())), 0,
                                  QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return false;
    QTextCursor inside(browser->document());
    // The middle of the match keeps the point off the link's edges: a match from 10 to 16 gives
    // position 13.
    inside.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    browser->setTextCursor(inside);
    // cursorRect is relative to the viewport, so the scrolling has to be done before the point is
    // read.
    browser->ensureCursorVisible();
    const QPoint at = browser->cursorRect(inside).center();
    if (browser->anchorAt(at).isEmpty())
        return false;
    QWidget* viewport = browser->viewport();
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    // Press and release go to the viewport at the same point, because the browser follows a link
    // on the release of a click, not after a drag.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
    return true;
}

// The text has to match the button's label exactly. False means that the viewer is closed, no
// button has that label or the button is disabled.
bool HelpViewerPressButton(std::string_view text) {
    if (!HelpViewerOpen())
        return false;
    HelpWindow& window = *detail::TheHelpViewer().window;
    for (QToolButton* button : {&window.back(), &window.forward(), &window.index()}) {
        if (button->text().toStdString() == text) {
            if (!button->isEnabled())
                return false;
            button->click();
            return true;
        }
    }
    return false;
}

Size HelpViewerSize() {
    if (!HelpViewerOpen())
        return {};
    return Size{detail::TheHelpViewer().window->width(), detail::TheHelpViewer().window->height()};
}

int HelpViewerScroll() {
    QTextBrowser* browser = OpenBrowser();
    return browser ? browser->verticalScrollBar()->value() : -1;
}

void ScrollHelpViewer(int pixels) {
    // The scroll bar keeps the value within its range, so a number that is too large goes to the
    // end.
    if (QTextBrowser* browser = OpenBrowser())
        browser->verticalScrollBar()->setValue(pixels);
}

void ResizeHelpViewer(Size size) {
    if (HelpViewerOpen())
        detail::TheHelpViewer().window->resize(size.width, size.height);
}

void CloseHelpViewer() {
    detail::TheHelpViewer().window.reset();
    // The source is kept apart from the window, so it has to be cleared separately.
    detail::TheHelpViewer().source.clear();
}

}  // namespace platform::testing
