// Drawing a loaded picture: decoding its pixel data into a surface and copying that surface.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mapdata/dib.h"

namespace mapdata {
namespace {

using platform::PackPixel;
using platform::Rgb;

constexpr std::uint32_t kPlain = 0;
constexpr std::uint32_t kRunLength8 = 1;
constexpr std::uint32_t kRunLength4 = 2;

// Reads bytes of the pixel data; bytes beyond its end (a short file) read as zero.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::byte> bytes) : bytes_(bytes) {}
    unsigned At(std::size_t index) const {
        return index < bytes_.size() ? std::to_integer<unsigned>(bytes_[index]) : 0u;
    }
    bool AtEnd(std::size_t index) const { return index >= bytes_.size(); }

private:
    std::span<const std::byte> bytes_;
};

// Row `row` of the file (0 = first stored) lands on this surface row.
int SurfaceRow(const Dib& dib, int row) {
    return dib.header().height < 0 ? row : dib.height() - 1 - row;
}

// A whole 24- or 8-bit row that lies inside the pixel data, decoded without per-pixel checks:
// the common case of painted maps, which are large.
bool DecodeWholeRow(const Dib& dib, std::span<const std::byte> row_bytes,
                    std::span<const std::uint32_t> palette, std::span<std::uint32_t> line) {
    const std::size_t width = line.size();
    if (dib.bits_per_pixel() == 24 && row_bytes.size() >= width * 3) {
        for (std::size_t x = 0; x < width; ++x) {
            const auto* p = row_bytes.data() + 3 * x;
            line[x] = PackPixel(Rgb{std::to_integer<std::uint8_t>(p[2]),
                                    std::to_integer<std::uint8_t>(p[1]),
                                    std::to_integer<std::uint8_t>(p[0])});
        }
        return true;
    }
    if (dib.bits_per_pixel() == 8 && row_bytes.size() >= width && palette.size() == 256) {
        for (std::size_t x = 0; x < width; ++x) {
            line[x] = palette[std::to_integer<std::size_t>(row_bytes[x])];
        }
        return true;
    }
    return false;
}

void DecodePlain(const Dib& dib, platform::Surface& out) {
    const ByteReader data(dib.bits());
    const int bits = dib.bits_per_pixel();
    const std::size_t row_bytes = static_cast<std::size_t>(RowBytes(dib.width(), bits));
    std::vector<std::uint32_t> palette;
    if (bits == 8) {
        for (int i = 0; i < 256; ++i) palette.push_back(PackPixel(dib.Colour(i)));
    }
    const std::span<const std::byte> all = dib.bits();
    for (int row = 0; row < dib.height(); ++row) {
        const std::size_t base = std::size_t(row) * row_bytes;
        auto line = out.Row(SurfaceRow(dib, row));
        if (base <= all.size() &&
            DecodeWholeRow(dib, all.subspan(base, std::min(row_bytes, all.size() - base)),
                           palette, line)) {
            continue;
        }
        for (int x = 0; x < dib.width(); ++x) {
            Rgb c;
            switch (bits) {
                case 1:
                    c = dib.Colour(int(data.At(base + std::size_t(x) / 8) >> (7 - x % 8)) & 1);
                    break;
                case 4:
                    c = dib.Colour(int(data.At(base + std::size_t(x) / 2) >> (x % 2 == 0 ? 4 : 0)) &
                                   15);
                    break;
                case 8:
                    c = dib.Colour(int(data.At(base + std::size_t(x))));
                    break;
                case 16: {
                    const unsigned v = data.At(base + 2 * std::size_t(x)) |
                                       (data.At(base + 2 * std::size_t(x) + 1) << 8);
                    auto widen = [](unsigned five) {
                        return std::uint8_t((five << 3) | (five >> 2));
                    };
                    c = Rgb{widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31)};
                    break;
                }
                default: {
                    const std::size_t at = base + std::size_t(x) * std::size_t(bits / 8);
                    c = Rgb{std::uint8_t(data.At(at + 2)), std::uint8_t(data.At(at + 1)),
                            std::uint8_t(data.At(at))};
                    break;
                }
            }
            line[std::size_t(x)] = PackPixel(c);
        }
    }
}

// Run-length coded 8- and 4-bit pictures: pairs of count and value, or an escape (0) followed
// by end of line (0), end of picture (1), a move (2, dx, dy) or a run of literal values.
// Pixels the coding skips show colour 0; nothing is written outside the picture.
void DecodeRunLength(const Dib& dib, platform::Surface& out, bool four_bits) {
    const ByteReader data(dib.bits());
    const std::int64_t width = dib.width();
    const std::int64_t height = dib.height();
    std::int64_t x = 0;
    std::int64_t row = 0;
    auto put = [&](unsigned index) {
        if (x < width && row < height) {
            out.SetPixel(int(x), SurfaceRow(dib, int(row)), PackPixel(dib.Colour(int(index))));
        }
        ++x;
    };
    std::size_t at = 0;
    while (!data.AtEnd(at) && row < height) {
        const unsigned count = data.At(at);
        const unsigned value = data.At(at + 1);
        at += 2;
        if (count > 0) {
            for (unsigned k = 0; k < count && x < width; ++k) {
                put(four_bits ? (k % 2 == 0 ? value >> 4 : value & 15) : value);
            }
            continue;
        }
        if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            x += data.At(at);
            row += data.At(at + 1);
            at += 2;
        } else {
            const std::size_t bytes = four_bits ? (value + 1) / 2 : value;
            for (unsigned k = 0; k < value; ++k) {
                const unsigned byte = data.At(at + (four_bits ? k / 2 : k));
                put(four_bits ? (k % 2 == 0 ? byte >> 4 : byte & 15) : byte);
            }
            at += bytes + (bytes % 2);  // literal runs are padded to two bytes
        }
    }
}

}  // namespace

std::optional<platform::Surface> DecodeBitmap(const Dib& dib) {
    const std::uint32_t coding = dib.header().compression;
    const bool run_length = (coding == kRunLength8 && dib.bits_per_pixel() == 8) ||
                            (coding == kRunLength4 && dib.bits_per_pixel() == 4);
    if (coding != kPlain && !(run_length && dib.header().height > 0))
        return std::nullopt;
    platform::Surface out(dib.width(), dib.height(), dib.Colour(0));
    if (coding == kPlain) {
        DecodePlain(dib, out);
    } else {
        DecodeRunLength(dib, out, coding == kRunLength4);
    }
    return out;
}

void BlitBitmap(platform::DrawingContext& dc, int x, int y, int width, int height, const Dib* dib,
                int sx, int sy, platform::RasterOp op) {
    if (dib == nullptr) {
        dc.PatBlt(platform::Rect{x, y, x + width, y + height}, op);
        return;
    }
    const auto picture = DecodeBitmap(*dib);
    if (picture)
        dc.BitBlt(x, y, width, height, *picture, sx, sy, op);
}

// The palette of the picture would be realised here on a palette device; surfaces hold true
// colour, so the picture's own colours are drawn.
void StretchBitmap(platform::DrawingContext& dc, int x, int y, int width, int height,
                   const Dib* dib, int sx, int sy, int swidth, int sheight, platform::RasterOp op) {
    if (dib == nullptr) {
        dc.PatBlt(platform::Rect{x, y, x + width, y + height}, op);
        return;
    }
    const auto picture = DecodeBitmap(*dib);
    if (picture)
        dc.StretchBlt(x, y, width, height, *picture, sx, sy, swidth, sheight, op);
}

}  // namespace mapdata
