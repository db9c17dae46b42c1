#include "platform/help.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/helpsource.h"
#include "platform/helpwindow.h"

namespace platform {

namespace detail {

HelpViewer& TheHelpViewer() {
    static HelpViewer viewer;
    return viewer;
}

}  // namespace detail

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
    detail::HelpViewer& viewer = detail::TheHelpViewer();
    // A closed viewer is made anew (its size comes back from WIN.INI): Qt keeps a little for
    // every time a window is activated (its focus tracking) until the window goes.
    if (viewer.window && !viewer.window->isVisible())
        viewer.window.reset();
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

}  // namespace platform
