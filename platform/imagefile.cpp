/*
 * Converts between a Surface and a PNG file by way of QImage, with one size check shared by both
 * directions. Saving encodes the picture in memory first, so a failed encoding never touches the
 * file on disk.
 */
#include "platform/imagefile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstring>
#include <span>

#include "platform/base/file.h"
#include "platform/qtimage.h"

namespace platform {
namespace {

// The product is taken in long long, so large int sizes cannot overflow it. The limit is 67108864
// pixels: 8192 by 8192 just passes, 8193 by 8192 does not.
bool Acceptable(long long width, long long height) {
    return width > 0 && height > 0 && width * height <= kLargestPngPixels;
}

}  // namespace

bool SavePng(const Surface& surface, std::string_view path) {
    if (!Acceptable(surface.width(), surface.height()))
        return false;
    const QImage image = detail::ImageFromSurface(surface);
    if (image.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    const auto* data = reinterpret_cast<const std::byte*>(bytes.constData());
    return ReplaceFileContents(path, std::span<const std::byte>(data, std::size_t(bytes.size())));
}

std::optional<Surface> LoadPng(std::string_view path) {
    QImageReader reader(QString::fromUtf8(path.data(), qsizetype(path.size())), "PNG");
    // The size is asked for before the pixels are decoded, so an oversized picture is refused
    // without allocating memory for it.
    const QSize size = reader.size();
    if (!size.isValid() || !Acceptable(size.width(), size.height()))
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull() || image.size() != size)
        return std::nullopt;
    return detail::SurfaceFromImage(image);
}

}  // namespace platform
