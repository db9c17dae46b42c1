// Terravex: the program entry. The command line only asks for help or the version; the maps
// are those of the working directory (for an installed Terravex started elsewhere, the
// per-user copy of its samples).
#include <iostream>
#include <string_view>
#include <vector>

#include "platform/appidentity.h"
#include "platform/application.h"
#include "platform/window.h"
#include "resources/appicon.h"
#include "resources/resources.h"
#include "shell/commandline.h"
#include "shell/programreporter.h"
#include "shell/sampledata.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    if (const auto status = shell::AnswerCommandLine(
            words, TERRAVEX_VERSION, shell::DisplayEnvironment::OfProcess(), std::cout, std::cerr))
        return *status;
    if (!platform::EnsureApplication())
        return 0;
    // The desktop entry's name; the windows' class (WM_CLASS "terravex") is its StartupWMClass.
    platform::SetApplicationIdentity("org.terravex.Terravex", resources::ApplicationIconImages());
    resources::RegisterProgramResources();
    shell::EnterSampleDataFolder();
    shell::ProgramReporter reporter;
    mapdata::SetReporter(&reporter);
    const int status = shell::TerravexMain(platform::SW_SHOWNORMAL);
    // The remaining windows go while the toolkit still exists; their own destruction releases
    // what they hold.
    platform::DestroyRemainingWindows();
    mapdata::SetReporter(nullptr);
    return status;
}
