#include <array>
#include <span>

#include "mapdata/draw.h"

namespace mapdata {

namespace {

// A block of pixels relative to the centre, both ends included.
struct Block {
    int left;
    int right;
    int top;
    int bottom;
};

// Each symbol as the blocks of pixels it sets.
constexpr std::array<Block, 1> kSquare5{{{-2, 2, -2, 2}}};
constexpr std::array<Block, 7> kDiamond7{{
    {-3, -3, 0, 0},
    {-2, -2, -1, 1},
    {-1, -1, -2, 2},
    {0, 0, -3, 3},
    {1, 1, -2, 2},
    {2, 2, -1, 1},
    {3, 3, 0, 0},
}};
constexpr std::array<Block, 10> kDiagonalCross5{{
    {-2, -2, -2, -2},
    {-1, -1, -1, -1},
    {0, 0, 0, 0},
    {1, 1, 1, 1},
    {2, 2, 2, 2},
    {-2, -2, 2, 2},
    {-1, -1, 1, 1},
    {0, 0, 0, 0},
    {1, 1, -1, -1},
    {2, 2, -2, -2},
}};
constexpr std::array<Block, 5> kTriangleWithDot{{
    {-3, 3, 0, 0},
    {-2, 2, -1, -1},
    {-1, 1, -2, -2},
    {0, 0, -3, -3},
    {0, 0, 1, 1},
}};
constexpr std::array<Block, 5> kHollowSquare7WithDot{{
    {-3, 3, -3, -3},
    {-3, 3, 3, 3},
    {-3, -3, -3, 3},
    {3, 3, -3, 3},
    {0, 0, 0, 0},
}};
// Not symmetric: the rightmost column is taller than the leftmost.
constexpr std::array<Block, 7> kBlob7{{
    {-3, -3, -1, 1},
    {-2, -2, -2, 2},
    {-1, -1, -3, 3},
    {0, 0, -3, 3},
    {1, 1, -3, 3},
    {2, 2, -3, 3},
    {3, 3, -2, 2},
}};
constexpr std::array<Block, 2> kPlus11{{{-5, 5, 0, 0}, {0, 0, -5, 5}}};
constexpr std::array<Block, 1> kSquare7{{{-3, 3, -3, 3}}};

std::span<const Block> SymbolBlocks(int symbol) {
    switch (symbol) {
        case 1:
            return kSquare5;
        case 2:
            return kDiamond7;
        case 3:
            return kDiagonalCross5;
        case 4:
            return kTriangleWithDot;
        case 5:
            return kHollowSquare7WithDot;
        case 6:
            return kBlob7;
        case 7:
            return kPlus11;
        case 8:
            return kSquare7;
        default:
            return {};
    }
}

}  // namespace

void DrawSymbol(platform::DrawingContext& dc, int symbol, platform::Rgb color, int x, int y) {
    // No symbol reaches further than this from its centre: one far outside the clip box has
    // nothing to draw (a selection mostly lies outside the window).
    constexpr int kReach = 5;
    const platform::Rect clip = dc.ClipBox();
    if (x + kReach < clip.left || x - kReach >= clip.right || y + kReach < clip.top ||
        y - kReach >= clip.bottom) {
        return;
    }
    const platform::Brush brush = platform::SolidBrush(color);
    for (const Block& block : SymbolBlocks(symbol)) {
        dc.FillRect(platform::Rect{x + block.left, y + block.top, x + block.right + 1,
                                   y + block.bottom + 1},
                    brush);
    }
}

}  // namespace mapdata
