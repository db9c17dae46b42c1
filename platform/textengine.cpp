/*
 * Brings a process without windows to the point where Qt can measure and draw text. The order is
 * fixed: environment, application object, then fonts, which need that object. An application that
 * already exists is kept, and only the fonts are added.
 */
#include "platform/textengine.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/font_qt.h"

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

// The windowless application lives until the process ends, like the one with windows.
union GuiApplicationSlot {
    // The empty bodies leave the member unbuilt until construct_at runs and undestroyed at exit.
    GuiApplicationSlot() {}
    ~GuiApplicationSlot() {}
    QGuiApplication app;
};

}  // namespace

namespace detail {

void EnsureRuntimeFolder() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set)
        return;
    const std::string folder = "/tmp/runtime-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat info {};
    // lstat does not follow links, so a symbolic link of this name is turned down even if it leads
    // to a folder.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return;  // not ours: leave it to Qt, which reports it
    if ((info.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0)
        return;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

void RegisterBundledFaces() {
    static bool registered = false;
    // The flag is set only after the faces were added, so a call made too early can be repeated
    // later.
    if (registered || !TextEngineReady())
        return;
    for (const char* file : kBundledFaces) {
        QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFolder) +
                                          QString::fromLatin1(file));
    }
    registered = true;
}

}  // namespace detail

bool EnsureTextEngine() {
    // The application wants an argc that lives as long as it does.
    static int argc = 1;
    static char name[] = "terravex";
    static char* argv[] = {name, nullptr};
    static GuiApplicationSlot slot;

    if (QCoreApplication::instance() == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Qt reads the environment while the application is constructed, so this cannot come
        // later.
        detail::EnsureRuntimeFolder();
        std::construct_at(&slot.app, argc, argv);
    }
    detail::RegisterBundledFaces();
    return TextEngineReady();
}

}  // namespace platform
