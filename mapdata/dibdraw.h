#pragma once
// Drawing a loaded picture (mapdata/dib.h): its pixel data decoded into a surface, or row by row
// and copied or stretched into a drawing context. Pixel bytes the file did not have draw as
// zero.

#include <cstdint>
#include <optional>
#include <span>

#include "mapdata/dib.h"
#include "platform/dc.h"
#include "platform/drawobjects.h"
#include "platform/pixelsource.h"
#include "platform/surface.h"

namespace mapdata {

// The picture as a surface, top row first. None for a coding this layer does not draw, and
// for pictures whose surface would exceed the image bound.
std::optional<platform::Surface> DecodeBitmap(const Dib& dib);

// The picture's rows decoded one at a time, for drawing it without a surface of its size. A
// coding this layer does not draw has no rows (Drawable() is false).
class DibPixels final : public platform::PixelSource {
public:
    explicit DibPixels(const Dib& dib);
    bool Drawable() const { return drawable_; }
    int width() const override;
    int height() const override;
    void ReadRow(int y, std::span<std::uint32_t> out) const override;

private:
    const Dib& dib_;
    bool drawable_ = false;
    std::optional<platform::Surface> decoded_;  // run-length coded pictures, decoded whole
};

// Draws width x height pixels of the picture, from picture pixel (sx, sy) (top row 0), at
// (x, y). Without a picture (nullptr) the rectangle is filled with the raster operation.
void BlitBitmap(platform::DrawingContext& dc, int x, int y, int width, int height, const Dib* dib,
                int sx, int sy, platform::RasterOp op);

// Stretches the source rectangle of the picture onto the destination rectangle by the nearest
// pixel. Without a picture the destination rectangle is filled with the raster operation.
void StretchBitmap(platform::DrawingContext& dc, int x, int y, int width, int height,
                   const Dib* dib, int sx, int sy, int swidth, int sheight, platform::RasterOp op);

}  // namespace mapdata
