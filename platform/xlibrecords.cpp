// Qt sets each window's title through Xlib as well as through XCB (WM_NAME in the locale's
// encoding). libX11 keeps a record of every request sent through its connection until it next
// waits for a reply, and since Qt reads the events through XCB, Xlib never waits for one: the
// records of every dialog's and message box's titles stayed until the program ended, some 600
// bytes for each opening of Query DataBase. A round trip when a window goes lets them go.
#include "platform/xlibrecords.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <X11/Xlib.h>
#endif

namespace platform::detail {

void ReleaseXlibRecords() {
#if QT_CONFIG(xcb)
    const auto* application = qGuiApp;
    const auto* x11 =
        application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (Display* display = x11 ? x11->display() : nullptr)
        XSync(display, False);
#endif
}

}  // namespace platform::detail
