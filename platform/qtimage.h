#pragma once
// Conversions between surfaces and Qt images, inside the layer only. Surface pixels are
// 0xFFRRGGBB words, the layout of a 32-bit RGB image.

#include <QImage>

#include <optional>

#include "platform/surface.h"

namespace platform::detail {

// A copy of the surface as an image of its own; a null image when it cannot be made.
QImage ImageFromSurface(const Surface& surface);
// A copy of the image as a surface, every pixel opaque.
Surface SurfaceFromImage(const QImage& image);

}  // namespace platform::detail
