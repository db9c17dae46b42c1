// Raster operations and block transfers: patterns over the destination, copies from a surface
// or a pixel source (overlapping ones included), stretches by the nearest pixel.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/dc.h"
#include "platform/dcinternal.h"

namespace platform {
namespace {

using detail::Intersect;
using detail::kOpaque;
using detail::Normalised;

// The rectangle of a block at (x, y), its far edges kept within int.
Rect BlockRect(int x, int y, int width, int height) {
    // Adds in 64 bits before clamping, so x = 2147483000 with width 1000 ends at 2147483647
    // instead of overflowing.
    auto edge = [](int from, int size) {
        const std::int64_t e = std::int64_t{from} + size;
        return static_cast<int>(std::clamp<std::int64_t>(e, INT32_MIN, INT32_MAX));
    };
    return Rect{x, y, edge(x, width), edge(y, height)};
}

// Works out one destination pixel from source `s`, pattern `p` and old destination `d`; callers
// pass 0 for an operand the operation doesn't read. Xor cancels bits set in both operands and `~`
// flips them, so those results get the `kOpaque` bits put back.
std::uint32_t Combine(RasterOp op, std::uint32_t s, std::uint32_t p, std::uint32_t d) {
    switch (op) {
        case RasterOp::SrcCopy:
            return s;
        case RasterOp::SrcPaint:
            return s | d;
        case RasterOp::SrcAnd:
            return s & d;
        case RasterOp::SrcInvert:
            return (s ^ d) | kOpaque;
        case RasterOp::NotSrcCopy:
            return ~s | kOpaque;
        case RasterOp::DstInvert:
            return ~d | kOpaque;
        case RasterOp::PatCopy:
            return p;
        case RasterOp::PatInvert:
            return (p ^ d) | kOpaque;
        case RasterOp::Blackness:
            return PackPixel(Rgb{0, 0, 0});
        case RasterOp::Whiteness:
            return PackPixel(Rgb{255, 255, 255});
    }
    // A value not listed above leaves the pixel unchanged.
    return d;
}

bool UsesPattern(RasterOp op) {
    return op == RasterOp::PatCopy || op == RasterOp::PatInvert;
}

}  // namespace

void DrawingContext::InvertRect(Rect r) {
    PatBlt(r, RasterOp::DstInvert);
}

// Also serves `BitBlt` and `StretchBlt` for operations that read no source. An operation that does
// need one draws nothing here.
void DrawingContext::PatBlt(Rect r, RasterOp op) {
    // Intersecting with the surface as well as the clip keeps the `Row` and `subspan` calls below
    // in range even if the surface has shrunk since the clip was set.
    const Rect area = Intersect(Intersect(Normalised(r), clip_),
                                Rect{0, 0, surface_->width(), surface_->height()});
    if (area.IsEmpty() || UsesSource(op))
        return;
    // A region needs a test at each pixel, a hatched brush varies with position and a hollow one
    // may paint nothing, so those cases take the slower loop below.
    if (!region_ && (!UsesPattern(op) || brush_.style == BrushStyle::Solid)) {
        // One pattern pixel for the whole block: row by row.
        const std::uint32_t p = UsesPattern(op) ? PackPixel(brush_.color) : 0;
        for (int y = area.top; y < area.bottom; ++y) {
            const auto row =
                surface_->Row(y).subspan(std::size_t(area.left), std::size_t(area.Width()));
            for (std::uint32_t& d : row)
                d = Combine(op, 0, p, d);
        }
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (region_ && !region_->Contains(Point{x, y}))
                continue;
            // Starts true so that operations without a pattern, such as inverting, still run under
            // a hollow brush. `PatternPixel` clears it for a hollow brush and for hatch gaps when
            // the background isn't opaque.
            bool present = true;
            const std::uint32_t p = UsesPattern(op) ? PatternPixel(x, y, present) : 0;
            if (!present)
                continue;
            surface_->SetPixel(x, y, Combine(op, 0, p, surface_->Pixel(x, y)));
        }
    }
}

