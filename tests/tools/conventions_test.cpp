// The conventions every tvx command keeps, tried on the built program as a user runs it: help
// in each of its four forms, the exit statuses 0, 1 and 2, --dir, the message for a missing
// file, a start without GDAL and PROJ for the commands that read no GIS source, and tvx without
// Qt (render, the one command that draws, runs in the helper tvx-render, without widgets).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"
#include "tests/tools/program.h"
#include "tests/tools/toolsupport.h"

namespace {

// The build supplies the path of the built program. The linking tests swap its last part to reach
// the helpers, so tvx and its helpers must lie in one folder.
const std::string kTvx = TVX_PROGRAM;
const std::string kProj = "+proj=tmerc +lon_0=10 +lat_0=50 +datum=WGS84 +units=m";
// The help and usage tests loop over this list, so a command added here gets both checks without
// further code.
const std::vector<std::string> kCommands = {"dump",   "check",  "import", "index",
                                            "export", "render", "shrink"};

// The map "ab" in the folder `dir`/maps, made by tvx import: one street, one place.
void MakeMap(const TempDir& dir) {
    // The map goes one level below the folder the programs run in. A command that ignored --dir
    // would therefore look in the wrong place and fail.
    std::filesystem::create_directory(dir.path() / "maps");
    // Coordinates are longitude first, as GeoJSON has them. The street starts at 10, 50, the
    // origin of kProj, and Mill at 10.005, 50.002 is halfway along it, so both layers cover the
    // same small area.
    WriteText(dir.File("roads.geojson"),
              FeatureCollection({LineFeature("High Street", {{10, 50}, {10.01, 50.004}})}));
    WriteText(dir.File("places.geojson"),
              FeatureCollection({R"({"type":"Feature","properties":{"name":"Mill"},)"
                                 R"("geometry":{"type":"Point","coordinates":[10.005,50.002]}})"}));
    // --label is given twice because it belongs to the layer named before it, first the roads and
    // then database 1. The tests below rely on the resulting ab1.fil.
    const ProgramRun made =
        RunProgram(kTvx,
                   {"import", "ab", "--dir", dir.File("maps"), "--proj", kProj, "--scale", "1",
                    "--roads", dir.File("roads.geojson"), "--label", "name", "--db", "1",
                    dir.File("places.geojson"), "--label", "name"},
                   dir.path().string());
    // ASSERT_EQ returns from the function it stands in, which therefore has to be void; that is
    // why MakeMap hands nothing back.
    ASSERT_EQ(made.status, 0) << made.err;
}

TEST(TvxConventions, HelpInEveryFormForEveryCommand) {
    TempDir dir;
    for (const std::string& command : kCommands) {
        SCOPED_TRACE(command);
        const ProgramRun help = RunProgram(kTvx, {command, "--help"}, dir.path().string());
        EXPECT_EQ(help.status, 0);
        // The space after the command name makes sure the whole name was printed and that the
        // usage line goes on after it.
        EXPECT_TRUE(help.out.starts_with("usage: tvx " + command + " ")) << help.out;
        EXPECT_EQ(help.err, "");
        // The same text from -h, from tvx help COMMAND, and with other words around --help.
        for (const std::vector<std::string>& words : {std::vector<std::string>{command, "-h"},
                                                      {"help", command},
                                                      {command, "zz", "--help", "--bogus"}}) {
            // In the last form the stray word stands before --help and the unknown option after
            // it, so a request for help must win over wrong words on either side. The first run's
            // text is the yardstick for all three forms.
            const ProgramRun again = RunProgram(kTvx, words, dir.path().string());
            EXPECT_EQ(again.status, 0) << words.back();
            EXPECT_EQ(again.out, help.out) << words.back();
        }
    }
}

TEST(TvxConventions, UsageErrorsExitWithTwoAndNameTheCommand) {
    TempDir dir;
    for (const std::string& command : kCommands) {
        SCOPED_TRACE(command);
        for (const std::vector<std::string>& words :
             {std::vector<std::string>{command}, {command, "ab", "--no-such-option", "1"}}) {
            // The folder is empty, so there is no map ab here. The bad option must be reported
            // before any file is opened, or the run would end with 1, the status for a missing
            // file, instead of 2.
            const ProgramRun run = RunProgram(kTvx, words, dir.path().string());
            EXPECT_EQ(run.status, 2) << run.err;
            EXPECT_TRUE(run.err.starts_with("tvx " + command + ": ")) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* out_starts;
    };
    const Case cases[] = {
        {{}, 2, ""},
        {{"--help"}, 0, "usage: tvx COMMAND"},
        {{"-h"}, 0, "usage: tvx COMMAND"},
        {{"help"}, 0, "usage: tvx COMMAND"},
        {{"--version"}, 0, "tvx 0."},
        {{"--version", "extra"}, 2, ""},
        {{"nosuch"}, 2, ""},
        {{"help", "nosuch"}, 2, ""},
        {{"help", "dump", "check"}, 2, ""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(kTvx, c.words, dir.path().string());
        // The first case has no words at all, and words[0] on an empty vector would be out of
        // bounds, so a label stands in for it.
        SCOPED_TRACE(c.words.empty() ? "(nothing)" : c.words[0]);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_TRUE(run.out.starts_with(c.out_starts)) << run.out;
        // Compares two truths: status 0 demands a silent error stream, and status 2 demands that
        // something was written there.
        EXPECT_EQ(run.err.empty(), c.status == 0) << run.err;
    }
}

TEST(TvxConventions, EveryCommandReadsTheMapFromDir) {
    TempDir dir;
    MakeMap(dir);
    const std::string maps = dir.File("maps");
    // import is left out because MakeMap has already run it with --dir. The option stands last
    // here, after the command's own words. export and render get full output paths, while shrink
    // gets a bare output name, which has to land in the map folder too.
    const std::vector<std::vector<std::string>> runs = {
        {"dump", "ab1.fil", "--dir", maps},
        {"check", "ab", "--dir", maps},
        {"index", "ab", "--dir", maps},
        {"export", "ab", "1", "--out", dir.File("ab1.geojson"), "--dir", maps},
        {"render", "ab", "--out", dir.File("ab.png"), "--dir", maps},
        {"shrink", "ab1.fil", "small1.fil", "--by", "2", "--single", "--dir", maps},
    };
    for (const auto& words : runs) {
        const ProgramRun run = RunProgram(kTvx, words, dir.path().string());
        EXPECT_EQ(run.status, 0) << words[0] << ": " << run.err;
    }
    // Status 0 alone would not show where the output went. The index and the shrunken file must be
    // in the map folder, and the export must hold the place that MakeMap put into database 1.
    EXPECT_TRUE(std::filesystem::exists(dir.File("maps/ab.idx")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("maps/small1.fil")));
    EXPECT_NE(ReadText(dir.File("ab1.geojson")).find("Mill"), std::string::npos);
}

TEST(TvxConventions, AMissingFileIsNamedAsMissingAndFails) {
    TempDir dir;
    MakeMap(dir);
    const std::string maps = dir.File("maps");
    const std::string none = dir.File("none.geojson");
    struct Case {
        std::vector<std::string> words;
        std::string missing;
    };
    // The expected name is the path the command tried: as typed without --dir, and with the folder
    // in front when --dir is given. The overlay is the exception, since its bare name is reported
    // in full under the working directory, not under the map folder. Cases that use the existing
    // map ab make sure that the other file is the one missing.
    const std::vector<Case> cases = {
        {{"dump", "none.fil"}, "none.fil"},
        {{"dump", "ab5.fil", "--dir", maps}, maps + "/ab5.fil"},
        {{"shrink", "none.fil", "out.fil", "--by", "2"}, "none.fil"},
        {{"import", "cd", "--proj", kProj, "--scale", "1", "--roads", none, "--label", "name"},
         none},
        {{"index", "ab", "--dir", maps, "--numbers", none}, none},
        {{"index", "cd", "--dir", maps}, maps + "/cd0.fil"},
        {{"export", "cd", "1", "--out", "x.geojson", "--dir", maps}, maps + "/cd.ini"},
        {{"render", "ab", "--dir", maps, "--out", "x.png", "--overlay", "none.ovl"},
         dir.File("none.ovl")},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(kTvx, c.words, dir.path().string());
        // The words are well formed, so the failure belongs to the files and gives 1, not the 2 of
        // a usage error.
        EXPECT_EQ(run.status, 1) << c.words[0];
        EXPECT_NE(run.err.find("cannot open " + c.missing + ": No such file or directory"),
                  std::string::npos)
            << run.err;
    }
    // The import of cd ran without --dir, so its files would have gone to the working directory.
    // Failing on the missing road source must not leave a settings file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("cd.ini")));
}

// Only import, index and export load GDAL and PROJ: they run in the helper beside tvx.
TEST(TvxConventions, TvxItselfLinksNeitherGdalNorProj) {
    TempDir dir;
    const std::string helper = std::filesystem::path(kTvx).replace_filename("tvx-gis").string();
    // ldd also lists the libraries that other libraries pull in, so an indirect dependency on GDAL
    // or PROJ would fail the test as well.
    const ProgramRun tvx = RunProgram("/usr/bin/ldd", {kTvx}, dir.path().string());
    const ProgramRun gis = RunProgram("/usr/bin/ldd", {helper}, dir.path().string());
    ASSERT_EQ(tvx.status, 0) << tvx.err;
    ASSERT_EQ(gis.status, 0) << gis.err;
    EXPECT_EQ(tvx.out.find("libgdal"), std::string::npos) << tvx.out;
    EXPECT_EQ(tvx.out.find("libproj"), std::string::npos) << tvx.out;
    // The counter-check: finding GDAL in the helper's list shows that the search can succeed,
    // which gives the two absences above their meaning.
    EXPECT_NE(gis.out.find("libgdal"), std::string::npos) << gis.out;
}

// tvx loads no Qt at all (Qt GUI would bring D-Bus on Debian); its helpers load Qt GUI for their
// drawing, and neither loads the widgets nor printing.
TEST(TvxConventions, TvxLinksNoQtAndItsHelpersNoWidgets) {
    TempDir dir;
    // EXPECT_EQ is used here because the lambda returns a string, and ASSERT_EQ does not compile
    // in a function that returns a value.
    const auto libraries = [&](const std::string& name) {
        const std::string program = std::filesystem::path(kTvx).replace_filename(name).string();
        const ProgramRun ldd = RunProgram("/usr/bin/ldd", {program}, dir.path().string());
        EXPECT_EQ(ldd.status, 0) << name << ": " << ldd.err;
        return ldd.out;
    };
    const std::string tvx = libraries("tvx");
    EXPECT_EQ(tvx.find("libQt"), std::string::npos) << tvx;
    EXPECT_EQ(tvx.find("libdbus"), std::string::npos) << tvx;
    for (const char* helper : {"tvx-render", "tvx-gis"}) {
        SCOPED_TRACE(helper);
        const std::string linked = libraries(helper);
        // Qt GUI has to be there, so the two checks that follow cannot pass merely because the
        // helper's list came out empty.
        EXPECT_NE(linked.find("libQt6Gui"), std::string::npos) << linked;
        EXPECT_EQ(linked.find("libQt6Widgets"), std::string::npos) << linked;
        EXPECT_EQ(linked.find("libQt6PrintSupport"), std::string::npos) << linked;
    }
}

}  // namespace
