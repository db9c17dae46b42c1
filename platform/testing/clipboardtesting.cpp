#include "platform/testing/clipboardtesting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "platform/application.h"
#include "platform/qtimage.h"

namespace platform::testing {
namespace {

QClipboard* TheClipboard() {
    if (!EnsureApplication())
        return nullptr;
    return QGuiApplication::clipboard();
}

}  // namespace

std::optional<Surface> ClipboardBitmap() {
    QClipboard* clipboard = TheClipboard();
    if (!clipboard)
        return std::nullopt;
    const QImage image = clipboard->image();
    if (image.isNull())
        return std::nullopt;
    return detail::SurfaceFromImage(image);
}

void ClearClipboard() {
    if (QClipboard* clipboard = TheClipboard())
        clipboard->clear();
}

}  // namespace platform::testing
