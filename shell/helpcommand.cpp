/*
 * Finds the guide for the working directory and the installed samples, shows it in the help viewer
 * and reports a failure in a message box.
 */
#include <filesystem>
#include <system_error>

#include "platform/help.h"
#include "platform/msgbox.h"
#include "shell/commands.h"
#include "shell/sampledata.h"

using namespace platform;

namespace shell::commands {

void ShowProgramHelp(HWND hwnd) {
    std::error_code error;
    // With the error code passed, a working directory that cannot be read gives an empty path
    // instead of an exception.
    const std::filesystem::path current = std::filesystem::current_path(error);
    const std::filesystem::path path = ProgramGuide(current, InstalledSampleFolderOfThisProgram());
    const HelpOpened opened = ShowHelp(hwnd, path.string());
    if (!opened.problem.empty()) {
        MessageBox(hwnd, opened.problem, "Terravex Help", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (opened.shown)
        return;
    MessageBox(hwnd,
               "The help file guide.hlp could not be opened. It belongs in the working "
               "directory, beside the map files.",
               "Terravex Help", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace shell::commands
