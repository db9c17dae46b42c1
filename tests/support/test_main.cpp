// The common main of every test program: no test ever touches the user's own settings or
// needs a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto wininit = std::filesystem::temp_directory_path() /
                         ("terravex-test-win-" + std::to_string(::getpid()) + ".ini");
    ::setenv("TERRAVEX_WININI", wininit.c_str(), 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
