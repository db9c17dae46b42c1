#include "platform/help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/helpsource.h"
#include "platform/helpwindow.h"
#include "platform/testing.h"

namespace platform {
namespace {

struct HelpViewer {
    std::unique_ptr<HelpWindow> window;
    std::string source;  // the file opened
};

HelpViewer& TheViewer() {
    static HelpViewer viewer;
    return viewer;
}

}  // namespace

HelpOpened ShowHelp(HWND, std::string_view path) {
    std::error_code error;
    const std::filesystem::path file(path);
    // canonical only looks the path up; it opens nothing, so a named pipe cannot hold it.
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    const std::string shown_name = file.filename().string();
    if (error)
        return {};
    const help::FileRead page = help::ReadHelpPage(real.string());
    if (page.missing)
        return {};
    if (!page.problem.empty())
        return {false,
                "The help file " + shown_name + " " + page.problem + ", so it is not shown."};
    EnsureApplication();
    HelpViewer& viewer = TheViewer();
    if (!viewer.window)
        viewer.window = std::make_unique<HelpWindow>();
    const QString name = QString::fromStdString(real.string());
    viewer.window->Open(name, QByteArray::fromStdString(page.bytes));
    viewer.source = real.string();
    viewer.window->show();
    viewer.window->raise();
    viewer.window->activateWindow();
    const std::vector<std::string> problems = viewer.window->browser().TakeProblems();
    if (problems.empty())
        return {true, {}};
    std::string problem = problems.front();
    if (problems.size() > 1) {
        // Appended piece by piece: GCC 12 misreads a literal added to a temporary string.
        problem.append(" ").append(std::to_string(problems.size() - 1));
        problem.append(" more of its pictures are not shown either.");
    }
    return {true, problem};
}

namespace testing {

namespace {

QTextBrowser* OpenBrowser() {
    return HelpViewerOpen() ? &TheViewer().window->browser() : nullptr;
}

}  // namespace

bool HelpViewerOpen() {
    return TheViewer().window && TheViewer().window->isVisible();
}

std::string HelpViewerSource() {
    return HelpViewerOpen() ? TheViewer().source : std::string();
}

std::string HelpViewerText() {
    QTextBrowser* browser = OpenBrowser();
    return browser ? browser->toPlainText().toStdString() : std::string();
}

std::string HelpViewerPlace() {
    QTextBrowser* browser = OpenBrowser();
    return browser ? browser->source().fragment().toStdString() : std::string();
}

bool HelpViewerKey(std::string_view keys) {
    QTextBrowser* browser = OpenBrowser();
    const QKeySequence sequence =
        QKeySequence::fromString(QString::fromUtf8(keys.data(), qsizetype(keys.size())));
    if (!browser || sequence.isEmpty())
        return false;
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
    const QTextCursor found =
        browser->document()->find(QString::fromUtf8(text.data(), qsizetype(text.size())), 0,
                                  QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return false;
    QTextCursor inside(browser->document());
    inside.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    browser->setTextCursor(inside);
    browser->ensureCursorVisible();
    const QPoint at = browser->cursorRect(inside).center();
    if (browser->anchorAt(at).isEmpty())
        return false;
    QWidget* viewport = browser->viewport();
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
    return true;
}

bool HelpViewerPressButton(std::string_view text) {
    if (!HelpViewerOpen())
        return false;
    HelpWindow& window = *TheViewer().window;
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
    return Size{TheViewer().window->width(), TheViewer().window->height()};
}

int HelpViewerScroll() {
    QTextBrowser* browser = OpenBrowser();
    return browser ? browser->verticalScrollBar()->value() : -1;
}

void ScrollHelpViewer(int pixels) {
    if (QTextBrowser* browser = OpenBrowser())
        browser->verticalScrollBar()->setValue(pixels);
}

void ResizeHelpViewer(Size size) {
    if (HelpViewerOpen())
        TheViewer().window->resize(size.width, size.height);
}

void CloseHelpViewer() {
    TheViewer().window.reset();
    TheViewer().source.clear();
}

}  // namespace testing
}  // namespace platform
