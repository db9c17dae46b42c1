#include "platform/application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QString>
#include <memory>
#include <new>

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
        std::construct_at(&slot.app, argc, argv);
    }
    if (!faces_registered && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        RegisterBundledFaces();
        faces_registered = true;
    }
    return QCoreApplication::instance() != nullptr;
}

}  // namespace platform
