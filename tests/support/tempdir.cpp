/*
 * Gives a test a uniquely named directory and a temporary working directory, each undone in its
 * destructor, where errors are dropped because a destructor must not throw.
 */
#include "tests/support/tempdir.h"

#include <cstdlib>
#include <string>

TempDir::TempDir() {
    // mkdtemp overwrites the six X's in place, hence a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "terravex-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data()))
        path_ = made;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ScopedWorkingDir::ScopedWorkingDir(const std::filesystem::path& dir)
    : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

ScopedWorkingDir::~ScopedWorkingDir() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
}
