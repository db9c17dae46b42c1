#pragma once
// A surface is a 32-bit pixel picture: every shown window owns one, and memory contexts,
// bitmaps and printer pages are surfaces without a window. Pixels are stored row by row,
// top row first, each as 0xFFRRGGBB.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/pagetexts.h"
#include "platform/types.h"

namespace platform {

// A text as a screen of more device pixels than the program's pixels draws it again, sharp:
// the pixels of its box before and after it was drawn, so that the screen knows whether the
// text still shows unchanged and what lies under it.
struct SharpText {
    std::string text;  // UTF-8
    Font font;
    Rgb color;
    Point baseline;  // where the text's baseline starts
    Rect clip;       // the clip box it was drawn with
    Rect box;        // the pixels it may have changed, within the clip box and the surface
    Rect fill;       // its opaque background, drawn before `under` was taken; empty for none
    std::vector<std::uint32_t> under;  // the box before the glyphs, row by row
    std::vector<std::uint32_t> shown;  // the box after them
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Rgb fill = Rgb{255, 255, 255});
    // A value like any other; installed test hooks (platform/base/testhooks.h) are told of
    // each copy, move and end.
    Surface(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(const Surface& other);
    Surface& operator=(Surface&& other) noexcept;
    ~Surface();

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {width_, height_}; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Reads a pixel; outside the surface gives black.
    std::uint32_t Pixel(int x, int y) const {
        return Contains(x, y) ? pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]
                              : 0xFF000000u;
    }
    Rgb Color(int x, int y) const { return UnpackPixel(Pixel(x, y)); }
    // Writes a pixel; outside the surface nothing happens.
    void SetPixel(int x, int y, std::uint32_t pixel) {
        if (Contains(x, y))
            pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = pixel;
    }

    // Changes the size, keeping the overlapping pixels and filling new ones.
    void Resize(int width, int height, Rgb fill = Rgb{255, 255, 255});
    void Fill(Rgb fill);

    std::span<std::uint32_t> Row(int y) {
        return {pixels_.data() + std::size_t(y) * width_, std::size_t(width_)};
    }
    std::span<const std::uint32_t> Row(int y) const {
        return {pixels_.data() + std::size_t(y) * width_, std::size_t(width_)};
    }
    std::span<std::uint32_t> Pixels() { return pixels_; }
    std::span<const std::uint32_t> Pixels() const { return pixels_; }

    // The texts that a high-density screen draws again at its resolution, oldest first.
    std::vector<SharpText>& SharpTexts() { return sharp_texts_; }

    // A printer page keeps its texts as text: from this call on, text drawn into the surface
    // is kept in its PageTexts instead of its glyphs being drawn (an opaque background is
    // still filled).
    void KeepTextsAsText() {
        if (!page_texts_)
            page_texts_.emplace();
    }
    // The texts kept; nullptr for a surface that draws its texts.
    PageTexts* KeptTexts() { return page_texts_ ? &*page_texts_ : nullptr; }
    const PageTexts* KeptTexts() const { return page_texts_ ? &*page_texts_ : nullptr; }

private:
    std::vector<SharpText> sharp_texts_;
    std::optional<PageTexts> page_texts_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
