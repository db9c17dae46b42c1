/*
 * Copies pixels between surfaces and 32-bit Qt images row by row, so neither side depends on the
 * other's row spacing.
 */
#include "platform/qtimage.h"

#include <cstdint>
#include <cstring>
#include <span>

namespace platform::detail {

QImage ImageFromSurface(const Surface& surface) {
    QImage image(surface.width(), surface.height(), QImage::Format_RGB32);
    // A surface with no width or height gives a null image, which has no rows to fill.
    if (image.isNull())
        return image;
    for (int y = 0; y < surface.height(); ++y) {
        const std::span<const std::uint32_t> row = surface.Row(y);
        std::memcpy(image.scanLine(y), row.data(), row.size_bytes());
    }
    return image;
}

Surface SurfaceFromImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    Surface surface(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const std::span<std::uint32_t> row = surface.Row(y);
        std::memcpy(row.data(), image.constScanLine(y), row.size_bytes());
        // RGB32 ignores the top byte, so it is forced here: 0x00102030 becomes 0xFF102030.
        for (std::uint32_t& pixel : row)
            pixel |= 0xFF000000u;
    }
    return surface;
}

}  // namespace platform::detail
