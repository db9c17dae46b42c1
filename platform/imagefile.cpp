#include "platform/imagefile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstring>
#include <span>

#include "platform/base/file.h"

namespace platform {
namespace {

bool Acceptable(long long width, long long height) {
    return width > 0 && height > 0 && width * height <= kLargestPngPixels;
}

}  // namespace

bool SavePng(const Surface& surface, std::string_view path) {
    if (!Acceptable(surface.width(), surface.height()))
        return false;
    // Surface pixels are 0xFFRRGGBB words, the layout of a 32-bit RGB image.
    QImage image(surface.width(), surface.height(), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    for (int y = 0; y < surface.height(); ++y) {
        const std::span<const std::uint32_t> row = surface.Row(y);
        std::memcpy(image.scanLine(y), row.data(), row.size_bytes());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    const auto* data = reinterpret_cast<const std::byte*>(bytes.constData());
    return ReplaceFileContents(path, std::span<const std::byte>(data, std::size_t(bytes.size())));
}

std::optional<Surface> LoadPng(std::string_view path) {
    QImageReader reader(QString::fromUtf8(path.data(), qsizetype(path.size())), "PNG");
    const QSize size = reader.size();
    if (!size.isValid() || !Acceptable(size.width(), size.height()))
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull() || image.size() != size)
        return std::nullopt;
    image = image.convertToFormat(QImage::Format_RGB32);
    Surface surface(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        std::span<std::uint32_t> row = surface.Row(y);
        std::memcpy(row.data(), image.constScanLine(y), row.size_bytes());
    }
    return surface;
}

}  // namespace platform
