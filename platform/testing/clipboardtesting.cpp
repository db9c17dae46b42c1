/*
 * Reaches Qt's clipboard for the tests; without an application or clipboard, reads find nothing
 * and writes do nothing.
 */
#include "platform/testing/clipboardtesting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/application.h"
#include "platform/qtimage.h"

namespace platform::testing {
namespace {

// Qt's clipboard needs a running QGuiApplication, so every access comes through here and has to
// expect null.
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

void SetClipboardText(std::string_view text) {
    if (QClipboard* clipboard = TheClipboard())
        clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::optional<std::string> ClipboardText() {
    QClipboard* clipboard = TheClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText())
        return std::nullopt;
    // The mime data stays the clipboard's own, so the text is copied out at once, as UTF-8.
    return data->text().toStdString();
}

}  // namespace platform::testing
