// The test side of dense screens: a window's picture as a screen of more device pixels than
// the program's pixels shows it.
#include <QImage>
#include <QPainter>

#include "platform/application.h"
#include "platform/font_qt.h"
#include "platform/qtframe.h"
#include "platform/testing/testing.h"
#include "platform/windowtable.h"

namespace platform::testing {

Surface ComposedPictureAt(HWND hwnd, double ratio, bool sharp_texts) {
    const detail::WindowEntry* e = detail::FindWindow(hwnd);
    if (!e)
        return {};
    Surface picture(int(e->surface->width() * ratio), int(e->surface->height() * ratio));
    if (picture.width() == 0 || picture.height() == 0)
        return picture;
    QImage image(reinterpret_cast<uchar*>(picture.Pixels().data()), picture.width(),
                 picture.height(), picture.width() * 4, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    if (sharp_texts) {
        // The window layer paints the tree as the client view does on a dense screen: the
        // texts kept for it are drawn again at the picture's resolution.
        detail::PaintWindowTree(painter, hwnd, QPoint(0, 0));
    } else {
        const Surface plain = detail::ComposePicture(hwnd);
        painter.drawImage(
            QPoint(0, 0),
            QImage(reinterpret_cast<const uchar*>(plain.Pixels().data()), plain.width(),
                   plain.height(), plain.width() * 4, QImage::Format_RGB32));
    }
    return picture;
}

double ScreenRatio() {
    EnsureApplication();
    return ScreenPixelRatio();
}

}  // namespace platform::testing
