// The main window's costs for a full road network: a repaint of an 800 x 600 client area at
// zoom factors 1 and 5, the thumbnail, and the zoom change of a 1650 x 1341 painted map.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "mapdata/bmpwrite.h"
#include "mapdata/dibdraw.h"
#include "mapdata/draw.h"
#include "mapdata/mappoints.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "platform/dc.h"
#include "platform/surface.h"

namespace {

constexpr int kRoadPoints = 18299;

// Streets on a 1650 x 1341 map: short roads of eight points that wander across the map.
void LoadRoadNetwork() {
    // Fills the shared table directly, without a road file. Every benchmark that draws roads here
    // calls this first, and the clear keeps repeated calls from adding up.
    mapdata::MapPointTable& table = mapdata::MapPoints();
    table.loaded = true;
    table.points.clear();
    std::uint32_t record = 0;
    for (int i = 0; i < kRoadPoints; ++i) {
        const int road = i / 8;
        const int step = i % 8;
        // Point 19 is step 3 of road 2: x = 262 + 27 = 289 and y = 142 + 7 = 149. The odd steps
        // sit 7 lower, which makes each road a zigzag.
        const auto x = static_cast<std::int16_t>((road * 131) % 1600 + step * 9);
        const auto y = static_cast<std::int16_t>((road * 71) % 1300 + (step % 2) * 7);
        // Raised before the first point is stored, so roads carry 56, 112 and so on, and the eight
        // points of one road share the value.
        if (step == 0)
            record += 56;
        table.points.push_back(
            mapdata::MapPoint{step == 0 ? 'M' : 'L', mapdata::WorldPoint{x, y}, record});
    }
    // The reset must come before the two assignments below, which it would otherwise wipe out. It
    // drops whatever an earlier benchmark left in the session.
    mapdata::Session() = mapdata::MapSession{};
    mapdata::Session().loaded = true;
    mapdata::Session().extent = {1660, 1351};
}

void BM_RepaintVectorMap(benchmark::State& state) {
    LoadRoadNetwork();
    // Takes the value given by Arg in the registration, 1 or 5.
    const int zoom = static_cast<int>(state.range(0));
    const mapdata::DrawingView view = mapdata::DrawingView::Screen(zoom, 0, 0);
    platform::Surface client(800, 600);
    for (auto _ : state) {
        platform::DrawingContext dc(client, platform::Rect{0, 0, 800, 600});
        // The size passed in shrinks with the zoom factor by whole division: 1660 x 1351 at factor
        // 1, 332 x 270 at factor 5.
        benchmark::DoNotOptimize(
            mapdata::DrawRoads(dc, view, mapdata::Session(), mapdata::MapPoints(),
                               {1660 / zoom, 1351 / zoom}, mapdata::kRoadsOnScreen));
    }
}
BENCHMARK(BM_RepaintVectorMap)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_Thumbnail(benchmark::State& state) {
    LoadRoadNetwork();
    for (auto _ : state) {
        // Surface, context and fitted view are all built inside the loop, so a figure covers
        // making a thumbnail from nothing, not just drawing its roads.
        platform::Surface thumbnail(200, 200);
        platform::DrawingContext dc(thumbnail);
        benchmark::DoNotOptimize(mapdata::DrawRoads(
            dc, mapdata::DrawingView::Fitted(mapdata::Session().extent, thumbnail.size()),
            mapdata::Session(), mapdata::MapPoints(), thumbnail.size(), mapdata::kRoadsThumbnail));
    }
}
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMicrosecond);

// What a zoom change does with a painted map: read the picture again and stretch it.
void BM_PaintedMapZoomChange(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "terravex-bench-map.bmp";
    platform::Surface picture(1650, 1341);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The casts wrap at 256, so the colours repeat as a gradient: the pixel at (300, 10)
            // gets 44, 10, 90. The picture varies across its area without needing a sample file.
            picture.SetPixel(x, y, platform::PackPixel({std::uint8_t(x), std::uint8_t(y), 90}));
        }
    }
    mapdata::WriteBitmapFile(path.string(), picture);
    const int zoom = 2;
    for (auto _ : state) {
        // Reading the file belongs to the measured cost, so it is repeated in each pass; only
        // writing it stays outside the loop.
        const auto dib = mapdata::LoadBitmapFile(path.string());
        // Whole division gives 825 x 670 for the 1650 x 1341 picture, and the stretch below
        // squeezes all 1341 rows into those 670.
        platform::Surface bitmap(dib->width() / zoom, dib->height() / zoom);
        platform::DrawingContext dc(bitmap);
        mapdata::StretchBitmap(dc, 0, 0, bitmap.width(), bitmap.height(), &*dib, 0, 0, dib->width(),
                               dib->height(), platform::RasterOp::SrcCopy);
        benchmark::DoNotOptimize(bitmap.Pixels().data());
    }
    // The file lies in the shared temporary directory, not in a BenchDir, so it has to be deleted
    // by hand.
    std::filesystem::remove(path);
}
BENCHMARK(BM_PaintedMapZoomChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
