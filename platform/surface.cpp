/*
 * Implements the pixel picture's construction, copying, moving, resizing and filling. Copies and
 * moves carry the recorded texts along with the pixels and report to the test hooks, if installed,
 * once the members are in place.
 */
#include "platform/surface.h"

#include <algorithm>
#include <utility>

#include "platform/base/testhooks.h"

namespace platform {

// Negative sizes become 0. The pixel count reads the clamped members, which works because the
// class declares width_ and height_ before pixels_; members are initialised in declaration order.
Surface::Surface(int width, int height, Rgb fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(std::size_t(width_) * std::size_t(height_), PackPixel(fill)) {}

Surface::Surface(const Surface& other)
    : sharp_texts_(other.sharp_texts_),
      page_texts_(other.page_texts_),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_) {
    if (detail::TestHooks* hooks = detail::Hooks())
        hooks->SurfaceCopied(other, *this);
}

Surface::Surface(Surface&& other) noexcept
    : sharp_texts_(std::move(other.sharp_texts_)),
      page_texts_(std::move(other.page_texts_)),
      width_(other.width_),
      height_(other.height_),
      pixels_(std::move(other.pixels_)) {
    if (detail::TestHooks* hooks = detail::Hooks())
        hooks->SurfaceMoved(other, *this);
}

Surface& Surface::operator=(const Surface& other) {
    // Assigning a surface to itself changes nothing and is not reported to the hooks as a copy.
    if (this == &other)
        return *this;
    sharp_texts_ = other.sharp_texts_;
    page_texts_ = other.page_texts_;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    if (detail::TestHooks* hooks = detail::Hooks())
        hooks->SurfaceCopied(other, *this);
    return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other)
        return *this;
    sharp_texts_ = std::move(other.sharp_texts_);
    page_texts_ = std::move(other.page_texts_);
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = std::move(other.pixels_);
    if (detail::TestHooks* hooks = detail::Hooks())
        hooks->SurfaceMoved(other, *this);
    return *this;
}

Surface::~Surface() {
    // Runs before the members are destroyed, so the hook still gets a whole surface.
    if (detail::TestHooks* hooks = detail::Hooks())
        hooks->SurfaceGone(*this);
}

void Surface::Resize(int width, int height, Rgb fill) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_)
        return;
    // A new buffer is needed because a changed width moves the start of each row. From 4 x 3 to 6
    // x 2, two rows of 4 pixels are copied, row 1 from offset 4 to offset 6, and the last two
    // columns keep the fill.
    std::vector<std::uint32_t> next(std::size_t(width) * std::size_t(height), PackPixel(fill));
    const int w = std::min(width, width_);
    const int h = std::min(height, height_);
    for (int y = 0; y < h; ++y) {
        std::copy_n(pixels_.begin() + std::ptrdiff_t(y) * width_, w,
                    next.begin() + std::ptrdiff_t(y) * width);
    }
    // The old width_ is the stride of the source rows above, so the members change only after the
    // copy.
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
}

void Surface::Fill(Rgb fill) {
    std::fill(pixels_.begin(), pixels_.end(), PackPixel(fill));
}

}  // namespace platform
