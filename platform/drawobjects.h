#pragma once
// Pens, brushes and the raster operations of a drawing context: small value types, made and
// thrown away freely.

#include <cstdint>

#include "platform/types.h"

namespace platform {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Null };

// A pen draws lines and outlines. Styled pens wider than one pixel draw solid.
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Rgb color{};
    friend bool operator==(const Pen&, const Pen&) = default;
};

inline Pen SolidPen(Rgb color, int width = 1) {
    return Pen{PenStyle::Solid, width, color};
}
inline Pen NullPen() {
    return Pen{PenStyle::Null, 1, Rgb{}};
}

enum class BrushStyle { Solid, Hollow, Hatched };
enum class HatchStyle {
    Horizontal,
    Vertical,
    ForwardDiagonal,
    BackwardDiagonal,
    Cross,
    DiagonalCross
};

// A brush fills areas and gives the pattern of the pattern raster operations. Hatch lines are
// drawn in the brush colour; between them the background shows (painted with the background
// colour in opaque mode).
struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Rgb color{255, 255, 255};
    HatchStyle hatch = HatchStyle::Horizontal;
    friend bool operator==(const Brush&, const Brush&) = default;
};

inline Brush SolidBrush(Rgb color) {
    return Brush{BrushStyle::Solid, color, HatchStyle::Horizontal};
}
inline Brush HollowBrush() {
    return Brush{BrushStyle::Hollow, Rgb{}, HatchStyle::Horizontal};
}
inline Brush HatchBrush(HatchStyle hatch, Rgb color) {
    return Brush{BrushStyle::Hatched, color, hatch};
}

// How pen pixels combine with the pixels already there (lines, outlines and figure fills).
enum class DrawMode {
    CopyPen,  // the pen colour
    Not,      // the inverted destination: drawing a figure twice restores the picture
    XorPen,   // destination xor pen colour
    NotXorPen,
};

// Raster operations of block transfers: how source (S), pattern (P, the selected brush) and
// destination (D) combine.
enum class RasterOp {
    SrcCopy,     // S
    SrcPaint,    // S or D
    SrcAnd,      // S and D
    SrcInvert,   // S xor D
    NotSrcCopy,  // not S
    DstInvert,   // not D
    PatCopy,     // P
    PatInvert,   // P xor D
    Blackness,
    Whiteness,
};

// True when the operation reads a source picture.
constexpr bool UsesSource(RasterOp op) {
    return op == RasterOp::SrcCopy || op == RasterOp::SrcPaint || op == RasterOp::SrcAnd ||
           op == RasterOp::SrcInvert || op == RasterOp::NotSrcCopy;
}

enum class BkMode { Opaque, Transparent };

}  // namespace platform
