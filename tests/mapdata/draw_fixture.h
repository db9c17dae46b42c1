#pragma once
// Shared set-up of the drawing tests: a fresh map session, a report recorder, and checks of a
// surface pixel by pixel.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mapdata/draw.h"
#include "mapdata/mappoints.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "platform/surface.h"
#include "tests/support/recorder.h"

namespace drawtest {

using PixelSet = std::set<std::pair<int, int>>;

inline constexpr platform::Rgb kWhite{255, 255, 255};
inline constexpr platform::Rgb kBlack{0, 0, 0};

// Every drawing test starts from a fresh map session, table and selection and leaves them so.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override { ResetState(); }
    void TearDown() override { ResetState(); }

    static void ResetState() {
        mapdata::Session() = mapdata::MapSession{};
        mapdata::MapPoints() = mapdata::MapPointTable{};
        mapdata::Selection() = mapdata::QuerySelection{};
    }

    ReportRecorder reporter_;  // takes over reporting for the test
};

// The pixels of `surface` that have `color`.
inline PixelSet PixelsOf(const platform::Surface& surface, platform::Rgb color) {
    PixelSet found;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.Color(x, y) == color)
                found.emplace(x, y);
        }
    }
    return found;
}

// Checks every pixel: those in `expected` have `color`, all others `background`.
inline ::testing::AssertionResult SurfaceShows(const platform::Surface& surface,
                                               const PixelSet& expected, platform::Rgb color,
                                               platform::Rgb background) {
    int wrong = 0;
    std::string report;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const bool in = expected.count({x, y}) != 0;
            const platform::Rgb want = in ? color : background;
            const platform::Rgb got = surface.Color(x, y);
            if (got == want)
                continue;
            if (++wrong <= 8) {
                report += " (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                          std::to_string(got.r) + "/" + std::to_string(got.g) + "/" +
                          std::to_string(got.b) + (in ? " not drawn;" : " drawn;");
            }
        }
    }
    for (const auto& [x, y] : expected) {
        if (!surface.Contains(x, y)) {
            return ::testing::AssertionFailure()
                   << "expected pixel (" << x << "," << y << ") lies off the surface";
        }
    }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels wrong:" << report;
}

// The pixels of a horizontal run from x0 to x1, both included.
inline PixelSet Row(int y, int x0, int x1) {
    PixelSet set;
    for (int x = x0; x <= x1; ++x)
        set.emplace(x, y);
    return set;
}

inline PixelSet Column(int x, int y0, int y1) {
    PixelSet set;
    for (int y = y0; y <= y1; ++y)
        set.emplace(x, y);
    return set;
}

inline PixelSet Union(PixelSet a, const PixelSet& b) {
    a.insert(b.begin(), b.end());
    return a;
}

}  // namespace drawtest
