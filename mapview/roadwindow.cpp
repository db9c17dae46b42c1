#include "mapview/roadwindow.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "mapdata/distance.h"
#include "mapdata/recordops.h"
#include "mapdata/report.h"
#include "mapview/labels.h"
#include "platform/paint.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/state.h"

using namespace platform;

namespace mapdata {

namespace {

constexpr Rgb kRoadPointColor{0, 0, 200};

// A distance in world units as the status lines show it: `format` holds one %5.1f, and the
// unit name follows directly.
std::string DistanceText(const char* format, int world_units) {
    char number[64];
    std::snprintf(number, sizeof number, format, DistanceInUnits(world_units, Session().scale));
    return number + Session().unit_name;
}

struct MeasuredLeg {
    std::string leg;
    std::string total;
};

// Measures the leg from the distance base to `p` and moves the base there. The first click
// after a reset only sets the base.
MeasuredLeg MeasureLeg(WorldPoint p) {
    DistanceState& d = Distances();
    MeasuredLeg texts;
    if (d.base.x == -1) {
        texts = {"Base Point Set", " "};
    } else {
        const int leg = Distance(d.base, p);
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

// Handles one map point of a road not met before under the click.
Walk TakeRoadPoint(HWND map_window, const MapPoint& mp, WorldPoint click, PickedRoads& picked) {
    Distances().clicked_record = mp.record;
    Distances().clicked_database = 0;
    if (Main().ribbon || Opts().click_labels) {
        // A road of the table always has a point, so no points means the read failed.
        if (ReadRecord(0, mp.record) == 0)
            return Walk::Failed;
        const std::string& name = Record().name;
        if (!picked.found) {
            picked.first = name;
        } else {
            picked.second = name == picked.first ? std::string() : name;
        }
    }
    if (Opts().click_labels) {
        AddLabel(mp.point, Record().name);
        DrawLabels(map_window, picked.found ? kSecondLabelAdded : kFirstLabelAdded);
    }
    bool done = false;
    if (App().update_dialog && !picked.found) {
        SendMessage(App().update_dialog, WM_COMMAND, note::kRecordPicked, 0);
        done = true;
    }
    if (!picked.found)
        picked.measured = MeasureLeg(click);
    else
        done = true;
    picked.found = true;
    return done ? Walk::Done : Walk::Go;
}

WorldPoint ClickToWorld(Point click) {
    const int z = Session().zoom;
    return {static_cast<std::int16_t>((click.x + View().scroll_x) * z),
            static_cast<std::int16_t>((click.y + View().scroll_y) * z)};
}

// The road or roads under a click on the main window, their names and the distance measured.
void PickRoad(HWND hwnd, Point click) {
    const WorldPoint p = ClickToWorld(click);
    const int h = 2 * Session().zoom;
    const MapPointTable& table = MapPoints();
    if (!table.loaded)
        return;
    const HWND map_window = GetParent(hwnd);
    PickedRoads picked;
    std::optional<std::uint32_t> last_road;
    // The walk ends at the table's end when fewer than two roads lie under the click.
    for (std::size_t i = 0; i < table.points.size(); ++i) {
        const MapPoint mp = table.points[i];  // a copy: the update dialog may reload the table
        const bool inside = p.x - h <= mp.point.x && mp.point.x < p.x + h &&
                            p.y - h <= mp.point.y && mp.point.y < p.y + h;
        if (!inside || last_road == mp.record)
            continue;
        last_road = mp.record;
        const Walk walk = TakeRoadPoint(map_window, mp, p, picked);
        if (walk == Walk::Failed)
            return;
        if (walk == Walk::Done)
            break;
    }
    if (!picked.found) {
        if (Distances().base.x == -1) {
            Distances().base = p;
            SetStatusLines("Base Point Set");
            return;
        }
        const MeasuredLeg leg = MeasureLeg(p);
        SetStatusLines(std::nullopt, std::nullopt, leg.leg, leg.total);
        return;
    }
    const MeasuredLeg leg = picked.measured.value_or(MeasuredLeg{});
    SetStatusLines(picked.first, picked.second, leg.leg, leg.total);
}

// Marks every road point on the main window with a 3 x 3 square; the marks stay until the
// window is next painted.
void ShowAllRoadPoints(HWND hwnd) {
    SetStatusLines("Display Map Pts");
    if (!MapPoints().loaded)
        return;
    const HWND map_window = GetParent(hwnd);
    if (IsWindow(map_window)) {
        const int z = Session().zoom;
        WindowContext context = GetDC(map_window);
        DrawingContext& dc = context.dc();
        for (const MapPoint& mp : MapPoints().points) {
            const int qx = mp.point.x / z - View().scroll_x;
            const int qy = mp.point.y / z - View().scroll_y;
            dc.FillRect(Rect{qx - 1, qy - 1, qx + 2, qy + 2}, SolidBrush(kRoadPointColor));
        }
        ReleaseDC(context);
    }
    SetStatusLines("Display Done");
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
    MapPoints() = MapPointTable{};
    if (Main().road_window == hwnd)
        Main().road_window = 0;
}

}  // namespace

}  // namespace mapdata

LRESULT ROADPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            mapdata::OnCommand(hwnd, wParam, lParam);
            return 0;
        case WM_DESTROY:
            mapdata::OnDestroy(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
