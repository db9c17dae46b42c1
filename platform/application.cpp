#include "platform/application.h"

#include <QApplication>

#include <memory>

#include "platform/font_qt.h"
#include "platform/toolkitstart.h"

namespace platform {
namespace {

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

    if (QCoreApplication::instance() == nullptr) {
        detail::EnsureRuntimeFolder();
        const ToolkitStartGuard guard;
        std::construct_at(&slot.app, argc, argv);
    }
    detail::RegisterBundledFaces();
    return QCoreApplication::instance() != nullptr;
}

}  // namespace platform
