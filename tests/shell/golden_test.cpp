// The main window's picture of two small fixture maps, kept as golden pictures.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "mapdata/bmpwrite.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "shell/dispatcher.h"
#include "tests/shell/mapfixture.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"

namespace pt = platform::testing;
using namespace platform;

namespace {

// No tool windows, a fixed frame: the client area is all map.
HWND BootAtSize(ProgramHarness& program) {
    // Start-up without the title picture is a fatal error, so the picture has to be in place
    // before Boot.
    program.CopyTitlePicture();
    program.WriteWinIni("[Terravex]\nMiniWnd=0\nCommDlg=0\n");
    const HWND hwnd = program.Boot();
    if (hwnd) {
        pt::ResizeFrame(hwnd, {420, 320});
        // The repaint at the new size must be finished before a caller reads the window's surface.
        program.Pump();
    }
    return hwnd;
}

TEST(GoldenPictures, VectorMapAtZoomOneAndTwo) {
    ProgramHarness program;
    program.WriteFile("usc.ini", "[setup]\nname=Fixture Town\nwidth=600\nheight=400\n");
    // The roads cover level, upright and slanting lines, a bent one, and a loop closed by
    // repeating its first point, {380, 100}, as its last.
    program.WriteFile(
        "usc0.fil",
        LineRecord("Main St", {{10, 40}, {590, 40}}) +
            LineRecord("River Rd", {{0, 300}, {120, 250}, {260, 290}, {420, 210}, {600, 260}}) +
            LineRecord("Oak Ave", {{200, 0}, {200, 400}}) +
            LineRecord("Diagonal", {{250, 60}, {560, 380}}) +
            LineRecord("Loop", {{380, 100}, {480, 100}, {480, 180}, {380, 180}, {380, 100}}));
    const HWND hwnd = BootAtSize(program);
    ASSERT_NE(hwnd, 0u);
    ExpectMatchesGolden(pt::WindowSurface(hwnd), "vector-zoom1");
    shell::ChangeZoom(hwnd, 2);
    program.Pump();
    ExpectMatchesGolden(pt::WindowSurface(hwnd), "vector-zoom2");
}

TEST(GoldenPictures, PaintedMap) {
    ProgramHarness program;
    program.WriteFile("usc.ini", "[setup]\nname=Painted\nbitmap=1\n");
    Surface picture(300, 200, Rgb{230, 240, 220});
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            // Squares of 25 pixels alternate: at (0, 0) the sum is 0 and the square is blue, at
            // (25, 0) it is 1 and the background stays.
            if ((x / 25 + y / 25) % 2 == 0)
                picture.SetPixel(x, y, PackPixel({120, 170, 220}));
            // Drawn after the squares, so the two red diagonals lie on top. They start in the
            // upper corners, at x 0 and 299, and end at 199 and 100 in the last row, so a picture
            // drawn upside down would differ.
            if (x == y || x == 299 - y)
                picture.SetPixel(x, y, PackPixel({200, 0, 0}));
        }
    }
    ASSERT_TRUE(mapdata::WriteBitmapFile(program.Path("uscmap.bmp"), picture));
    const HWND hwnd = BootAtSize(program);
    ASSERT_NE(hwnd, 0u);
    ExpectMatchesGolden(pt::WindowSurface(hwnd), "painted-zoom1");
}

// Sets an environment variable for one test and puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string, since setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        // The optional tells a variable that was unset from one that was set but empty; the first
        // is removed again, the second restored.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// On a build server an update would pass any picture: it is refused, the test fails, and
// neither a kept picture nor a new one is written.
TEST(GoldenPictures, UpdatingIsRefusedUnderCi) {
    const ScopedVariable update("TERRAVEX_UPDATE_GOLDENS", "1");
    const ScopedVariable ci("CI", "true");
    const std::filesystem::path folder =
        std::filesystem::path(TERRAVEX_SOURCE_DIR) / "tests/golden";
    const std::string kept = Bytes(folder / "legend-two.png");
    // Bytes gives an empty string for a file it cannot open, and two failed reads would compare
    // equal further down.
    ASSERT_FALSE(kept.empty());
    const Surface other(3, 2, Rgb{1, 2, 3});
    // The macro passes only if the statement inside raises exactly one nonfatal failure whose
    // message contains "under CI".
    EXPECT_NONFATAL_FAILURE(ExpectMatchesGolden(other, "legend-two"), "under CI");
    EXPECT_EQ(Bytes(folder / "legend-two.png"), kept);
    EXPECT_NONFATAL_FAILURE(ExpectMatchesGolden(other, "no-such-picture"), "under CI");
    EXPECT_FALSE(std::filesystem::exists(folder / "no-such-picture.png"));
}

}  // namespace
