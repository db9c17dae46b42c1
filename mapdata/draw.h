#pragma once
// Drawing of the vector map and of what lies over it: the road network, the query selection
// and the eight database symbols. A drawing takes everything it draws with as arguments: the
// view that maps world points to the pixels of its surface (built by the caller: the map
// window, the mini view's thumbnail, printing, tvx render), the table or selection it draws,
// and the map session whose database table gives the symbols and colours.

#include <cstdint>
#include <functional>
#include <optional>

#include "mapdata/mappoints.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "platform/dc.h"
#include "platform/types.h"

namespace mapdata {

// Fixed colours of the map drawing.
inline constexpr platform::Rgb kRoadColor{100, 100, 0};         // main window and printed page
inline constexpr platform::Rgb kThumbnailRoadColor{0, 0, 200};  // the mini view's picture
inline constexpr platform::Rgb kMultiPointNameColor{255, 0, 0};
inline constexpr platform::Rgb kSelectionStartPenColor{255, 0, 0};

// Printing: world points map to printer pixels as (x * fx, y * fy), truncated toward zero,
// and the scroll offsets are 0. Both 0 on the screen.
struct PrintFactors {
    double fx = 0.0;  // page side in printer pixels / map width
    double fy = 0.0;  // page side in printer pixels / map height
    bool Printing() const { return fx != 0.0 || fy != 0.0; }
};

// How a drawing maps world points to the pixels of its surface: (x / divisor_x - scroll_x,
// y / divisor_y - scroll_y) with division truncating toward zero, or (x * fx, y * fy) while a
// page is printed.
struct DrawingView {
    int divisor_x = 1;  // world units a pixel across; a divisor below 1 counts as 1
    int divisor_y = 1;  // and down
    int scroll_x = 0;   // pixels of the divided map left of the surface
    int scroll_y = 0;   // and above it
    PrintFactors print;

    // The main window at zoom factor `zoom`, scrolled by the offsets.
    static DrawingView Screen(int zoom, int scroll_x, int scroll_y);
    // A whole map of `extent` world units fitted into `area` pixels (the mini view's
    // thumbnail): the world units of each pixel, rounded down, and no offsets.
    static DrawingView Fitted(platform::Size extent, platform::Size area);
    // A printed page.
    static DrawingView Page(PrintFactors print);

    // The surface pixel of a world point; the divisors must be at least 1 (the drawing
    // routines see to it).
    platform::Point operator()(mapdata::WorldPoint point) const {
        if (print.Printing())
            return Printed(point);
        // C++ division truncates toward zero, as the mapping wants: world -3 at zoom 2 is -1.
        return {point.x / divisor_x - scroll_x, point.y / divisor_y - scroll_y};
    }
    // The same view with divisors of at least 1.
    DrawingView Checked() const;

private:
    platform::Point Printed(mapdata::WorldPoint point) const;
};

// DrawRoads modes: they choose the road colour.
inline constexpr int kRoadsOnScreen = 1;  // the main window and printing
inline constexpr int kRoadsThumbnail = 2;

// Clears `area` pixels from the top-left corner, but no more than the map's extent, to white
// and draws every road of `table` as a polyline in the colour of `mode`. Returns 1 when drawn
// (white when the map has no roads), 0 when no map has been loaded at all (neither the table
// nor the session), which is a fatal error.
int DrawRoads(platform::DrawingContext& dc, const DrawingView& view, const MapSession& session,
              const MapPointTable& table, platform::Size area, int mode);

// The range circle in world units: selection items outside it are not drawn.
struct RangeCircle {
    mapdata::WorldPoint centre;
    int radius = 0;
};

// Reads the record at `offset` of database `database` into `out`; the number of its points.
using RecordReader =
    std::function<int(int database, std::uint32_t offset, mapdata::RecordBuffer& out)>;

// How the query selection is drawn, besides the view.
struct SelectionOptions {
    bool show_names = false;           // each item's record name beside it
    std::optional<RangeCircle> range;  // only the items inside the circle
    // Where the names come from; empty: the record files of the session's map, each file read
    // once for the drawing.
    RecordReader read_record;
};

// Draws every entry of `selection` with its database's symbol and colour from `session`:
// lines for multi-point databases, symbols for single-point ones.
void DrawSelection(platform::DrawingContext& dc, const DrawingView& view,
                   const QuerySelection& selection, const MapSession& session,
                   const SelectionOptions& options = {});

// The current database's symbol in its colour at pixel (x, y): the range base point and the
// place marker.
void DrawCurrentDatabaseMark(platform::DrawingContext& dc, const MapSession& session, int x, int y);

// Sets the pixels of symbol `symbol` (1 to 8) in `color` centred on (x, y); any other number
// draws nothing.
void DrawSymbol(platform::DrawingContext& dc, int symbol, platform::Rgb color, int x, int y);

}  // namespace mapdata
