#pragma once
// Drawing of the vector map and of what lies over it: the road network, the query selection
// and the eight database symbols.

#include <cstdint>
#include <functional>

#include "platform/dc.h"
#include "platform/types.h"
#include "shell/state.h"

namespace mapdata {

// Fixed colours of the map drawing.
inline constexpr platform::Rgb kRoadColor{100, 100, 0};         // main window and printed page
inline constexpr platform::Rgb kThumbnailRoadColor{0, 0, 200};  // the mini view's picture
inline constexpr platform::Rgb kMultiPointNameColor{255, 0, 0};
inline constexpr platform::Rgb kSelectionStartPenColor{255, 0, 0};

// DrawRoads modes: they choose the road colour.
inline constexpr int kRoadsOnScreen = 1;  // the main window and printing
inline constexpr int kRoadsThumbnail = 2;

// The drawing's ways out of itself. The program keeps the defaults (ReadRecord, no mini
// view) until the shell links the mini view; tests replace them to count and observe.
struct DrawingLinks {
    // Reads one record into the record buffer and returns its number of points.
    std::function<int(int database, std::uint32_t offset)> read_record;
    // Tells the mini view, when it exists, to redraw its picture with the selection.
    std::function<void()> repaint_mini_view;
};
DrawingLinks& Links();

// The surface pixel of a world point: (x / divisor_x - scroll_x, y / divisor_y - scroll_y)
// with division truncating toward zero, or (x * fx, y * fy) while a page is printed.
platform::Point WorldToPixel(WorldPoint point, int divisor_x, int divisor_y);

// What WorldToPixel does, with the print factors and scroll offsets read once: for drawing
// many points.
struct PixelMapping {
    PrintFactors print;
    int divisor_x = 1;
    int divisor_y = 1;
    int scroll_x = 0;
    int scroll_y = 0;
    platform::Point operator()(WorldPoint point) const {
        if (print.Printing())
            return Print(point);
        // C++ division truncates toward zero, as the mapping wants: world -3 at zoom 2 is -1.
        return {point.x / divisor_x - scroll_x, point.y / divisor_y - scroll_y};
    }

private:
    platform::Point Print(WorldPoint point) const;
};
PixelMapping CurrentPixelMapping(int divisor_x, int divisor_y);

// Clears width x height pixels to white and draws every road of the map-point table as a
// polyline in the colour of `mode`. Returns 1 when drawn (white when the map has no roads), 0
// when no map has been loaded at all.
int DrawRoads(platform::DrawingContext& dc, int width, int height, int mode);

// single != 0: the current database's symbol in its colour at pixel (x, y), the range base
// point and place marker. single == 0: the whole query selection; x and y are not used.
void DrawSelection(platform::DrawingContext& dc, int single, int x, int y);

// Sets the pixels of symbol `symbol` (1 to 8) in `color` centred on (x, y); any other number
// draws nothing.
void DrawSymbol(platform::DrawingContext& dc, int symbol, platform::Rgb color, int x, int y);

}  // namespace mapdata
