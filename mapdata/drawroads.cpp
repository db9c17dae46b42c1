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

void DrawRoadPolylines(platform::DrawingContext& dc, const MapPointTable& table,
                       const DrawingView& to_pixel) {
    for (const mapdata::MapPoint& mp : table.points) {
        const platform::Point pixel = to_pixel(mp.point);
        if (mp.tag == 'L') {
            dc.LineTo(pixel);
        } else {
            dc.MoveTo(pixel);
        }
    }
}

}  // namespace

int DrawRoads(platform::DrawingContext& dc, const DrawingView& view, const MapSession& session,
              const MapPointTable& table, platform::Size area, int mode) {
    std::optional<WaitCursor> wait;
    if (!view.print.Printing())
        wait.emplace();

    const platform::Size map = session.extent;
    const int width = std::min(area.width, map.width);
    const int height = std::min(area.height, map.height);

    const platform::Pen previous = dc.SelectPen(platform::SolidPen(RoadColor(mode)));
    if (!table.loaded && !session.loaded) {
        // No map has been loaded at all: there is nothing the drawing could show.
        FatalError("Problem...Please Reselect");
        dc.SelectPen(previous);
        return 0;
    }
    // An area of no pixels (a map or window without extent) shows nothing.
    // A map whose road file holds no road has no table: it is drawn white, ready for roads.
    if (width > 0 && height > 0) {
        dc.FillRect(platform::Rect{0, 0, width, height}, platform::SolidBrush(kWhite));
        if (table.loaded)
            DrawRoadPolylines(dc, table, view.Checked());
    }
    dc.SelectPen(previous);
    return 1;
}

}  // namespace mapdata
