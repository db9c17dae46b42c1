#include "platform/application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QString>
#include <memory>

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

}  // namespace

bool EnsureApplication() {
    // The application wants an argc that lives as long as it does.
    static int argc = 1;
    static char name[] = "terravex";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> owned;
    static bool faces_registered = false;

    if (QCoreApplication::instance() == nullptr) {
        owned = std::make_unique<QApplication>(argc, argv);
    }
    if (!faces_registered && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        RegisterBundledFaces();
        faces_registered = true;
    }
    return QCoreApplication::instance() != nullptr;
}

}  // namespace platform
