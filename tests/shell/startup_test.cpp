// Start-up: the map code, the title picture, the options restored from WIN.INI.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "mapdata/maplock.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/startup.h"
#include "shell/titlewindow.h"
#include "tests/support/harness.h"
#include "tests/support/record_bytes.h"
#include "toolwindows/ribbon.h"

namespace pt = platform::testing;

namespace {

// Gathers the names in one folder, without descending into subfolders. Being a set, the result
// compares equal whatever order the directory is read in. Contents are not looked at, so a file
// rewritten in place goes unnoticed.
std::set<std::filesystem::path> FilesIn(const std::filesystem::path& dir) {
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files.insert(entry.path().filename());
    return files;
}

TEST(MapCodeFromSetting, KeepsThreeCharactersAndRefusesPaths) {
    struct Case {
        const char* value;
        const char* code;
    };
    // The cut counts bytes, not letters: the last value is five bytes, and its first three are the
    // two-byte letter plus "t". A separator, a ".." or a control character does not get trimmed
    // away; it makes the whole value fall back to "usc", as the empty value does.
    const Case cases[] = {
        {"usc", "usc"},
        {"oakl", "oak"},
        {"ab", "ab"},
        {"", "usc"},
        {"../x", "usc"},
        {"a/b", "usc"},
        {"..", "usc"},
        {"a\\b", "usc"},
        {"a\tb", "usc"},
        {"x..y", "usc"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::MapCodeFromSetting(c.value), c.code) << c.value;
}

// Checked in the program's menu and shown so in the menu bar.
bool Checked(platform::HWND hwnd, int id) {
    const int state = platform::GetMenuState(mapview::Windows().menu, id);
    const auto shown = pt::MenuItem(hwnd, id);
    EXPECT_TRUE(shown.has_value()) << id;
    // The sign is tested first because a negative state such as -1 has its high bits set and would
    // otherwise pass the mask test as checked.
    const bool checked = state >= 0 && (state & platform::MF_CHECKED) != 0;
    // EXPECT_TRUE above does not stop the function, so an item missing from the menu bar must be
    // ruled out here before the optional is read.
    EXPECT_EQ(shown && shown->checked, checked) << id;
    return checked;
}

TEST(Startup, WithoutWinIniTheToolWindowsAndOptionsAreOn) {
    ProgramHarness program;
    // The picture has to be in place before Boot; without it the start ends in a fatal error box,
    // as MissingTitlePictureIsOneFatalErrorThenTheEnd shows.
    program.CopyTitlePicture();
    const platform::HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(mapdata::Session().code, "usc");
    EXPECT_EQ(platform::GetWindowText(hwnd), "Terravex default");
    EXPECT_NE(mapview::Windows().mini_view, 0u);
    EXPECT_NE(mapview::Windows().ribbon, 0u);
    EXPECT_TRUE(mapview::Options().show_coords);
    EXPECT_TRUE(mapview::Options().show_names);
    EXPECT_FALSE(mapview::Options().click_labels);
    EXPECT_FALSE(toolwindows::Ribbon().alternate_tools);
    for (int id : {cmd::kMiniView, cmd::kCommandRibbon, cmd::kShowCoordinates, cmd::kShowAllLabels,
                   cmd::kZoomNormal}) {
        EXPECT_TRUE(Checked(hwnd, id)) << id;
    }
    EXPECT_FALSE(Checked(hwnd, cmd::kClickOnLabels));
    EXPECT_EQ(shell::Title().window, 0u) << "the title window goes once the main window exists";
    EXPECT_EQ(pt::MenuBarTitles(hwnd),
              (std::vector<std::string>{"&File", "&View", "&Options", "&DataBase", "&Commands",
                                        "&Help"}));
}

TEST(Startup, SwitchesFromWinIni) {
    ProgramHarness program;
    program.CopyTitlePicture();
    // "oakland" is cut to "oak". No map files and no catalogue are written here, so the code from
    // the setting stands even though its map does not exist; with a catalogue present another map
    // would be looked for.
    program.WriteWinIni(
        "[Terravex]\ncode=oakland\nCommDlg=0\nAlt=1\nMiniWnd=0\nShowCoords=0\nDisplay=1\n");
    const platform::HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(mapdata::Session().code, "oak");
    EXPECT_EQ(mapview::Windows().ribbon, 0u);
    EXPECT_EQ(mapview::Windows().mini_view, 0u);
    EXPECT_FALSE(toolwindows::Ribbon().alternate_tools)
        << "Alt counts only when the ribbon is made";
    EXPECT_FALSE(mapview::Options().show_coords);
    EXPECT_TRUE(mapview::Options().show_names);
    EXPECT_TRUE(mapview::Options().click_labels);
    EXPECT_TRUE(Checked(hwnd, cmd::kClickOnLabels));
    EXPECT_FALSE(Checked(hwnd, cmd::kCommandRibbon));
}

TEST(Startup, JunkWinIniStillStarts) {
    ProgramHarness program;
    program.CopyTitlePicture();
    // Mixes a section header without its closing bracket, a key without a value, a path as the
    // code, a line of 5000 characters and a repeated section. The result must be "usc": neither
    // the path nor the "zzz" of the repeated section may become the map code.
    program.WriteWinIni(std::string("\x01\xff[Terravex\ncode\n[Terravex]\ncode=../../etc\n") +
                        std::string(5000, 'x') + "\n[Terravex]\ncode=zzz");
    ASSERT_NE(program.Boot(), 0u);
    EXPECT_EQ(mapdata::Session().code, "usc");
}

// A folder as tvx import leaves it: the title picture, a catalogue and its maps, "tt" (Town)
// and "tto" (Towton).
void WriteTownFolder(const ProgramHarness& program, std::string_view catalogue) {
    // Must run before Boot, which reads these files. No "usc" map is written, so the default code
    // names nothing here and the catalogue has to decide.
    program.CopyTitlePicture();
    program.WriteFile("guide.ini", catalogue);
    for (const auto& [code, name] : {std::pair{"tt", "Town"}, std::pair{"tto", "Towton"}}) {
        program.WriteFile(std::string(code) + ".ini",
                          "[setup]\nname=" + std::string(name) +
                              "\nunit=feet\nscale=100\nwidth=400\nheight=300\n");
        program.WriteFile(std::string(code) + "0.fil",
                          testbytes::Road("Elm Street", {{5, 5}, {100, 80}}));
    }
}

TEST(Startup, AFolderWhoseOnlyMapIsInItsCatalogueOpensThatMap) {
    struct Case {
        const char* what;
        const char* win_ini;
        const char* catalogue;
        const char* code;
        const char* caption;
    };
    // The first catalogue entry whose map is present wins, so swapping the two towns changes the
    // answer from "tt" to "tto". In the third case "zz" has no files, "No Code" has no colon and
    // "../tt" is a path, which leaves "tt". In the last, "ttown" becomes "tto", not the shorter
    // "tt" that is also present.
    const Case cases[] = {
        {"no WIN.INI", "", "Town:tt,Towton:tto", "tt", "Terravex Town"},
        {"WIN.INI naming a map that is not here", "[Terravex]\ncode=abc\n", "Towton:tto,Town:tt",
         "tto", "Terravex Towton"},
        {"entries before it whose maps are not here", "", "Gone:zz,No Code,Outside:../tt,Town:tt",
         "tt", "Terravex Town"},
        {"a code cut to three characters, as Change Map cuts it", "", "Towton:ttown", "tto",
         "Terravex Towton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramHarness program;
        WriteTownFolder(program, c.catalogue);
        // An empty text stands for no WIN.INI at all, so the file is not created; an empty file
        // would be a different case and would also show up in the folder listing.
        if (*c.win_ini != '\0')
            program.WriteWinIni(c.win_ini);
        // Taken after the set-up files and before Boot, so that the difference between the two
        // listings is the program's own doing.
        std::set<std::filesystem::path> before = FilesIn(program.dir());
        const platform::HWND hwnd = program.Boot();
        ASSERT_NE(hwnd, 0u);
        EXPECT_FALSE(program.ended());
        EXPECT_EQ(mapdata::Session().code, c.code);
        EXPECT_EQ(platform::GetWindowText(hwnd), c.caption);
        EXPECT_TRUE(pt::MessageBoxesShown().empty());
        // No file of a map the user did not choose is made, and WIN.INI is not written: the
        // one new file is the lock file of the map shown.
        before.insert(mapdata::LockFileName(c.code));
        // Equality works both ways: a file the program removed fails the test just as an extra one
        // does.
        EXPECT_EQ(FilesIn(program.dir()), before);
    }
}

TEST(Startup, WinIniNamingAMapThatIsHereWinsOverTheCatalogue) {
    ProgramHarness program;
    // Town comes first and its map is present, so the catalogue alone would open "tt"; "abc" can
    // only come from WIN.INI.
    WriteTownFolder(program, "Town:tt,Abc:abc");
    program.WriteFile("abc.ini", "[setup]\nname=Abcville\nwidth=400\nheight=300\n");
    program.WriteFile("abc0.fil", testbytes::Road("Oak Street", {{5, 5}, {100, 80}}));
    program.WriteWinIni("[Terravex]\ncode=abc\n");
    ASSERT_NE(program.Boot(), 0u);
    EXPECT_EQ(mapdata::Session().code, "abc");
}

TEST(Startup, WithNoMapOfTheCatalogueHereTheEmptyDefaultMapOpensAsBefore) {
    // The empty string means that no guide.ini is written, so a missing catalogue and one without
    // a usable entry must end alike.
    for (const char* catalogue : {"Gone:zz,Far:../tt", ""}) {
        SCOPED_TRACE(catalogue);
        ProgramHarness program;
        program.CopyTitlePicture();
        if (*catalogue != '\0')
            program.WriteFile("guide.ini", catalogue);
        const platform::HWND hwnd = program.Boot();
        ASSERT_NE(hwnd, 0u);
        EXPECT_EQ(mapdata::Session().code, "usc");
        EXPECT_EQ(platform::GetWindowText(hwnd), "Terravex default");
        EXPECT_FALSE(std::filesystem::exists(program.dir() / "zz0.fil"));
    }
}

TEST(Startup, MissingTitlePictureIsOneFatalErrorThenTheEnd) {
    ProgramHarness program;
    // Boot returns a window even though the program has already asked to end, because its pump
    // took the quit request. A nonzero handle therefore does not prove that the program is still
    // running; ended() tells that.
    ASSERT_NE(program.Boot(), 0u);
    const auto& boxes = pt::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Terravex Fatal Error");
    EXPECT_EQ(boxes[0].text, "Unable to Open Title");
    EXPECT_TRUE(program.ended());
    EXPECT_EQ(program.exit_code(), 0);
}

TEST(Startup, ClosingDeletesTheScratchFileEvenWithoutAQuery) {
    ProgramHarness program;
    program.CopyTitlePicture();
    // The file is there before the program starts and no query is run, so the deletion at closing
    // cannot depend on the program having made the file itself.
    program.WriteFile("usc25.fil", "found||addr||2||3|| ||M\x01\x00\x01\x00||");
    const platform::HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    pt::CloseFrame(hwnd);
    // ended() and exit_code() change only when Pump takes the quit request, so they must not be
    // read straight after the closing.
    program.Pump();
    EXPECT_TRUE(program.ended());
    EXPECT_EQ(program.exit_code(), 0);
    EXPECT_FALSE(std::filesystem::exists(program.dir() / "usc25.fil"));
    EXPECT_TRUE(platform::IsWindow(hwnd)) << "closing ends the program without destroying";
}

}  // namespace
