#pragma once
// Where an installed Terravex finds its maps when it is started outside any working directory
// of maps (from a desktop menu, or a terminal in the home folder): a per-user copy of the
// installed sample maps under $XDG_DATA_HOME/terravex, made on the first such start. The guide
// and its pictures are the program's, not the user's: they are always read from the installed
// folder, so an upgrade's guide is the one shown, and they are not copied.

#include <filesystem>
#include <optional>
#include <string>

namespace shell {

// What choosing the working directory did.
struct SampleDataChoice {
    std::filesystem::path folder;  // the working directory chosen; empty when unchanged
    bool copied = false;           // the per-user copy was made just now
    std::string failure;           // why the copy could not be made; empty when it could
};

// The installed samples of a program at `program` (<prefix>/bin/terravex gives
// <prefix>/share/terravex), when they are there.
std::optional<std::filesystem::path> InstalledSampleFolder(const std::filesystem::path& program);

// The per-user folder of maps: $XDG_DATA_HOME/terravex, or ~/.local/share/terravex when
// XDG_DATA_HOME is unset or not absolute; none without a home folder.
std::optional<std::filesystem::path> UserMapFolder();

// The installed samples of this running program (found from /proc/self/exe), when it is
// installed.
std::optional<std::filesystem::path> InstalledSampleFolderOfThisProgram();

// The guide to open for the working directory `current`: the installed guide.hlp when the
// program is installed with one (it describes the program as it is, also after an upgrade,
// and its pictures lie beside it), else guide.hlp of the working directory.
std::filesystem::path ProgramGuide(const std::filesystem::path& current,
                                   const std::optional<std::filesystem::path>& installed);

// When `current` holds neither the title picture nor the catalogue and `installed` is given:
// makes the per-user copy of `installed` in `user` unless that folder exists already (a user's
// maps are never overwritten: an existing folder is used as it is), and names it as the
// working directory. The guide and its pictures (guide.hlp, help/) are left out of the copy.
// The copy is made in a scratch folder beside it ("terravex.new~<process>") and renamed into
// place, so an interrupted start leaves no half copy; each call first removes the scratch
// folders of copies whose process no longer runs.
SampleDataChoice ChooseSampleData(const std::filesystem::path& current,
                                  const std::optional<std::filesystem::path>& installed,
                                  const std::optional<std::filesystem::path>& user);

// At start-up: chooses as above for this process, changes into the folder chosen and tells the
// user once, in a message box, when the copy was made or could not be made.
void EnterSampleDataFolder();

}  // namespace shell
