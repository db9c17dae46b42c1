// An installed Terravex started outside a folder of maps: the per-user copy of its samples.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "shell/sampledata.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// <prefix>/bin/terravex and <prefix>/share/terravex with a catalogue, a map, the guide and a
// help picture.
struct Installed {
    Installed() {
        Write(dir.path() / "prefix/bin/terravex", "");
        Write(dir.path() / "prefix/share/terravex/guide.ini", "United States:usc");
        Write(dir.path() / "prefix/share/terravex/usc.ini", "[setup]\n");
        Write(dir.path() / "prefix/share/terravex/guide.hlp", "<title>Help 1</title>");
        Write(dir.path() / "prefix/share/terravex/help/main.png", "png");
        fs::create_directories(dir.path() / "home");
    }
    fs::path program() const { return dir.path() / "prefix/bin/terravex"; }
    fs::path share() const { return dir.path() / "prefix/share/terravex"; }
    fs::path user() const { return dir.path() / "home/.local/share/terravex"; }
    TempDir dir;
};

TEST(SampleData, TheInstalledSamplesLieBesideTheProgram) {
    Installed installed;
    EXPECT_EQ(shell::InstalledSampleFolder(installed.program()), installed.share());
    // A program in a build tree has none.
    EXPECT_EQ(shell::InstalledSampleFolder(installed.dir.path() / "build/release/terravex"),
              std::nullopt);
}

TEST(SampleData, TheUserFolderFollowsXdgDataHome) {
    struct Case {
        const char* data_home;
        const char* home;
        std::optional<fs::path> folder;
    };
    const Case cases[] = {
        {"/data", "/home/ann", fs::path("/data/terravex")},
        {nullptr, "/home/ann", fs::path("/home/ann/.local/share/terravex")},
        {"", "/home/ann", fs::path("/home/ann/.local/share/terravex")},
        // A relative XDG_DATA_HOME is ignored, as the base directory rules say.
        {"relative", "/home/ann", fs::path("/home/ann/.local/share/terravex")},
        {nullptr, nullptr, std::nullopt},
    };
    const std::string saved_data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data_home ? c.data_home : "(unset)");
        c.data_home ? setenv("XDG_DATA_HOME", c.data_home, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(shell::UserMapFolder(), c.folder);
    }
    saved_data.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", saved_data.c_str(), 1);
    setenv("HOME", saved_home.c_str(), 1);
}

// A copy killed before its rename leaves its scratch folder; each start removes those whose
// process no longer runs (and only folders of that name).
TEST(SampleData, EachStartRemovesTheScratchFoldersOfKilledCopies) {
    Installed installed;
    const pid_t gone = ::fork();
    if (gone == 0)
        _exit(0);
    ::waitpid(gone, nullptr, 0);
    const fs::path parent = installed.user().parent_path();
    const fs::path dead = parent / ("terravex.new~" + std::to_string(gone));
    const fs::path alive = parent / "terravex.new~1";  // init runs as long as the system
    Write(dead / "usc.ini", "[setup]\n");
    Write(alive / "usc.ini", "[setup]\n");
    Write(parent / ("terravex.new~" + std::to_string(gone) + "x") / "keep", "");
    fs::create_directories(installed.user());  // the user's folder is there already
    shell::ChooseSampleData(installed.dir.path() / "home", installed.share(), installed.user());
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive / "usc.ini"));
    EXPECT_TRUE(fs::exists(parent / ("terravex.new~" + std::to_string(gone) + "x") / "keep"));
}

TEST(SampleData, TheFirstStartOutsideAFolderOfMapsCopiesTheSamples) {
    Installed installed;
    const fs::path home = installed.dir.path() / "home";
    shell::SampleDataChoice choice =
        shell::ChooseSampleData(home, installed.share(), installed.user());
    EXPECT_TRUE(choice.copied);
    EXPECT_EQ(choice.folder, installed.user());
    EXPECT_TRUE(choice.failure.empty());
    EXPECT_EQ(Read(installed.user() / "guide.ini"), "United States:usc");
    EXPECT_EQ(Read(installed.user() / "usc.ini"), "[setup]\n");
    // The guide and its pictures stay in the installed folder, where the help reads them.
    EXPECT_FALSE(fs::exists(installed.user() / "guide.hlp"));
    EXPECT_FALSE(fs::exists(installed.user() / "help"));
    // No scratch folder is left beside the copy.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(installed.user().parent_path()))
        entries += entry.is_directory() ? 1 : 0;
    EXPECT_EQ(entries, 1);

    // The next start uses the copy as the user left it.
    Write(installed.user() / "guide.ini", "My Town:abc");
    fs::remove(installed.user() / "usc.ini");
    choice = shell::ChooseSampleData(home, installed.share(), installed.user());
    EXPECT_FALSE(choice.copied);
    EXPECT_EQ(choice.folder, installed.user());
    EXPECT_EQ(Read(installed.user() / "guide.ini"), "My Town:abc");
    EXPECT_FALSE(fs::exists(installed.user() / "usc.ini"));
}