void DrawingContext::BitBlt(int x, int y, int width, int height, const Surface& source, int sx,
                            int sy, RasterOp op) {
    if (width <= 0 || height <= 0)
        return;
    // Without a source to read, the source's bounds must not limit the block, so this comes before
    // they are applied.
    if (!UsesSource(op)) {
        PatBlt(BlockRect(x, y, width, height), op);
        return;
    }
    // Offsets that turn a destination coordinate into a source one: with x = 10 and sx = 3, ox is
    // -7 and destination column 10 reads source column 3. The subtraction could overflow int.
    const std::int64_t ox = std::int64_t{sx} - x;
    const std::int64_t oy = std::int64_t{sy} - y;
    // The destination pixels that have a source pixel: the rest keep what they show.
    const auto shifted = [](std::int64_t edge, std::int64_t by) {
        // Moves a source edge back into destination coordinates: with ox = -7, a source 100 wide
        // covers destination columns 7 up to, but excluding, 107.
        return static_cast<int>(std::clamp<std::int64_t>(edge - by, INT32_MIN, INT32_MAX));
    };
    const Rect area = Intersect(Intersect(Intersect(BlockRect(x, y, width, height), clip_),
                                          Rect{0, 0, surface_->width(), surface_->height()}),
                                Rect{shifted(0, ox), shifted(0, oy), shifted(source.width(), ox),
                                     shifted(source.height(), oy)});
    if (area.IsEmpty())
        return;
    // Within one surface, rows are taken in the order that reads each source row before it is
    // overwritten, and each row through a copy of its own.
    const bool same = &source == surface_;
    // A negative oy reads from rows above. With oy = -1, going downwards would write row 5 and
    // then read it as the source of row 6; going upwards reads it first.
    const bool upwards = same && oy < 0;
    std::vector<std::uint32_t> line;
    const std::size_t count = std::size_t(area.Width());
    for (int step = 0; step < area.Height(); ++step) {
        const int py = upwards ? area.bottom - 1 - step : area.top + step;
        const auto from =
            source.Row(static_cast<int>(py + oy)).subspan(std::size_t(area.left + ox), count);
        const std::span<std::uint32_t> to =
            surface_->Row(py).subspan(std::size_t(area.left), count);
        if (op == RasterOp::SrcCopy && !region_) {
            // `memmove` rather than `memcpy`, because with oy = 0 both spans may overlap in the
            // same row.
            std::memmove(to.data(), from.data(), count * sizeof(std::uint32_t));
            continue;
        }
        // With oy = 0 and ox = -1, writing `to[0]` changes `from[1]` before it is read, hence the
        // copy.
        if (same) {
            line.assign(from.begin(), from.end());
        }
        const std::span<const std::uint32_t> src =
            same ? std::span<const std::uint32_t>(line) : from;
        for (std::size_t i = 0; i < count; ++i) {
            const int px = area.left + int(i);
            if (region_ && !region_->Contains(Point{px, py}))
                continue;
            to[i] = Combine(op, src[i], 0, to[i]);
        }
    }
}

void DrawingContext::BitBlt(int x, int y, int width, int height, const DrawingContext& source,
                            int sx, int sy, RasterOp op) {
    // Only the surface of the source context is used; its clip and region don't limit what is
    // read.
    BitBlt(x, y, width, height, *source.surface_, sx, sy, op);
}

void DrawingContext::StretchBlt(int x, int y, int width, int height, const Surface& source, int sx,
                                int sy, int swidth, int sheight, RasterOp op) {
    // No single row order would do here: stretching rows 3 to 6 over rows 0 to 9 makes row 0 read
    // row 3 below it and row 9 read row 6 above it.
    if (&source == surface_) {
        // Reads the source before any of it is overwritten.
        const Surface copy = source;
        StretchBlt(x, y, width, height, SurfacePixels(copy), sx, sy, swidth, sheight, op);
    } else {
        StretchBlt(x, y, width, height, SurfacePixels(source), sx, sy, swidth, sheight, op);
    }
}

