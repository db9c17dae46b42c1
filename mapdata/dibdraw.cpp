// Drawing a loaded picture: its pixel data decoded row by row and copied or stretched.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mapdata/dibdraw.h"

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

// The stored row that shows as picture row `y` (0 the top row).
int StoredRow(const Dib& dib, int y) {
    return dib.header().height < 0 ? y : dib.height() - 1 - y;
}

bool IsRunLength(const Dib& dib) {
    const std::uint32_t coding = dib.header().compression;
    return dib.header().height > 0 && ((coding == kRunLength8 && dib.bits_per_pixel() == 8) ||
                                       (coding == kRunLength4 && dib.bits_per_pixel() == 4));
}

void DecodePlainRow(const Dib& dib, int y, std::span<std::uint32_t> out) {
    const ByteReader data(dib.bits());
    const int bits = dib.bits_per_pixel();
    const std::size_t base =
        std::size_t(StoredRow(dib, y)) * static_cast<std::size_t>(RowBytes(dib.width(), bits));
    const std::size_t count = std::min(out.size(), std::size_t(dib.width()));
    const std::span<const std::byte> bytes = dib.bits();
    if ((bits == 24 || bits == 32) && base + count * std::size_t(bits / 8) <= bytes.size()) {
        // True colour held whole in the data: blue, green, red straight to the pixels.
        const std::size_t step = std::size_t(bits / 8);
        const std::byte* from = bytes.data() + base;
        for (std::size_t x = 0; x < count; ++x, from += step) {
            out[x] = 0xFF000000u | (std::to_integer<std::uint32_t>(from[2]) << 16) |
                     (std::to_integer<std::uint32_t>(from[1]) << 8) |
                     std::to_integer<std::uint32_t>(from[0]);
        }
        return;
    }
    for (std::size_t x = 0; x < count; ++x) {
        Rgb c;
        switch (bits) {
            case 1:
                c = dib.Colour(int(data.At(base + x / 8) >> (7 - x % 8)) & 1);
                break;
            case 4:
                c = dib.Colour(int(data.At(base + x / 2) >> (x % 2 == 0 ? 4 : 0)) & 15);
                break;
            case 8:
                c = dib.Colour(int(data.At(base + x)));
                break;
            case 16: {
                const unsigned v = data.At(base + 2 * x) | (data.At(base + 2 * x + 1) << 8);
                auto widen = [](unsigned five) { return std::uint8_t((five << 3) | (five >> 2)); };
                c = Rgb{widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31)};
                break;
            }
            default: {
                const std::size_t at = base + x * std::size_t(bits / 8);
                c = Rgb{std::uint8_t(data.At(at + 2)), std::uint8_t(data.At(at + 1)),
                        std::uint8_t(data.At(at))};
                break;
            }
        }
        out[x] = PackPixel(c);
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
            out.SetPixel(int(x), StoredRow(dib, int(row)), PackPixel(dib.Colour(int(index))));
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
            for (unsigned k = 0; k < value && x < width; ++k) {
                const unsigned byte = data.At(at + (four_bits ? k / 2 : k));
                put(four_bits ? (k % 2 == 0 ? byte >> 4 : byte & 15) : byte);
            }
            at += bytes + (bytes % 2);  // literal runs are padded to two bytes
        }
    }
}

// Decoded surfaces are held to the same bound as the pixel data.
bool FitsDecoded(const Dib& dib) {
    return std::int64_t{dib.width()} * dib.height() * 4 <= kLargestImageBytes;
}

}  // namespace

DibPixels::DibPixels(const Dib& dib) : dib_(dib) {
    if (dib.header().compression == kPlain) {
        drawable_ = true;
    } else if (IsRunLength(dib) && FitsDecoded(dib)) {
        decoded_.emplace(dib.width(), dib.height(), dib.Colour(0));
        DecodeRunLength(dib, *decoded_, dib.header().compression == kRunLength4);
        drawable_ = true;
    }
}

int DibPixels::width() const {
    return drawable_ ? dib_.width() : 0;
}
int DibPixels::height() const {
    return drawable_ ? dib_.height() : 0;
}

void DibPixels::ReadRow(int y, std::span<std::uint32_t> out) const {
    if (!drawable_ || y < 0 || y >= dib_.height())
        return;
    if (decoded_) {
        platform::SurfacePixels(*decoded_).ReadRow(y, out);
    } else {
        DecodePlainRow(dib_, y, out);
    }
}

std::optional<platform::Surface> DecodeBitmap(const Dib& dib) {
    if (!FitsDecoded(dib))
        return std::nullopt;
    const DibPixels pixels(dib);
    if (!pixels.Drawable())
        return std::nullopt;
    platform::Surface out(dib.width(), dib.height());
    for (int y = 0; y < dib.height(); ++y)
        pixels.ReadRow(y, out.Row(y));
    return out;
}

void BlitBitmap(platform::DrawingContext& dc, int x, int y, int width, int height, const Dib* dib,
                int sx, int sy, platform::RasterOp op) {
    if (dib == nullptr) {
        dc.PatBlt(platform::Rect{x, y, x + width, y + height}, op);
        return;
    }
    const DibPixels pixels(*dib);
    if (pixels.Drawable())
        dc.BitBlt(x, y, width, height, pixels, sx, sy, op);
}

// The palette of the picture would be realised here on a palette device; surfaces hold true
// colour, so the picture's own colours are drawn.
void StretchBitmap(platform::DrawingContext& dc, int x, int y, int width, int height,
                   const Dib* dib, int sx, int sy, int swidth, int sheight, platform::RasterOp op) {
    if (dib == nullptr) {
        dc.PatBlt(platform::Rect{x, y, x + width, y + height}, op);
        return;
    }
    const DibPixels pixels(*dib);
    if (pixels.Drawable())
        dc.StretchBlt(x, y, width, height, pixels, sx, sy, swidth, sheight, op);
}

}  // namespace mapdata
