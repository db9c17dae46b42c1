#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <cstring>
#include <span>

#include "platform/application.h"
#include "platform/clipboardtesting.h"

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
    // Surface pixels are 0xFFRRGGBB words, the layout of a 32-bit RGB image; the image gets
    // its own copy, since the clipboard keeps it after the surface has gone.
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    for (int y = 0; y < picture.height(); ++y) {
        const std::span<const std::uint32_t> row = picture.Row(y);
        std::memcpy(image.scanLine(y), row.data(), row.size_bytes());
    }
    clipboard->clear();
    clipboard->setImage(image);
    return true;
}

namespace testing {

std::optional<Surface> ClipboardBitmap() {
    QClipboard* clipboard = TheClipboard();
    if (!clipboard)
        return std::nullopt;
    QImage image = clipboard->image();
    if (image.isNull())
        return std::nullopt;
    image = image.convertToFormat(QImage::Format_RGB32);
    Surface surface(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        std::span<std::uint32_t> row = surface.Row(y);
        std::memcpy(row.data(), image.constScanLine(y), row.size_bytes());
    }
    return surface;
}

void ClearClipboard() {
    if (QClipboard* clipboard = TheClipboard())
        clipboard->clear();
}

}  // namespace testing

}  // namespace platform
