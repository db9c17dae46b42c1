#include "platform/surface.h"

#include <algorithm>

namespace platform {

Surface::Surface(int width, int height, Rgb fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(std::size_t(width_) * std::size_t(height_), PackPixel(fill)) {}

void Surface::Resize(int width, int height, Rgb fill) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_)
        return;
    std::vector<std::uint32_t> next(std::size_t(width) * std::size_t(height), PackPixel(fill));
    const int w = std::min(width, width_);
    const int h = std::min(height, height_);
    for (int y = 0; y < h; ++y) {
        std::copy_n(pixels_.begin() + std::ptrdiff_t(y) * width_, w,
                    next.begin() + std::ptrdiff_t(y) * width);
    }
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
}

void Surface::Fill(Rgb fill) {
    std::fill(pixels_.begin(), pixels_.end(), PackPixel(fill));
}

}  // namespace platform
