/*
 * Prepares the process-wide state for one booted program, moves files in and out of its temporary
 * folder, and records how the program ends. The constructor resets platform and program state and
 * installs the reporter, Boot starts the program and pumps, and Pump notes a quit request. The
 * environment variable, working directory and reporter are shared by the whole process, so two
 * harnesses must not be alive at once.
 */
#include "tests/support/harness.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "mapdata/mapwatch.h"
#include "platform/application.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "shell/programreporter.h"
#include "shell/startup.h"

ProgramHarness::ProgramHarness()
    : cwd_(dir_.path()), reporter_(std::make_unique<shell::ProgramReporter>()) {
    ::setenv("TERRAVEX_WININI", dir_.File("win.ini").c_str(), 1);
    platform::EnsureApplication();
    platform::testing::ResetPlatform();
    shell::ResetProgramState();
    resources::RegisterProgramResources();
    mapdata::SetReporter(reporter_.get());
}

ProgramHarness::~ProgramHarness() {
    // The reporter is unhooked while reporter_ still exists. Members go afterwards in reverse
    // order, so cwd_ is destroyed before the folder in dir_.
    platform::testing::ResetPlatform();
    shell::ResetProgramState();
    mapdata::SetReporter(nullptr);
}

void ProgramHarness::WriteFile(std::string_view name, std::string_view bytes) const {
    ReplaceUnderProgram(name, bytes);
    if (mapdata::FileWatch().active)
        mapdata::WatchMapFiles(mapdata::FileWatch().code);
}

void ProgramHarness::ReplaceUnderProgram(std::string_view name, std::string_view bytes) const {
    std::ofstream out(dir_.path() / name, std::ios::binary | std::ios::trunc);
    // The explicit length keeps zero bytes in map records. The stream closes on return, before
    // WriteFile renews the watch.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ProgramHarness::ReadFile(std::string_view name) const {
    // A missing file reads as an empty string.
    std::ifstream in(dir_.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void ProgramHarness::CopyFixture(std::string_view name) const {
    std::filesystem::copy_file(std::filesystem::path(TERRAVEX_FIXTURES) / name, dir_.path() / name,
                               std::filesystem::copy_options::overwrite_existing);
}

void ProgramHarness::CopyTitlePicture() const {
    std::filesystem::copy_file(std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data" / "title.bmp",
                               dir_.path() / "title.bmp",
                               std::filesystem::copy_options::overwrite_existing);
}

platform::HWND ProgramHarness::Boot() {
    main_window_ = shell::StartProgram(platform::SW_SHOWNORMAL);
    Pump();
    return main_window_;
}

platform::testing::PumpResult ProgramHarness::Pump() {
    auto result = platform::testing::PumpUntilIdle();
    // Once set, ended_ stays set; later pumps without a quit code leave it alone.
    if (result.quit_code) {
        ended_ = true;
        exit_code_ = *result.quit_code;
    }
    return result;
}

platform::Rgb PixelAt(const platform::Surface& surface, int x, int y) {
    return surface.Color(x, y);
}
