#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <cstring>
#include <span>

#include "platform/application.h"
#include "platform/qtimage.h"

namespace platform {

namespace {

QClipboard* TheClipboard() {
    if (!EnsureApplication())
        return nullptr;
    return QGuiApplication::clipboard();
}

}  // namespace

bool SetClipboardBitmap(const Surface& picture) {
    if (picture.width() <= 0 || picture.height() <= 0)
        return false;
    QClipboard* clipboard = TheClipboard();
    if (!clipboard)
        return false;
    // The image is a copy of its own, since the clipboard keeps it after the surface has gone.
    const QImage image = detail::ImageFromSurface(picture);
    if (image.isNull())
        return false;
    clipboard->clear();
    clipboard->setImage(image);
    return true;
}

}  // namespace platform
