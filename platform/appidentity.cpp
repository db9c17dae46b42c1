/*
 * Hands Qt the desktop entry name and one window icon built from the PNG images that decode.
 * Without a QGuiApplication instance it returns having set nothing, so the application object must
 * come first.
 */
#include "platform/appidentity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace platform {

void SetApplicationIdentity(std::string_view desktop_id,
                            std::span<const std::span<const std::uint8_t>> icon_images) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QGuiApplication::setDesktopFileName(
        QString::fromUtf8(desktop_id.data(), static_cast<qsizetype>(desktop_id.size())));
    QIcon icon;
    for (const std::span<const std::uint8_t> image : icon_images) {
        const QImage picture =
            QImage::fromData(image.data(), static_cast<int>(image.size()), "PNG");
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    // When no image decoded, the window icon set before stays.
    if (!icon.isNull())
        QGuiApplication::setWindowIcon(icon);
}

}  // namespace platform
