#include "platform/help.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/testing.h"

namespace platform {
namespace {

struct HelpViewer {
    std::unique_ptr<QTextBrowser> browser;
    std::string source;
};

HelpViewer& TheViewer() {
    static HelpViewer viewer;
    return viewer;
}

}  // namespace

bool ShowHelp(HWND, std::string_view path) {
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    EnsureApplication();
    const QString name = QString::fromStdString(file.string());
    if (QFile probe(name); !probe.open(QIODevice::ReadOnly))
        return false;
    HelpViewer& viewer = TheViewer();
    if (!viewer.browser) {
        viewer.browser = std::make_unique<QTextBrowser>();
        viewer.browser->resize(640, 480);
        viewer.browser->setOpenExternalLinks(false);
    }
    const QFileInfo info(name);
    viewer.browser->setSearchPaths({info.absolutePath()});
    viewer.browser->setSource(QUrl::fromLocalFile(info.absoluteFilePath()),
                              QTextDocument::HtmlResource);
    const QString title = viewer.browser->documentTitle();
    viewer.browser->setWindowTitle(title.isEmpty() ? info.fileName() : title);
    viewer.source = info.absoluteFilePath().toStdString();
    viewer.browser->show();
    viewer.browser->raise();
    return true;
}

namespace testing {

bool HelpViewerOpen() {
    return TheViewer().browser && TheViewer().browser->isVisible();
}

std::string HelpViewerSource() {
    return HelpViewerOpen() ? TheViewer().source : std::string();
}

std::string HelpViewerText() {
    return HelpViewerOpen() ? TheViewer().browser->toPlainText().toStdString() : std::string();
}

void CloseHelpViewer() {
    TheViewer().browser.reset();
    TheViewer().source.clear();
}

}  // namespace testing
}  // namespace platform
