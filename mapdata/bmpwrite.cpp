/*
 * Builds the whole bitmap in memory, then replaces the target file in one call, so a refused
 * surface never touches an existing file.
 */
#include "mapdata/bmpwrite.h"

#include <cstdint>

#include "mapdata/dib.h"
#include "platform/base/file.h"

namespace mapdata {
namespace {

// Low byte first, whatever the host's byte order; bits above the low 16 are dropped.
void Put16(std::vector<std::byte>& out, std::uint32_t v) {
    out.push_back(std::byte(v & 0xFF));
    out.push_back(std::byte((v >> 8) & 0xFF));
}

void Put32(std::vector<std::byte>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<std::byte> EncodeBitmapFile(const platform::Surface& surface) {
    const std::int64_t width = surface.width();
    const std::int64_t height = surface.height();
    // The side limit also keeps the sizes below within their 32-bit fields: 16384 by 16384 gives
    // 49152 * 16384 = 805306368 pixel bytes.
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
        return {};
    // Width 5 needs 15 bytes, padded to 16.
    const std::int64_t row_bytes = RowBytes(width, 24);
    const std::int64_t image = row_bytes * height;
    const std::int64_t offset = std::int64_t{kFileHeaderSize} + std::int64_t{kInfoHeaderSize};

    std::vector<std::byte> out;
    out.reserve(static_cast<std::size_t>(offset + image));
    out.push_back(std::byte{'B'});
    out.push_back(std::byte{'M'});
    Put32(out, static_cast<std::uint32_t>(offset + image));
    Put32(out, 0);  // reserved
    Put32(out, static_cast<std::uint32_t>(offset));
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    // A positive height declares the bottom row first, so it must agree with the descending row
    // loop below.
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);   // planes
    Put16(out, 24);  // bits per pixel
    Put32(out, 0);   // no compression
    Put32(out, static_cast<std::uint32_t>(image));
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    // Zero colours used at 24 bits means no colour table, so pixels start right at offset 54.
    Put32(out, 0);
    Put32(out, 0);
    for (std::int64_t row = height - 1; row >= 0; --row) {
        for (const std::uint32_t pixel : surface.Row(static_cast<int>(row))) {
            out.push_back(std::byte(pixel & 0xFF));
            out.push_back(std::byte((pixel >> 8) & 0xFF));
            out.push_back(std::byte((pixel >> 16) & 0xFF));
        }
        for (std::int64_t pad = width * 3; pad < row_bytes; ++pad)
            out.push_back(std::byte{0});
    }
    return out;
}

bool WriteBitmapFile(std::string_view path, const platform::Surface& surface) {
    const std::vector<std::byte> bytes = EncodeBitmapFile(surface);
    // Empty only means a refused size: even a 1 by 1 surface encodes to 58 bytes.
    if (bytes.empty())
        return false;
    return platform::ReplaceFileContents(path, bytes);
}

}  // namespace mapdata
