// The ribbon's whole surface against golden pictures kept in tests/fixtures. After a change of
// the ribbon's look, TERRAVEX_UPDATE_GOLDEN=1 writes the pictures anew (look at them first).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "platform/queue.h"
#include "platform/window.h"
#include "shell/ids.h"
#include "shell/report.h"
#include "tests/support/program_maps.h"

using namespace platform;

namespace {

std::filesystem::path GoldenPath(std::string_view name) {
    return std::filesystem::path(TERRAVEX_FIXTURES) / name;
}

// A binary PPM ("P6", maximum 255) of the surface.
void WritePpm(const Surface& s, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << s.width() << ' ' << s.height() << "\n255\n";
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const Rgb c = s.Color(x, y);
            out.put(static_cast<char>(c.r)).put(static_cast<char>(c.g)).put(static_cast<char>(c.b));
        }
    }
}

std::optional<Surface> ReadPpm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, max = 0;
    if (!(in >> magic >> width >> height >> max) || magic != "P6" || max != 255 || width <= 0 ||
        height <= 0 || width > 4096 || height > 4096) {
        return std::nullopt;
    }
    in.get();  // the one blank after the header
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() != std::size_t(width) * std::size_t(height) * 3)
        return std::nullopt;
    Surface s(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
            s.SetPixel(x, y,
                       PackPixel(Rgb{static_cast<std::uint8_t>(bytes[i]),
                                     static_cast<std::uint8_t>(bytes[i + 1]),
                                     static_cast<std::uint8_t>(bytes[i + 2])}));
        }
    }
    return s;
}

class RibbonGolden : public ProgramTest {
protected:
    void MakeRibbon650() {
        const Rect frame = GetWindowRect(main_);
        const int grow = 650 - GetClientRect(main_).Width();
        MoveWindow(main_, frame.left, frame.top, frame.Width() + grow, frame.Height());
        Settle();
        ASSERT_TRUE(Choose(cmd::kCommandRibbon));
        ASSERT_TRUE(Choose(cmd::kCommandRibbon));
        ASSERT_EQ(GetClientRect(ribbon()).Width(), 650);
    }

    void ExpectGolden(std::string_view name) {
        const Surface& actual = pt::WindowSurface(ribbon());
        const auto path = GoldenPath(name);
        if (std::getenv("TERRAVEX_UPDATE_GOLDEN")) {
            WritePpm(actual, path);
            GTEST_SKIP() << "wrote " << path;
        }
        const auto golden = ReadPpm(path);
        ASSERT_TRUE(golden) << "no golden picture " << path;
        ASSERT_EQ(actual.size(), golden->size());
        int differ = 0;
        Point first{-1, -1};
        for (int y = 0; y < actual.height(); ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                if (actual.Pixel(x, y) != golden->Pixel(x, y)) {
                    if (differ++ == 0)
                        first = {x, y};
                }
            }
        }
        if (differ > 0) {
            const auto seen = std::filesystem::path(::testing::TempDir()) / name;
            WritePpm(actual, seen);
            ADD_FAILURE() << differ << " pixels differ, the first at (" << first.x << ", "
                          << first.y << "); the ribbon as drawn is in " << seen;
        }
    }
};

TEST_F(RibbonGolden, StandardToolsAfterPainting) {
    Boot();
    MakeRibbon650();
    ExpectGolden("ribbon-standard-650.ppm");
}

TEST_F(RibbonGolden, AlternateToolsWithStatusLinesAndTheLeftArrowPressed) {
    Boot("[Terravex]\nAlt=1\n");
    MakeRibbon650();
    SetStatusLines("Range Radius= 12.5 miles", "Drag Mouse to Correct Range", "Base Point Set",
                   "Lakeside");
    SendMessage(ribbon(), WM_COMMAND, note::kShowCoordinates, MakePointParam({10, 20}));
    pt::Mouse(ribbon(), pt::MouseAction::LeftDown, {220, 10});
    Settle();
    ExpectGolden("ribbon-alternate-650.ppm");
}

}  // namespace
