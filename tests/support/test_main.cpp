// The common main of every test program: no test ever touches the user's own settings or
// needs a display, and the window layer's test hooks are in before the first test draws.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/toolkitleaks.h"
#include "platform/testing/testing.h"

// Leaks inside the system's font and toolkit libraries (caches kept until the process ends)
// are theirs; every other leak fails the test run.
extern "C" const char* __lsan_default_suppressions() {
    return platform::kToolkitLeaks;
}

// The leak checker's record of dynamic thread-local storage goes wrong in some test programs
// (the sanitizer runtime of GCC 12 with glibc 2.36 reads a bogus block and crashes at exit,
// "Tracer caught signal 11"). Without that record, memory held only through dynamic TLS counts
// as leaked: the check is the stricter for it, never the weaker.
extern "C" const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto wininit = std::filesystem::temp_directory_path() /
                         ("terravex-test-win-" + std::to_string(::getpid()) + ".ini");
    ::setenv("TERRAVEX_WININI", wininit.c_str(), 0);
    platform::testing::InstallTestHooks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
