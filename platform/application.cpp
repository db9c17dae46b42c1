#include "platform/application.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QFontDatabase>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/toolkitstart.h"

namespace platform {
namespace {

const char* const kFontFolder = "/usr/share/fonts/truetype/dejavu/";
const char* const kBundledFaces[] = {
    "DejaVuSans.ttf",
    "DejaVuSans-Bold.ttf",
    "DejaVuSans-Oblique.ttf",
    "DejaVuSans-BoldOblique.ttf",
    "DejaVuSansMono.ttf",
    "DejaVuSansMono-Bold.ttf",
    "DejaVuSansMono-Oblique.ttf",
    "DejaVuSansMono-BoldOblique.ttf",
};

void RegisterBundledFaces() {
    for (const char* file : kBundledFaces) {
        QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFolder) +
                                          QString::fromLatin1(file));
    }
}

// Qt warns on stderr whenever it looks for the runtime folder and XDG_RUNTIME_DIR is unset (a
// terminal without a login session). Give it the private folder it would fall back to, made
// here with the mode it wants, so a normal start prints nothing.
void EnsureRuntimeFolder() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set)
        return;
    const std::string folder = "/tmp/runtime-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return;  // not ours: leave it to Qt, which reports it
    if ((info.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0)
        return;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

// The application lives until the process ends. It is never destroyed: at exit Qt's own
// statics are already gone, and tearing the application down after them crashes.
union ApplicationSlot {
    ApplicationSlot() {}
    ~ApplicationSlot() {}
    QApplication app;
};

}  // namespace

bool EnsureApplication() {
    // The application wants an argc that lives as long as it does.
    static int argc = 1;
    static char name[] = "terravex";
    static char* argv[] = {name, nullptr};
    static ApplicationSlot slot;
    static bool faces_registered = false;

    if (QCoreApplication::instance() == nullptr) {
        EnsureRuntimeFolder();
        const ToolkitStartGuard guard;
        std::construct_at(&slot.app, argc, argv);
    }
    if (!faces_registered && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        RegisterBundledFaces();
        faces_registered = true;
    }
    return QCoreApplication::instance() != nullptr;
}

}  // namespace platform
