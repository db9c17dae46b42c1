#pragma once
// A picture that hands out its rows on demand, so that pictures kept in another layout (the
// pixel data of a bitmap file) are copied and stretched without being converted whole.

#include <cstdint>
#include <span>

#include "platform/surface.h"

namespace platform {

class PixelSource {
public:
    virtual ~PixelSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Writes row `y` (0 is the top row) as packed pixels; out.size() is width().
    virtual void ReadRow(int y, std::span<std::uint32_t> out) const = 0;
};

// A surface seen as a pixel source.
class SurfacePixels final : public PixelSource {
public:
    explicit SurfacePixels(const Surface& surface) : surface_(surface) {}
    int width() const override { return surface_.width(); }
    int height() const override { return surface_.height(); }
    void ReadRow(int y, std::span<std::uint32_t> out) const override;

private:
    const Surface& surface_;
};

}  // namespace platform
