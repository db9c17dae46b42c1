// The bitmap reader, then drawing what it loaded: stretched into a small surface, decoded
// whole when small enough, and its palette. Drawing a run-length coded picture decodes it whole,
// which for the largest (up to 256 MiB) takes most of a second: those are drawn only up to a
// million pixels, so that a few slow inputs do not take the time of all the others.
#include <cstdint>

#include "mapdata/dibdraw.h"
#include "platform/dc.h"
#include "platform/surface.h"
#include "tests/fuzz/bitmapmutator.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EnterScratchFolder();
    static fuzz::QuietReporter quiet;
    fuzz::WriteInput("fz.bmp", data, size);
    const auto dib = mapdata::LoadBitmapFile("fz.bmp");
    if (!dib)
        return 0;
    // The block is sized from the picture and the file, never from a field of the file.
    if (dib->bits().size() > size)
        fuzz::Fail("more pixel bytes than the file has");
    if (dib->width() > mapdata::kLargestSide || dib->height() > mapdata::kLargestSide)
        fuzz::Fail("a side beyond the bound");
    const std::int64_t pixels = std::int64_t{dib->width()} * dib->height();
    const bool coded = dib->header().compression != 0;  // run-length, or a coding not drawn
    if (!coded || pixels <= 1 << 20) {
        platform::Surface surface(24, 24);
        platform::DrawingContext dc(surface);
        mapdata::StretchBitmap(dc, 0, 0, 24, 24, &*dib, 0, 0, dib->width(), dib->height(),
                               platform::RasterOp::SrcCopy);
        mapdata::StretchBitmap(dc, 2, 3, 5, 7, &*dib, dib->width() / 2, dib->height() / 3,
                               dib->width(), dib->height(), platform::RasterOp::SrcCopy);
    }
    if (pixels <= 1 << 16)
        mapdata::DecodeBitmap(*dib);
    mapdata::MakeBitmapPalette(*dib);
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned seed) {
    return fuzz::MutateBitmap(data, size, max_size, seed);
}
