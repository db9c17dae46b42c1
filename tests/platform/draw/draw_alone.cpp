// The drawing library on its own: draws the scene into a PNG file with the windowless text
// engine. Linked with tv_platform_draw only, so that it builds and runs proves the drawing
// library needs nothing of the widgets library (tests/platform/drawlibrary_test.cpp).
#include <cstdio>

#include "platform/base/toolkitleaks.h"
#include "platform/imagefile.h"
#include "platform/textengine.h"
#include "tests/platform/draw/scene.h"

extern "C" const char* __lsan_default_suppressions() {
    return platform::kToolkitLeaks;
}

extern "C" const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: draw_alone OUT.png\n", stderr);
        return 2;
    }
    if (!platform::EnsureTextEngine()) {
        std::fputs("draw_alone: no text engine\n", stderr);
        return 1;
    }
    return platform::SavePng(drawscene::DrawScene(), argv[1]) ? 0 : 1;
}
