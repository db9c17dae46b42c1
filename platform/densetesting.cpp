// The test side of dense screens: a window's picture as a screen of more device pixels than
// the program's pixels shows it.
#include "platform/application.h"
#include "platform/font_qt.h"
#include "platform/qtframe.h"
#include "platform/testing.h"

namespace platform::testing {

Surface ComposedPictureAt(HWND hwnd, double ratio, bool sharp_texts) {
    return detail::ComposePictureAt(hwnd, ratio, sharp_texts);
}

double ScreenRatio() {
    EnsureApplication();
    return ScreenPixelRatio();
}

}  // namespace platform::testing
