#include <algorithm>
#include <optional>

#include "mapdata/draw.h"
#include "mapdata/report.h"

namespace mapdata {

namespace {

constexpr platform::Rgb kWhite{255, 255, 255};

platform::Rgb RoadColor(int mode) {
    return mode == kRoadsThumbnail ? kThumbnailRoadColor : kRoadColor;
}

void DrawRoadPolylines(platform::DrawingContext& dc, const MapPointTable& table, int divisor_x,
                       int divisor_y) {
    const PixelMapping to_pixel = CurrentPixelMapping(divisor_x, divisor_y);
    for (const MapPoint& mp : table.points) {
        const platform::Point pixel = to_pixel(mp.point);
        if (mp.tag == 'L') {
            dc.LineTo(pixel);
        } else {
            dc.MoveTo(pixel);
        }
    }
}

}  // namespace

int DrawRoads(platform::DrawingContext& dc, int width, int height, int mode) {
    std::optional<WaitCursor> wait;
    if (!Print().Printing())
        wait.emplace();

    const platform::Size map = Session().extent;
    width = std::min(width, map.width);
    height = std::min(height, map.height);

    const platform::Pen previous = dc.SelectPen(platform::SolidPen(RoadColor(mode)));
    const MapPointTable& table = MapPoints();
    if (!table.loaded && !Session().loaded) {
        // No map has been loaded at all: there is nothing the drawing could show.
        FatalError(App().main_window, "Problem...Please Reselect");
        dc.SelectPen(previous);
        return 0;
    }
    // An area of no pixels (a map or window without extent) shows nothing, and has no divisor.
    // A map whose road file holds no road has no table: it is drawn white, ready for roads.
    if (width > 0 && height > 0) {
        dc.FillRect(platform::Rect{0, 0, width, height}, platform::SolidBrush(kWhite));
        if (table.loaded)
            DrawRoadPolylines(dc, table, map.width / width, map.height / height);
    }
    dc.SelectPen(previous);
    return 1;
}

}  // namespace mapdata
