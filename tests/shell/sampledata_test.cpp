// An installed Terravex started outside a folder of maps: the per-user copy of its samples.
#include <gtest/gtest.h>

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

// <prefix>/bin/terravex and <prefix>/share/terravex with a catalogue, a map and a help picture.
struct Installed {
    Installed() {
        Write(dir.path() / "prefix/bin/terravex", "");
        Write(dir.path() / "prefix/share/terravex/guide.ini", "United States:usc");
        Write(dir.path() / "prefix/share/terravex/usc.ini", "[setup]\n");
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

TEST(SampleData, TheFirstStartOutsideAFolderOfMapsCopiesTheSamples) {
    Installed installed;
    const fs::path home = installed.dir.path() / "home";
    shell::SampleDataChoice choice =
        shell::ChooseSampleData(home, installed.share(), installed.user());
    EXPECT_TRUE(choice.copied);
    EXPECT_EQ(choice.folder, installed.user());
    EXPECT_TRUE(choice.failure.empty());
    EXPECT_EQ(Read(installed.user() / "guide.ini"), "United States:usc");
    EXPECT_EQ(Read(installed.user() / "help/main.png"), "png");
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
