// The drawing library on its own: a program linked with tv_platform_draw only
// (tests/platform/draw/draw_alone.cpp) draws, texts included, the very pixels that a program
// with windows draws, and loads none of the widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/imagefile.h"
#include "tests/platform/draw/scene.h"
#include "tests/support/tempdir.h"

namespace platform {
namespace {

const std::string kDrawAlone = DRAW_ALONE_PROGRAM;

std::string LibrariesOf(const std::string& program) {
    std::string out;
    const std::string command = "ldd \"" + program + "\"";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), int(chunk.size()), pipe.get()))
        out += chunk.data();
    return out;
}

TEST(DrawingLibrary, AloneItDrawsThePixelsOfAProgramWithWindows) {
    ASSERT_TRUE(EnsureApplication());
    TempDir dir;
    const std::string out = dir.File("scene.png");
    const std::string command = "\"" + kDrawAlone + "\" \"" + out + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::optional<Surface> alone = LoadPng(out);
    ASSERT_TRUE(alone);
    const Surface here = drawscene::DrawScene();
    ASSERT_EQ(alone->size(), here.size());
    EXPECT_TRUE(std::equal(here.Pixels().begin(), here.Pixels().end(), alone->Pixels().begin()));
    // The texts were drawn (the lines of text start at row 104, at the left).
    int inked = 0;
    for (int y = 104; y < 200; ++y)
        for (int x = 0; x < 140; ++x)
            inked += here.Color(x, y) != Rgb{255, 255, 255};
    EXPECT_GT(inked, 500);
}

TEST(DrawingLibrary, AloneItLoadsNoWidgetsNorPrinting) {
    const std::string libraries = LibrariesOf(kDrawAlone);
    ASSERT_NE(libraries.find("libQt6Core"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt6Widgets"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt6PrintSupport"), std::string::npos) << libraries;
}

}  // namespace
}  // namespace platform
