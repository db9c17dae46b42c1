#include "mapview/roadwindow.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "mapdata/distance.h"
#include "mapdata/mappoints.h"
#include "mapdata/recordops.h"
#include "mapdata/report.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/labels.h"
#include "mapview/roadpick.h"
#include "mapview/view.h"
#include "platform/paint.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"

using namespace platform;

namespace mapview {

namespace {

constexpr Rgb kRoadPointColor{0, 0, 200};

// A distance in world units as the status lines show it: `format` holds one %5.1f, and the
// unit name follows directly.
std::string DistanceText(const char* format, int world_units) {
    char number[64];
    std::snprintf(number, sizeof number, format,
                  mapdata::DistanceInUnits(world_units, mapdata::Session().scale));
    return number + mapdata::Session().unit_name;
}

struct MeasuredLeg {
    std::string leg;
    std::string total;
};

// Measures the leg from the distance base to `p` and moves the base there. The first click
// after a reset only sets the base.
MeasuredLeg MeasureLeg(mapdata::WorldPoint p) {
    DistanceState& d = Distances();
    MeasuredLeg texts;
    if (d.base.x == -1) {
        texts = {"Base Point Set", " "};
    } else {
        const int leg = mapdata::Distance(d.base, p);
        d.total = static_cast<std::int16_t>(d.total + leg);  // wraps past 32767
        texts = {DistanceText("Leg Dist=  %5.1f ", leg),
                 DistanceText("Total Dist=%5.1f ", d.total)};
    }
    d.base = p;
    return texts;
}

struct PickedRoads {
    bool found = false;
    std::string first;
    std::string second;
    std::optional<MeasuredLeg> measured;  // taken at the first road found
};

enum class Walk { Go, Done, Failed };

// Handles one road under the click, the first or the second.
Walk TakeRoad(HWND map_window, const RoadHit& hit, mapdata::WorldPoint click, PickedRoads& picked) {
    mapdata::RecordBuffer record;
    if (Windows().ribbon || Options().click_labels) {
        // A road of the table always has a point, so no points means the read failed.
        if (mapdata::ReadRecord(0, hit.record, record) == 0)
            return Walk::Failed;
        const std::string& name = record.name;
        if (!picked.found) {
            picked.first = name;
        } else {
            picked.second = name == picked.first ? std::string() : name;
        }
    }
    if (Options().click_labels) {
        AddLabel(hit.at, record.name);
        DrawLabels(map_window, picked.found ? kSecondLabelAdded : kFirstLabelAdded);
    }
    bool done = false;
    if (Windows().update_dialog && !picked.found) {
        SendMessage(Windows().update_dialog, WM_COMMAND, note::kRecordPicked,
                    note::MakePickParam({0, hit.record}));
        done = true;
    }
    if (!picked.found)
        picked.measured = MeasureLeg(click);
    else
        done = true;
    picked.found = true;
    return done ? Walk::Done : Walk::Go;
}

mapdata::WorldPoint ClickToWorld(Point click) {
    const int z = View().zoom;
    return {static_cast<std::int16_t>((click.x + View().scroll_x) * z),
            static_cast<std::int16_t>((click.y + View().scroll_y) * z)};
}

// The road or roads under a click on the main window, their names and the distance measured.
void PickRoad(HWND hwnd, Point click) {
    const mapdata::WorldPoint p = ClickToWorld(click);
    const mapdata::MapPointTable& table = mapdata::MapPoints();
    if (!table.loaded)
        return;
    const HWND map_window = GetParent(hwnd);
    // Found before anything is sent: the update dialog may reload the table.
    const RoadHits hits = RoadsUnderClick(table.points, p, 2 * View().zoom);
    PickedRoads picked;
    for (const RoadHit& hit : hits.found()) {
        const Walk walk = TakeRoad(map_window, hit, p, picked);
        if (walk == Walk::Failed)
            return;
        if (walk == Walk::Done)
            break;
    }
    if (!picked.found) {
        if (Distances().base.x == -1) {
            Distances().base = p;
            mapdata::SetStatusLines("Base Point Set");
            return;
        }
        const MeasuredLeg leg = MeasureLeg(p);
        mapdata::SetStatusLines(std::nullopt, std::nullopt, leg.leg, leg.total);
        return;
    }
    const MeasuredLeg leg = picked.measured.value_or(MeasuredLeg{});
    mapdata::SetStatusLines(picked.first, picked.second, leg.leg, leg.total);
}

// Marks every road point on the main window with a 3 x 3 square; the marks stay until the
// window is next painted.
void ShowAllRoadPoints(HWND hwnd) {
    mapdata::SetStatusLines("Display Map Pts");
    if (!mapdata::MapPoints().loaded)
        return;
    const HWND map_window = GetParent(hwnd);
    if (IsWindow(map_window)) {
        const int z = View().zoom;
        WindowContext context = GetDC(map_window);
        DrawingContext& dc = context.dc();
        for (const mapdata::MapPoint& mp : mapdata::MapPoints().points) {
            const int qx = mp.point.x / z - View().scroll_x;
            const int qy = mp.point.y / z - View().scroll_y;
            dc.FillRect(Rect{qx - 1, qy - 1, qx + 2, qy + 2}, SolidBrush(kRoadPointColor));
        }
        ReleaseDC(context);
    }
    mapdata::SetStatusLines("Display Done");
}

void OnCommand(HWND hwnd, WPARAM id, LPARAM lParam) {
    switch (id) {
        case note::kRecordPicked:
            PickRoad(hwnd, PointFromParam(lParam));
            break;
        case note::kRedrawDatabase:
            ShowAllRoadPoints(hwnd);
            break;
        default:
            break;
    }
}

void OnDestroy(HWND hwnd) {
    mapdata::MapPoints() = mapdata::MapPointTable{};
    if (Windows().road_window == hwnd)
        Windows().road_window = 0;
}

}  // namespace

DistanceState& Distances() {
    static DistanceState state;
    return state;
}

LRESULT ROADPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(hwnd, wParam, lParam);
            return 0;
        case WM_DESTROY:
            OnDestroy(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace mapview
