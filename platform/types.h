#pragma once
// Small value types shared by every part of the window layer and the program: handles,
// points, rectangles, sizes and colours.

#include <cstdint>

namespace platform {

// A window is a small handle into the layer's window table; 0 means none.
using HWND = std::uint32_t;
// A message identifier, and the two message parameters of the classic design.
using UINT = std::uint32_t;
using WPARAM = std::uint32_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(Point, Point) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(Size, Size) = default;
};

// Right and bottom edges are excluded, as in every rectangle the program uses.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    friend bool operator==(Rect, Rect) = default;
};

// A colour of three bytes red, green, blue.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

// Packs a colour the way surfaces store their pixels: 0xFFRRGGBB.
constexpr std::uint32_t PackPixel(Rgb c) {
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}
constexpr Rgb UnpackPixel(std::uint32_t p) {
    return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
               static_cast<std::uint8_t>(p)};
}

}  // namespace platform
