/*
 * Settles which folder of maps the program works in at start-up, copying the installed samples for
 * the user when needed. EnterSampleDataFolder gathers the current, installed and per-user folders
 * and passes them to ChooseSampleData, which may write to the disk but leaves the working
 * directory alone. The SampleDataChoice it returns then decides between a message, a change of
 * folder and doing nothing. Copies go through a scratch folder whose name carries the process
 * number, so ScratchName and ScratchProcess must agree on its form.
 */
#include "shell/sampledata.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/msgbox.h"

using namespace platform;
namespace fs = std::filesystem;

namespace shell {

namespace {

// A folder of maps is one with the title picture or the catalogue in it.
bool HoldsMaps(const fs::path& folder) {
    // With an error code, exists answers false when it cannot tell, so an unreadable folder counts
    // as one without maps.
    std::error_code error;
    return fs::exists(folder / "title.bmp", error) || fs::exists(folder / "guide.ini", error);
}

constexpr const char* kGuide = "guide.hlp";
constexpr const char* kGuidePictures = "help";

// Every entry of `from` but the guide and its pictures, copied into the new folder `to`.
void CopySamples(const fs::path& from, const fs::path& to, std::error_code& error) {
    fs::create_directory(to, error);
    for (fs::directory_iterator entry(from, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path name = entry->path().filename();
        // Only the top-level names are compared: an entry called "help" deeper inside another
        // folder is still copied.
        if (name == kGuide || name == kGuidePictures)
            continue;
        fs::copy(entry->path(), to / name, fs::copy_options::recursive, error);
    }
}

// The scratch folder of a copy into `to` made by the process `pid`.
std::string ScratchName(const fs::path& to, pid_t pid) {
    // For a target folder "terravex" and process 4321 this gives "terravex.new~4321".
    return to.filename().string() + ".new~" + std::to_string(pid);
}

// The process named by a scratch folder's name, or 0 when `name` names none of `to`.
pid_t ScratchProcess(const fs::path& to, const std::string& name) {
    const std::string prefix = to.filename().string() + ".new~";
    // At least one and at most 9 digits may follow the prefix: 999999999 still fits a 32-bit
    // pid_t, so the sum below cannot overflow.
    if (!name.starts_with(prefix) || name.size() == prefix.size() ||
        name.size() > prefix.size() + 9)
        return 0;
    pid_t pid = 0;
    for (const char c : std::string_view(name).substr(prefix.size())) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Removes the scratch folders that copies killed before their rename left beside `to`: only
// those named by a process that no longer runs, so a copy under way stays.
void RemoveKilledCopies(const fs::path& to) {
    std::error_code error;
    for (fs::directory_iterator entry(to.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const pid_t pid = ScratchProcess(to, entry->path().filename().string());
        // kill takes 0 and negative numbers for process groups, so these must not reach it.
        // is_directory follows links, hence the separate test for a link.
        if (pid <= 0 || pid == getpid() || !entry->is_directory(error) || entry->is_symlink(error))
            continue;
        // Signal 0 delivers nothing and only checks the process. Just ESRCH means that it is gone;
        // a refusal for lack of permission means that it runs under another user, and its folder
        // stays.
        if (::kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove_all(entry->path(), ignored);
        }
    }
}

bool CopyInto(const fs::path& from, const fs::path& to, std::string& failure) {
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    const fs::path scratch = to.parent_path() / ScratchName(to, getpid());
    // RemoveKilledCopies passes over this process's own number, so a folder left by an earlier
    // process with the same number is cleared here.
    fs::remove_all(scratch, error);
    error.clear();
    CopySamples(from, scratch, error);
    // Both folders have the same parent, so the rename moves the whole tree in one step. It fails
    // if a filled `to` has appeared meanwhile.
    if (!error)
        fs::rename(scratch, to, error);
    if (error) {
        failure = error.message();
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
        return false;
    }
    return true;
}

}  // namespace

std::optional<fs::path> InstalledSampleFolder(const fs::path& program) {
    std::error_code error;
    const fs::path folder = program.parent_path().parent_path() / "share" / "terravex";
    // A share/terravex folder without guide.ini counts as no installation.
    if (!fs::is_regular_file(folder / "guide.ini", error))
        return std::nullopt;
    return folder;
}

std::optional<fs::path> InstalledSampleFolderOfThisProgram() {
    std::error_code error;
    // On failure read_symlink returns an empty path, which the next test catches.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (program.empty())
        return std::nullopt;
    return InstalledSampleFolder(program);
}

fs::path ProgramGuide(const fs::path& current, const std::optional<fs::path>& installed) {
    std::error_code error;
    if (installed && fs::is_regular_file(*installed / kGuide, error))
        return *installed / kGuide;
    // This path is returned unchecked and may name no file.
    return current / kGuide;
}

std::optional<fs::path> UserMapFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data && fs::path(data).is_absolute())
        return fs::path(data) / "terravex";
    const char* home = std::getenv("HOME");
    if (!home || !*home || !fs::path(home).is_absolute())
        return std::nullopt;
    return fs::path(home) / ".local" / "share" / "terravex";
}

SampleDataChoice ChooseSampleData(const fs::path& current, const std::optional<fs::path>& installed,
                                  const std::optional<fs::path>& user) {
    SampleDataChoice choice;
    if (!installed || !user)
        return choice;
    // Done before the test of `current`, so leftovers go even when the program is started in a
    // folder of maps.
    RemoveKilledCopies(*user);
    if (HoldsMaps(current))
        return choice;
    std::error_code error;
    if (!fs::exists(*user, error)) {
        // On failure `folder` stays empty, and the caller keeps its working directory.
        if (!CopyInto(*installed, *user, choice.failure))
            return choice;
        choice.copied = true;
    }
    choice.folder = *user;
    return choice;
}

void EnterSampleDataFolder() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    const SampleDataChoice choice =
        ChooseSampleData(current, InstalledSampleFolderOfThisProgram(), UserMapFolder());
    if (!choice.failure.empty()) {
        // A failure is set only when a user folder was given, so UserMapFolder() has a value here.
        MessageBox(0,
                   "Terravex could not copy its sample maps to " + UserMapFolder()->string() +
                       ": " + choice.failure,
                   "Terravex", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (choice.folder.empty())
        return;
    fs::current_path(choice.folder, error);
    if (choice.copied) {
        MessageBox(0,
                   "The sample maps have been copied to " + choice.folder.string() +
                       ". Terravex opens them from there whenever it is started outside a "
                       "folder of maps; your changes to them stay there.",
                   "Terravex", MB_OK | MB_ICONINFORMATION);
    }
}

}  // namespace shell
