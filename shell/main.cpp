// Terravex: the program entry. The command line is not used; the maps are those of the working
// directory (for an installed Terravex started elsewhere, the per-user copy of its samples).
#include "platform/application.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "shell/programreporter.h"
#include "shell/sampledata.h"
#include "shell/startup.h"

int main() {
    if (!platform::EnsureApplication())
        return 0;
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