TEST(SampleData, AnUpgradesGuideIsShownAndTheUsersMapsAreKept) {
    Installed installed;
    const fs::path home = installed.dir.path() / "home";
    ASSERT_TRUE(shell::ChooseSampleData(home, installed.share(), installed.user()).copied);
    EXPECT_EQ(shell::ProgramGuide(installed.user(), installed.share()),
              installed.share() / "guide.hlp");

    // The user edits a map; an upgrade brings a newer guide, picture and map.
    Write(installed.user() / "usc.ini", "[setup]\nname=Mine\n");
    Write(installed.share() / "guide.hlp", "<title>Help 2</title>");
    Write(installed.share() / "help/main.png", "png 2");
    Write(installed.share() / "usc.ini", "[setup]\nname=Upgraded\n");
    // A copy that an older version made holds a guide of its own: it is not the one shown.
    Write(installed.user() / "guide.hlp", "<title>Help 0</title>");

    const shell::SampleDataChoice choice =
        shell::ChooseSampleData(home, installed.share(), installed.user());
    EXPECT_FALSE(choice.copied);
    EXPECT_EQ(choice.folder, installed.user());
    const fs::path guide = shell::ProgramGuide(choice.folder, installed.share());
    EXPECT_EQ(Read(guide), "<title>Help 2</title>");
    EXPECT_EQ(Read(guide.parent_path() / "help/main.png"), "png 2");
    EXPECT_EQ(Read(installed.user() / "usc.ini"), "[setup]\nname=Mine\n");
    EXPECT_EQ(Read(installed.user() / "guide.hlp"), "<title>Help 0</title>");
}

TEST(SampleData, WithoutAnInstalledGuideTheWorkingDirectorysIsOpened) {
    Installed installed;
    TempDir work;
    // A program in a build tree: its working directory's guide.
    EXPECT_EQ(shell::ProgramGuide(work.path(), std::nullopt), work.path() / "guide.hlp");
    // An installed folder without a guide.
    fs::remove(installed.share() / "guide.hlp");
    EXPECT_EQ(shell::ProgramGuide(work.path(), installed.share()), work.path() / "guide.hlp");
}

TEST(SampleData, AFolderOfMapsOrAProgramWithoutSamplesIsLeftAsItIs) {
    Installed installed;
    struct Case {
        const char* what;
        const char* file;  // made in the working directory
        bool with_samples;
    };
    const Case cases[] = {
        {"a working directory with a catalogue", "guide.ini", true},
        {"a working directory with the title picture", "title.bmp", true},
        {"a program without installed samples", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        if (c.file)
            Write(work.path() / c.file, "");
        const auto samples = c.with_samples ? std::optional(installed.share()) : std::nullopt;
        const shell::SampleDataChoice choice =
            shell::ChooseSampleData(work.path(), samples, installed.user());
        EXPECT_TRUE(choice.folder.empty());
        EXPECT_FALSE(choice.copied);
        EXPECT_FALSE(fs::exists(installed.user()));
    }
}

TEST(SampleData, ACopyThatCannotBeMadeIsReportedAndNothingIsChosen) {
    Installed installed;
    // The folder above the user's folder is a plain file.
    Write(installed.dir.path() / "home/.local/share", "not a folder");
    const shell::SampleDataChoice choice =
        shell::ChooseSampleData(installed.dir.path() / "home", installed.share(), installed.user());
    EXPECT_TRUE(choice.folder.empty());
    EXPECT_FALSE(choice.copied);
    EXPECT_FALSE(choice.failure.empty());
    EXPECT_EQ(Read(installed.dir.path() / "home/.local/share"), "not a folder");
}

}  // namespace
