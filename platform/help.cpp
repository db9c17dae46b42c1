#include "platform/help.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/helpwindow.h"

namespace platform {

namespace detail {

HelpViewer& TheHelpViewer() {
    static HelpViewer viewer;
    return viewer;
}

}  // namespace detail

bool ShowHelp(HWND, std::string_view path) {
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    EnsureApplication();
    const QString name = QString::fromStdString(file.string());
    if (QFile probe(name); !probe.open(QIODevice::ReadOnly))
        return false;
    detail::HelpViewer& viewer = detail::TheHelpViewer();
    // A closed viewer is made anew (its size comes back from WIN.INI): Qt keeps a little for
    // every time a window is activated (its focus tracking) until the window goes.
    if (viewer.window && !viewer.window->isVisible())
        viewer.window.reset();
    if (!viewer.window)
        viewer.window = std::make_unique<HelpWindow>();
    const QFileInfo info(name);
    viewer.window->browser().setSearchPaths({info.absolutePath()});
    viewer.window->Open(info.absoluteFilePath());
    viewer.source = info.absoluteFilePath().toStdString();
    viewer.window->show();
    viewer.window->raise();
    viewer.window->activateWindow();
    return true;
}

}  // namespace platform
