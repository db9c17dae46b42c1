// How fast the drawing context paints what a map window paints most: road polylines, the
// rubber-band circle, the zoomed painted map and labels.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/application.h"
#include "platform/dc.h"

namespace {

using platform::DrawingContext;
using platform::Point;
using platform::Surface;

// 18300 road points over a map four times the window, as the road file's largest table holds:
// roads of 30 points each, wandering in short legs.
std::vector<Point> RoadPoints() {
    std::vector<Point> points;
    // A fixed seed makes every run draw the same roads, so timings can be compared.
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        // The unsigned product wraps by definition. The shift below drops the low eight bits,
        // which repeat with short periods in a generator of this kind.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % std::uint32_t(range));
    };
    Point at{};
    for (int i = 0; i < 18300; ++i) {
        if (i % 30 == 0) {
            // Roads start at x from -500 to 1499 and y from -400 to 1199, so many of them lie
            // partly or wholly outside the 1000 x 800 surface and out-of-bounds lines are part of
            // the cost.
            at = {next(2000) - 500, next(1600) - 400};
        } else {
            // Each leg moves by -15 to 15 on both axes. Braces evaluate left to right, so x always
            // takes its random number before y.
            at = {at.x + next(31) - 15, at.y + next(31) - 15};
        }
        points.push_back(at);
    }
    return points;
}

void BM_RoadLines(benchmark::State& state) {
    Surface s(1000, 800);
    DrawingContext dc(s);
    dc.SelectPen(platform::SolidPen({100, 100, 0}));
    const std::vector<Point> points = RoadPoints();
    for (auto _ : state) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The 30 must match the road length in RoadPoints: MoveTo starts a road without
            // joining it to the last one. One pass is 610 moves and 17690 lines.
            if (i % 30 == 0) {
                dc.MoveTo(points[i]);
            } else {
                dc.LineTo(points[i]);
            }
        }
        // Makes the pixels count as used, so the compiler cannot treat the painting as dead work.
        benchmark::DoNotOptimize(s.Pixels().data());
    }
}
BENCHMARK(BM_RoadLines)->Unit(benchmark::kMillisecond);

void BM_RubberBandCircle(benchmark::State& state) {
    Surface s(1000, 800);
    DrawingContext dc(s);
    dc.SelectBrush(platform::HollowBrush());
    dc.SetDrawMode(platform::DrawMode::Not);
    for (auto _ : state) {
        // Drawing in Not mode inverts what is there, so the second, identical ellipse erases the
        // first. An iteration thus covers one draw and one erase and leaves the surface as it
        // found it.
        dc.Ellipse({200, 100, 800, 700});
        dc.Ellipse({200, 100, 800, 700});
    }
}
BENCHMARK(BM_RubberBandCircle)->Unit(benchmark::kMicrosecond);

void BM_ZoomedPaintedMap(benchmark::State& state) {
    const Surface map(1660, 1351);
    Surface zoomed(553, 450);
    DrawingContext dc(zoomed);
    for (auto _ : state) {
        // Shrinks the map to about a third: 1660 / 3 is 553 and 1351 / 3 is 450, fractions
        // dropped.
        dc.StretchBlt(0, 0, 553, 450, map, 0, 0, 1660, 1351, platform::RasterOp::SrcCopy);
    }
}
BENCHMARK(BM_ZoomedPaintedMap)->Unit(benchmark::kMillisecond);

void BM_Labels(benchmark::State& state) {
    // Qt needs its application object before fonts are used, so this comes ahead of CreateFont.
    platform::EnsureApplication();
    Surface s(1000, 800);
    DrawingContext dc(s);
    dc.SelectFont(platform::CreateFont("Helv", 14, 700));
    dc.SetBkMode(platform::BkMode::Transparent);
    for (auto _ : state) {
        // The factors scatter the labels instead of stacking them: label 25 goes to (25, 545).
        for (int i = 0; i < 199; ++i)
            dc.TextOut({(i * 37) % 900, (i * 53) % 780}, "Main Street");
    }
}
BENCHMARK(BM_Labels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
