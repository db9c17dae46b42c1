#pragma once
// While the toolkit starts. It would abort the process with a page of its own text when it
// cannot reach the window system (a display that does not answer); instead the process ends
// with one sentence on stderr and status 1. Its other messages of the start are held back and
// passed on once it has started.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace platform {

class ToolkitStartGuard {
public:
    ToolkitStartGuard();
    // Restores the message handler and passes on what was held back.
    ~ToolkitStartGuard();
    ToolkitStartGuard(const ToolkitStartGuard&) = delete;
    ToolkitStartGuard& operator=(const ToolkitStartGuard&) = delete;

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler previous_;
    std::vector<Held> held_;
};

}  // namespace platform
