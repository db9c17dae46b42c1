#pragma once
// The leak checker's suppressions for every program built with the sanitizers (the tests, tvx,
// the fuzz targets): the caches the system's font and toolkit libraries keep until the process
// ends are theirs; any other leak is ours. Each program's main file returns it from
// __lsan_default_suppressions.
namespace platform {

inline constexpr const char* kToolkitLeaks =
    "leak:libfontconfig.so\nleak:libfreetype.so\nleak:libglib-2.0.so\n"
    "leak:libQt6Core.so\nleak:libQt6Gui.so\nleak:libQt6Widgets.so\nleak:libdbus-1.so\n";

}  // namespace platform
