/*
 * Compares a drawn surface with its stored picture, or stores it anew when the environment asks
 * for that. Failures are reported through gtest, and a fatal one leaves only this function, so the
 * calling test goes on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/imagefile.h"
#include "tests/support/golden.h"

namespace {

// A variable set to an empty string counts as unset, while "0" or "false" counts as set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

void ExpectMatchesGolden(const platform::Surface& surface, std::string_view name) {
    const std::filesystem::path golden = std::filesystem::path(TERRAVEX_SOURCE_DIR) / "tests" /
                                         "golden" / (std::string(name) + ".png");
    if (const char* update = std::getenv("TERRAVEX_UPDATE_GOLDENS"); update && *update == '1') {
        // A build server that rewrote the pictures would pass whatever it drew.
        if (Set("CI")) {
            ADD_FAILURE() << "TERRAVEX_UPDATE_GOLDENS=1 under CI: " << golden
                          << " is not written; golden pictures are updated on a desk only";
            return;
        }
        ASSERT_TRUE(platform::SavePng(surface, golden.string())) << golden;
        return;
    }
    const auto expected = platform::LoadPng(golden.string());
    ASSERT_TRUE(expected) << "no golden picture " << golden;
    // Equal sizes must be established first, since the loops use the surface's bounds to read both
    // pictures.
    ASSERT_EQ(expected->size(), surface.size()) << name;
    int differing = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (expected->Pixel(x, y) != surface.Pixel(x, y))
                ++differing;
        }
    }
    // The differences are counted to the end, so the message tells a stray pixel from a wholly
    // changed picture.
    if (differing > 0) {
        const auto actual = std::filesystem::current_path() / (std::string(name) + ".actual.png");
        platform::SavePng(surface, actual.string());
        ADD_FAILURE() << differing << " pixels differ from " << golden << "; drawn: " << actual;
    }
}
