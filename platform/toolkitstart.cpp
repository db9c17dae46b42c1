/*
 * Replaces Qt's message handler for the lifetime of a guard object. Ordinary messages are stored
 * in the guard and replayed in order by its destructor; a fatal one ends the process. The static
 * handler finds the guard through a single pointer, so only one guard may exist at a time.
 */
#include "platform/toolkitstart.h"

#include <errno.h>
#include <QDebug>
#include <QMessageLogger>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

ToolkitStartGuard* active_guard = nullptr;

// Unset and empty read the same: DISPLAY unset. A value is quoted, as in DISPLAY=":0".
std::string Described(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::string(name) + " unset";
    return std::string(name) + "=\"" + value + "\"";
}

}  // namespace

ToolkitStartGuard::ToolkitStartGuard() : previous_(qInstallMessageHandler(&Handle)) {
    active_guard = this;
}

ToolkitStartGuard::~ToolkitStartGuard() {
    active_guard = nullptr;
    // Must come before the replay: Handle, with no active guard, would drop every message.
    qInstallMessageHandler(previous_);
    for (const Held& held : held_) {
        const QMessageLogger logger(
            nullptr, 0, nullptr, held.category.isEmpty() ? "default" : held.category.constData());
        switch (held.type) {
            case QtDebugMsg:
                logger.debug().noquote() << held.text;
                break;
            case QtInfoMsg:
                logger.info().noquote() << held.text;
                break;
            case QtWarningMsg:
                logger.warning().noquote() << held.text;
                break;
            case QtCriticalMsg:
            case QtFatalMsg:
                logger.critical().noquote() << held.text;
                break;
        }
    }
}

void ToolkitStartGuard::Handle(QtMsgType type, const QMessageLogContext& context,
                               const QString& text) {
    if (type == QtFatalMsg) {
        // The toolkit found no window system it could start on; it would abort next. Its own
        // first reason, when it gave one ("could not connect to display :0"), ends the sentence.
        std::string reason;
        if (active_guard) {
            for (const Held& held : active_guard->held_) {
                // Only the first line of the earliest qt.qpa message is used.
                if (reason.empty() && held.category.startsWith("qt.qpa"))
                    reason = held.text.section('\n', 0, 0).trimmed().toStdString();
            }
        }
        // Without a reason the sentence ends in ")."; a reason that brings its own full stop gets
        // no second one.
        const std::string sentence = std::string(program_invocation_short_name) +
                                     ": cannot open a window, the window system could not be "
                                     "reached (" +
                                     Described("DISPLAY") + ", " + Described("WAYLAND_DISPLAY") +
                                     (reason.empty() ? ")" : "): " + reason) +
                                     (reason.ends_with('.') ? "\n" : ".\n");
        std::fputs(sentence.c_str(), stderr);
        std::fflush(stderr);
        // Skips destructors and exit handlers, so the held messages are not replayed.
        std::_Exit(1);
    }
    if (active_guard)
        active_guard->held_.push_back({type, QByteArray(context.category), text});
}

}  // namespace platform