void DrawingContext::StretchBlt(int x, int y, int width, int height, const PixelSource& source,
                                int sx, int sy, int swidth, int sheight, RasterOp op) {
    if (width <= 0 || height <= 0)
        return;
    if (!UsesSource(op)) {
        PatBlt(BlockRect(x, y, width, height), op);
        return;
    }
    // Source sizes must be positive: a negative one doesn't mirror the picture, it draws nothing.
    if (swidth <= 0 || sheight <= 0 || source.width() <= 0 || source.height() <= 0)
        return;
    const Rect area = Intersect(Intersect(BlockRect(x, y, width, height), clip_),
                                Rect{0, 0, surface_->width(), surface_->height()});
    if (area.IsEmpty())
        return;
    // Each destination pixel takes the source pixel under its centre.
    auto source_of = [](int offset, int dest_size, int source_size) {
        // Two source pixels over four give 0, 0, 1, 1; four over two give 1, 3. Offsets are never
        // negative, since the area starts at or after the block's corner, so the division rounds
        // down and the result stays below `source_size`.
        return (2 * std::int64_t{offset} + 1) * source_size / (2 * std::int64_t{dest_size});
    };
    // The source column of each destination column, -1 where it has none.
    const std::int64_t source_width = source.width();
    // The mapping is the same for every row, so it is worked out once.
    std::vector<std::int64_t> columns(static_cast<std::size_t>(area.Width()));
    for (int px = area.left; px < area.right; ++px) {
        const std::int64_t scol = sx + source_of(px - x, width, swidth);
        columns[std::size_t(px - area.left)] = scol >= 0 && scol < source_width ? scol : -1;
    }
    std::vector<std::uint32_t> line(static_cast<std::size_t>(source_width));
    std::int64_t loaded = -1;
    for (int py = area.top; py < area.bottom; ++py) {
        const std::int64_t srow = sy + source_of(py - y, height, sheight);
        if (srow < 0 || srow >= source.height())
            continue;
        // Source rows never decrease as py grows, so remembering the last one reads each at most
        // once, in ascending order. The initial -1 matches no row that passes the check above.
        if (srow != loaded) {
            source.ReadRow(static_cast<int>(srow), line);
            loaded = srow;
        }
        const std::span<std::uint32_t> to = surface_->Row(py);
        if (op == RasterOp::SrcCopy && !region_) {
            for (int px = area.left; px < area.right; ++px) {
                const std::int64_t scol = columns[std::size_t(px - area.left)];
                if (scol >= 0)
                    to[std::size_t(px)] = line[std::size_t(scol)];
            }
            continue;
        }
        for (int px = area.left; px < area.right; ++px) {
            const std::int64_t scol = columns[std::size_t(px - area.left)];
            if (scol < 0)
                continue;
            if (region_ && !region_->Contains(Point{px, py}))
                continue;
            to[std::size_t(px)] = Combine(op, line[std::size_t(scol)], 0, to[std::size_t(px)]);
        }
    }
}

void DrawingContext::BitBlt(int x, int y, int width, int height, const PixelSource& source, int sx,
                            int sy, RasterOp op) {
    // With equal sizes the centre rule gives each offset back unchanged, (2 * 5 + 1) * w / (2 * w)
    // = 5, so this is a plain copy.
    StretchBlt(x, y, width, height, source, sx, sy, width, height, op);
}

void DrawingContext::StretchBlt(int x, int y, int width, int height, const DrawingContext& source,
                                int sx, int sy, int swidth, int sheight, RasterOp op) {
    // Goes through the surface overload so that a context on this same surface gets the protective
    // copy.
    StretchBlt(x, y, width, height, *source.surface_, sx, sy, swidth, sheight, op);
}

}  // namespace platform
