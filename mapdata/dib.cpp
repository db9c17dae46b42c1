#include "mapdata/dib.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "mapdata/memory.h"
#include "mapdata/report.h"
#include "platform/base/file.h"
#include "platform/base/plantedfault.h"

namespace mapdata {
namespace {

std::uint16_t U16(std::span<const std::byte> b, std::size_t at) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(b[at]) |
                                      (std::to_integer<unsigned>(b[at + 1]) << 8));
}

std::uint32_t U32(std::span<const std::byte> b, std::size_t at) {
    return std::uint32_t{U16(b, at)} | (std::uint32_t{U16(b, at + 2)} << 16);
}

std::int32_t I32(std::span<const std::byte> b, std::size_t at) {
    return static_cast<std::int32_t>(U32(b, at));
}

void PutU32(std::span<std::byte> b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + std::size_t(k)] = std::byte(v >> (8 * k));
}

void ReportNoMemory(std::int64_t needed, std::int64_t available) {
    char text[96];
    std::snprintf(text, sizeof text, "Needed=%ld  Available=%ld", static_cast<long>(needed),
                  static_cast<long>(available));
    FatalError(0, text);
}

// Colour count of a header: its colours-used field, or the full table of its depth.
std::uint32_t ColourCount(const BitmapInfoHeader& h) {
    if (h.clr_used != 0)
        return h.clr_used;
    switch (h.bit_count) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

bool KnownDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

BitmapInfoHeader ParseInfoHeader(std::span<const std::byte> b) {
    BitmapInfoHeader h;
    h.size = U32(b, 0);
    h.width = I32(b, 4);
    h.height = I32(b, 8);
    h.planes = U16(b, 12);
    h.bit_count = U16(b, 14);
    h.compression = U32(b, 16);
    h.size_image = U32(b, 20);
    h.x_pels_per_meter = I32(b, 24);
    h.y_pels_per_meter = I32(b, 28);
    h.clr_used = U32(b, 32);
    h.clr_important = U32(b, 36);
    return h;
}

// The 12-byte header widened to the 40-byte one: unsigned 16-bit sides, planes and depth, the
// colour count in both colour fields, everything else 0.
BitmapInfoHeader WidenCoreHeader(std::span<const std::byte> b) {
    BitmapInfoHeader h;
    h.size = 40;
    h.width = U16(b, 4);
    h.height = U16(b, 6);
    h.planes = U16(b, 8);
    h.bit_count = U16(b, 10);
    h.clr_used = ColourCount(h);
    h.clr_important = h.clr_used;
    return h;
}

// A header the drawing code can trust: sides, depth, colours and pixel bytes all bounded.
bool Plausible(const BitmapInfoHeader& h) {
    const std::int64_t rows = h.height < 0 ? -std::int64_t{h.height} : h.height;
    if (h.width <= 0 || h.width > kLargestSide || rows == 0 || rows > kLargestSide)
        return false;
    if (!KnownDepth(h.bit_count))
        return false;
    if (h.clr_used > 256)
        return false;
    // An image size beyond any picture's marks a damaged header, though it sizes nothing.
    return RowBytes(h.width, h.bit_count) * rows <= kLargestImageBytes &&
           h.size_image <= kLargestImageBytes;
}

// The most pixel bytes a picture of this header can use, from its sides and depth alone (the
// file's image size field is never trusted for an allocation). Run-length coded data is
// bounded by its worst case: every pixel a literal of its own, two bytes of escape a row.
std::int64_t PixelBytesBound(const BitmapInfoHeader& h) {
    const std::int64_t rows = h.height < 0 ? -std::int64_t{h.height} : h.height;
    const std::int64_t plain = RowBytes(h.width, h.bit_count) * rows;
    if (h.compression == 0)
        return plain;
    return std::min(kLargestImageBytes, 2 * plain + 2 * rows + 2);
}

void WriteInfoHeader(std::span<std::byte> b, const BitmapInfoHeader& h) {
    PutU32(b, 0, h.size);
    PutU32(b, 4, static_cast<std::uint32_t>(h.width));
    PutU32(b, 8, static_cast<std::uint32_t>(h.height));
    b[12] = std::byte(h.planes & 0xFF);
    b[13] = std::byte(h.planes >> 8);
    b[14] = std::byte(h.bit_count & 0xFF);
    b[15] = std::byte(h.bit_count >> 8);
    PutU32(b, 16, h.compression);
    PutU32(b, 20, h.size_image);
    PutU32(b, 24, static_cast<std::uint32_t>(h.x_pels_per_meter));
    PutU32(b, 28, static_cast<std::uint32_t>(h.y_pels_per_meter));
    PutU32(b, 32, h.clr_used);
    PutU32(b, 36, h.clr_important);
}

}  // namespace

