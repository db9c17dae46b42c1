#pragma once
// Bitmap files (BMP, Windows and OS/2 flavours) and the pictures they hold: the painted map of
// a map and the title picture. A loaded picture is kept in the packed device-independent
// layout: a 40-byte information header, the colour table (blue, green, red, 0 per entry) and
// the pixel data as in the file. The block is sized from the picture's width, height and depth,
// never from a size the file states, and holds only the pixel bytes the file has: the header's
// image size is the count it holds, and the drawing code reads missing bytes as zero. Drawing a
// loaded picture is mapdata/dibdraw.h's.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace mapdata {

// The 40-byte information header, field by field.
struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: bottom row first; negative: top row first
    std::uint16_t planes = 1;
    std::uint16_t bit_count = 0;
    std::uint32_t compression = 0;  // 0 plain, 1 and 2 run-length coded (8 and 4 bits)
    std::uint32_t size_image = 0;
    std::int32_t x_pels_per_meter = 0;
    std::int32_t y_pels_per_meter = 0;
    std::uint32_t clr_used = 0;
    std::uint32_t clr_important = 0;
};

inline constexpr std::size_t kInfoHeaderSize = 40;
inline constexpr std::size_t kFileHeaderSize = 14;
// Pictures beyond these bounds are refused as no picture.
inline constexpr std::int64_t kLargestSide = 16384;
inline constexpr std::int64_t kLargestImageBytes = std::int64_t{256} << 20;

// A picture in the packed layout. Only the loader makes one, so its header, colour table and
// pixel data always agree with the block's size.
class Dib {
public:
    const BitmapInfoHeader& header() const { return header_; }
    int width() const { return header_.width; }
    // The number of rows, whichever way they are stored.
    int height() const { return header_.height < 0 ? -header_.height : header_.height; }
    int colour_count() const { return static_cast<int>(header_.clr_used); }
    int bits_per_pixel() const { return header_.bit_count; }

    // The whole packed block: header, colour table, pixel data.
    std::span<const std::byte> block() const { return block_; }
    std::span<const std::byte> colour_table() const;
    std::span<const std::byte> bits() const;
    // Entry `index` of the colour table; black beyond its end.
    platform::Rgb Colour(int index) const;

private:
    friend std::optional<Dib> LoadBitmapFile(std::string_view path, std::int64_t available_memory);
    BitmapInfoHeader header_;
    std::vector<std::byte> block_;
};

// Bytes per row of the pixel data: rows are padded to 4 bytes.
std::int64_t RowBytes(std::int64_t width, int bits_per_pixel);

// Loads a bitmap file, with or without its 14-byte file header, with a 40-byte or 12-byte
// information header. None for a missing or unreadable file or a header that is short, of
// another size, or describes an impossible or oversized picture. Reports "Needed=%ld
// Available=%ld" (fatal) when the pixel data cannot be had: more than the memory available
// (none given: the system's estimate) or refused by the allocator.
std::int64_t AvailableMemory();
std::optional<Dib> LoadBitmapFile(std::string_view path,
                                  std::int64_t available_memory = AvailableMemory());

// A logical palette: version 0x300 and entries of red, green, blue and flags.
struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
    friend bool operator==(PaletteEntry, PaletteEntry) = default;
};
struct Palette {
    std::uint16_t version = 0x300;
    std::vector<PaletteEntry> entries;
};

// The palette for drawing the picture: its colour table, or for a 24-bit picture without one
// the fixed palette of eight reds, eight greens and four blues; none for other pictures.
std::optional<Palette> MakeBitmapPalette(const Dib& dib);

}  // namespace mapdata