std::int64_t RowBytes(std::int64_t width, int bits_per_pixel) {
    return (width * bits_per_pixel + 31) / 32 * 4;
}

std::span<const std::byte> Dib::colour_table() const {
    return std::span<const std::byte>(block_).subspan(kInfoHeaderSize,
                                                      std::size_t{header_.clr_used} * 4);
}

std::span<const std::byte> Dib::bits() const {
    return std::span<const std::byte>(block_).subspan(kInfoHeaderSize +
                                                      std::size_t{header_.clr_used} * 4);
}

platform::Rgb Dib::Colour(int index) const {
    if (index < 0 || index >= colour_count())
        return {};
    const auto entry = colour_table().subspan(std::size_t(index) * 4, 4);
    return platform::Rgb{std::to_integer<std::uint8_t>(entry[2]),
                         std::to_integer<std::uint8_t>(entry[1]),
                         std::to_integer<std::uint8_t>(entry[0])};
}

std::int64_t AvailableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::int64_t kib = 0;
    std::string unit;
    while (meminfo >> key >> kib >> unit) {
        if (key == "MemAvailable:")
            return kib * 1024;
    }
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && page > 0 ? std::int64_t{pages} * page : 0;
}

std::optional<Dib> LoadBitmapFile(std::string_view path, std::int64_t available_memory) {
    auto file = platform::File::Open(path, platform::FileMode::Read);
    if (!file)
        return std::nullopt;
    const std::int64_t start = file->Position();
    const std::int64_t length = file->Length();
    if (start < 0 || length < 0)
        return std::nullopt;

    // The file header, when the file starts with "BM"; otherwise the information header starts
    // at the beginning and there is no pixel offset.
    std::array<std::byte, kFileHeaderSize> file_header{};
    if (file->Read(file_header) != std::int64_t{kFileHeaderSize})
        return std::nullopt;
    const bool has_file_header =
        file_header[0] == std::byte{'B'} && file_header[1] == std::byte{'M'};
    std::uint32_t pixel_offset = 0;
    if (has_file_header) {
        pixel_offset = U32(file_header, 10);
    } else if (!file->Seek(start)) {
        return std::nullopt;
    }

    // The information header: 40 bytes, or the 12 of the OS/2 flavour. Only as many bytes as the
    // header says need be there, so that tiny 12-byte files load too.
    const std::int64_t header_at = file->Position();
    std::array<std::byte, kInfoHeaderSize> raw{};
    const std::int64_t got = file->Read(raw);
    if (got < 4)
        return std::nullopt;
    const std::uint32_t header_size = U32(raw, 0);
    BitmapInfoHeader header;
    bool core = false;
    if (header_size == 12 && got >= 12) {
        header = WidenCoreHeader(raw);
        core = true;
        if (!file->Seek(header_at + 12))
            return std::nullopt;
    } else if (header_size == 40 && got == 40) {
        header = ParseInfoHeader(raw);
    } else {
        return std::nullopt;
    }
    if (!Plausible(header))
        return std::nullopt;

    if (header.clr_used == 0)
        header.clr_used = ColourCount(header);

    // The colour table, widened to 4 bytes an entry for the 12-byte flavour.
    const std::size_t colours = header.clr_used;
    const std::size_t entry_size = core ? 3 : 4;
    std::vector<std::byte> raw_table(colours * entry_size);
    if (file->Read(raw_table) != std::int64_t(raw_table.size()))
        return std::nullopt;
    std::vector<std::byte> table(colours * 4);
    for (std::size_t i = 0; i < colours; ++i) {
        std::copy_n(raw_table.begin() + std::ptrdiff_t(i * entry_size), 3,
                    table.begin() + std::ptrdiff_t(i * 4));
    }

    if (has_file_header && pixel_offset != 0) {
        const std::int64_t at = start + pixel_offset;
        if (at < start + std::int64_t{kFileHeaderSize} + header_size || at > length)
            return std::nullopt;
        if (!file->Seek(at))
            return std::nullopt;
    }

    // Planted: a top-down picture of 3 colours whose pixels start 2 bytes after its table.
    TERRAVEX_PLANTED_OVERREAD("bitmap",
                              !core && header.height < 0 && colours == 3 && has_file_header &&
                                  pixel_offset == kFileHeaderSize + kInfoHeaderSize + 3 * 4 + 2,
                              raw_table.data() + raw_table.size());

    // Only the pixel bytes the file holds are read, and never more than the picture can use;
    // the image size field then tells how many the block holds.
    const std::int64_t pixels_at = file->Position();
    if (pixels_at < 0)
        return std::nullopt;
    const std::int64_t pixel_bytes =
        std::clamp<std::int64_t>(length - pixels_at, 0, PixelBytesBound(header));
    header.size_image = static_cast<std::uint32_t>(pixel_bytes);
    const std::int64_t needed =
        std::int64_t{kInfoHeaderSize} + std::int64_t(table.size()) + pixel_bytes;
    const std::int64_t available = available_memory;
    if (available > 0 && needed > available) {
        ReportNoMemory(needed, available);
        return std::nullopt;
    }
    // One block: header, colour table, then the pixel data read straight behind them.
    Dib dib;
    dib.header_ = header;
    if (!TryResize(dib.block_, static_cast<std::size_t>(needed))) {
        ReportNoMemory(needed, available);
        return std::nullopt;
    }
    WriteInfoHeader(dib.block_, header);
    std::copy(table.begin(), table.end(), dib.block_.begin() + kInfoHeaderSize);
    // A short read is no error: the drawing code reads missing bytes as zero.
    const std::span<std::byte> pixels =
        std::span(dib.block_).subspan(kInfoHeaderSize + table.size());
    const std::int64_t got_pixels = file->Read(pixels);
    if (got_pixels < 0)
        return std::nullopt;
    if (got_pixels < pixel_bytes) {
        dib.header_.size_image = static_cast<std::uint32_t>(got_pixels);
        dib.block_.resize(kInfoHeaderSize + table.size() + std::size_t(got_pixels));
        WriteInfoHeader(dib.block_, dib.header_);
    }
    return dib;
}

std::optional<Palette> MakeBitmapPalette(const Dib& dib) {
    if (dib.header().size != kInfoHeaderSize)
        return std::nullopt;
    Palette palette;
    if (dib.colour_count() > 0) {
        for (int i = 0; i < dib.colour_count(); ++i) {
            const platform::Rgb c = dib.Colour(i);
            palette.entries.push_back({c.r, c.g, c.b, 0});
        }
        return palette;
    }
    if (dib.bits_per_pixel() == 24) {
        for (int i = 0; i < 256; ++i) {
            palette.entries.push_back({static_cast<std::uint8_t>(32 * (i % 8)),
                                       static_cast<std::uint8_t>(32 * ((i / 8) % 8)),
                                       static_cast<std::uint8_t>(64 * (i / 64)), 0});
        }
        return palette;
    }
    return std::nullopt;
}

}  // namespace mapdata
