// The Initialize New Map dialog: the Install button's state, and the files a new map gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapdata/session.h"
#include "platform/base/file.h"
#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/filetesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

using namespace install_ids;

// The length is passed because the text holds zero bytes, and a string built from the bare literal
// would end at the first of them. It counts 10 bytes up to and including the "M", 4 after it and 2
// bars: 16, the figure that a write budget further down relies on.
const std::string kRoadFile("default||M\x01\x00\x01\x00||", 16);

// Gives the whole expected text of a setup file, to be compared byte for byte, so the order of the
// keys and the closing newline matter. SetupFor("Test", 0) and SetupFor("Test", 1) differ in the
// bitmap line alone, which is 1 where a painted map was found.
std::string SetupFor(std::string_view name, int bitmap) {
    return "[setup]\nname=" + std::string(name) +
           "\nunit=<none>\nbitmap=" + std::to_string(bitmap) +
           "\nZoom=1\nscale=1\nheight=1341\nwidth=1650\n";
}

// Starts from the sample map's files, then replaces the catalogue with two known entries, so that
// an added one shows as a plain suffix. The extra files go in last, so a test can replace any file
// by its name, the catalogue included.
std::map<std::string, std::string> MapsWith(std::map<std::string, std::string> extra) {
    auto files = SampleMapFiles();
    files["guide.ini"] = "Alpha:abc,Beta:bet";
    for (auto& [name, bytes] : extra)
        files[name] = bytes;
    return files;
}

// The step is played later, while the dialog is up, so the lambda keeps its own copies of the id
// and the text.
DialogStep Type(int id, std::string text) {
    return [id, text](HWND d) { pt::TypeText(d, id, text); };
}
DialogStep Click(int id) {
    return [id](HWND d) { pt::ClickControl(d, id); };
}

// Types the name and the code and presses Install.
std::deque<DialogStep> InstallSteps(std::string name, std::string code) {
    // The steps end with Install and press no Quit, so a test that plays just these counts on the
    // dialog closing by itself. Where an entry is refused, the test has to add its own step that
    // quits.
    return {Type(kMapName, std::move(name)), Type(kMapCode, std::move(code)), Click(kInstall)};
}

std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : pt::MessageBoxesShown())
        texts.push_back(box.text);
    return texts;
}

TEST(InitializeNewMap, InstallIsEnabledOnlyWithANameAndTwoOrThreeCharacters) {
    MapProgram program(MapsWith({}));
    std::vector<bool> enabled;
    std::string code_shown;
    std::string caption;
    // The state is read at six points while the dialog is open, and the vector compared at the end
    // is in that order. The lambda refers to the test's locals, which works because Command plays
    // the steps before it returns.
    const auto note = [&](HWND d) { enabled.push_back(pt::ControlEnabled(d, kInstall)); };
    program.Command(cmd::kInitializeNewMap,
                    {[&](HWND d) {
                         caption = GetWindowText(d);
                         note(d);
                     },
                     Type(kMapCode, "ab"), note,    // a code but no name
                     Type(kMapName, "Test"), note,  // both
                     Type(kMapCode, "\b"), note,    // one character
                     Type(kMapCode, "bcd"), note,   // a fourth cannot be typed
                     [&](HWND d) { code_shown = pt::ControlText(d, kMapCode); },
                     Type(kMapName, "\b\b\b\b"), note,  // the name emptied
                     Click(kQuit)});
    EXPECT_EQ(caption, "Initialize New Map");
    // Traced: nothing typed, false; "ab" without a name, false; name and "ab", true; backspace
    // leaves "a", false; "bcd" makes "abc", true; the name erased, false.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, false, true, false}));
    EXPECT_EQ(code_shown, "abc");
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
}

TEST(InitializeNewMap, ANewVectorMapGetsItsFilesByteForByte) {
    MapProgram program(MapsWith({}));
    pt::AnswerMessageBoxes({IDOK});
    program.Command(cmd::kInitializeNewMap, InstallSteps("Test", "ab"));
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    const auto& box = pt::MessageBoxesShown()[0];
    EXPECT_EQ(box.caption, "Initialize New Map");
    EXPECT_EQ(box.text, "No Map Found with Code ab");
    EXPECT_EQ(box.flags & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(box.flags & MB_TYPEMASK, MB_OKCANCEL);
    // The entry goes at the end as name, colon and code after a comma; the two entries before it
    // stay as they were.
    EXPECT_EQ(program.ReadFile("guide.ini"), "Alpha:abc,Beta:bet,Test:ab");
    EXPECT_EQ(program.ReadFile("ab.ini"), SetupFor("Test", 0));
    EXPECT_EQ(program.ReadFile("ab0.fil"), kRoadFile);
    EXPECT_EQ(mapdata::Session().code, "usc");  // no switch to the new map
    EXPECT_FALSE(program.ended());
}

TEST(InitializeNewMap, NoMapFoundAndCancelWritesNothing) {
    MapProgram program(MapsWith({}));
    // Cancel in the box turns down the new map, and the dialog closes all the same. ReadFile
    // yields no value for a file that is not there, so the checks below mean absent, not empty.
    pt::AnswerMessageBoxes({IDCANCEL});
    program.Command(cmd::kInitializeNewMap, InstallSteps("Test", "ab"));
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_EQ(program.ReadFile("guide.ini"), "Alpha:abc,Beta:bet");
    EXPECT_FALSE(program.ReadFile("ab.ini"));
    EXPECT_FALSE(program.ReadFile("ab0.fil"));
}

TEST(InitializeNewMap, QuitWritesNothing) {
    MapProgram program(MapsWith({}));
    // Name and code are both filled in so that Install is enabled: the absence of files comes from
    // Quit and not from an incomplete entry.
    program.Command(cmd::kInitializeNewMap,
                    {Type(kMapName, "Test"), Type(kMapCode, "ab"), Click(kQuit)});
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    EXPECT_EQ(program.ReadFile("guide.ini"), "Alpha:abc,Beta:bet");
    EXPECT_FALSE(program.ReadFile("ab.ini"));
}

// What the working directory holds for the code decides the message, the bitmap key and
// whether a road file is made; a road file already there is never touched.
struct FoundCase {
    const char* what;
    std::map<std::string, std::string> files;
    std::string message;
    int bitmap;
    // The bytes expected in ab0.fil afterwards: kRoadFile if the map had no road file, else what
    // the case put there.
    std::string road_file;
};

class InstallFinds : public ::testing::TestWithParam<FoundCase> {};

TEST_P(InstallFinds, WritesWhatTheMapNeeds) {
    const FoundCase& c = GetParam();
    MapProgram program(MapsWith(c.files));
    program.Command(cmd::kInitializeNewMap, InstallSteps("Test", "ab"));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
    // What was found is reported in a box with OK alone, unlike the OK/Cancel question shown when
    // nothing is found, so no answer is queued here.
    EXPECT_EQ(pt::MessageBoxesShown()[0].flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(program.ReadFile("ab.ini"), SetupFor("Test", c.bitmap));
    EXPECT_EQ(program.ReadFile("ab0.fil"), c.road_file);
    EXPECT_EQ(program.ReadFile("guide.ini"), "Alpha:abc,Beta:bet,Test:ab");
}

// A painted map decides the message and the bitmap key even if roads are present too; the roads
// then decide just whether ab0.fil is made. The fourth combination, neither file, brings the
// question and has its own test above.
INSTANTIATE_TEST_SUITE_P(Maps, InstallFinds,
                         ::testing::Values(FoundCase{"painted map alone",
                                                     {{"abmap.bmp", "BM"}},
                                                     "Painted Map Found for Code ab",
                                                     1,
                                                     kRoadFile},
                                           FoundCase{"painted map with roads",
                                                     {{"abmap.bmp", "BM"},
                                                      {"ab0.fil", "Own||M\x02\x00\x03\x00||"}},
                                                     "Painted Map Found for Code ab",
                                                     1,
                                                     "Own||M\x02\x00\x03\x00||"},
                                           FoundCase{"roads alone",
                                                     {{"ab0.fil", "Own||M\x02\x00\x03\x00||"}},
                                                     "Base Map Found for Code ab",
                                                     0,
                                                     "Own||M\x02\x00\x03\x00||"}));

// A map that has its setup file already keeps it: replacing it would lose its databases'
// names and types. The catalogue still gains the entry.
TEST(InitializeNewMap, AnInstalledMapKeepsItsSetupFile) {
    MapProgram program(MapsWith({}));
    const auto setup = program.ReadFile("usc.ini");
    const auto roads = program.ReadFile("usc0.fil");
    program.Command(cmd::kInitializeNewMap, InstallSteps("Again", "usc"));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Base Map Found for Code usc",
                                                    "Setup File Kept for Code usc"}));
    EXPECT_EQ(program.ReadFile("usc.ini"), setup);
    EXPECT_EQ(program.ReadFile("usc0.fil"), roads);
    EXPECT_EQ(program.ReadFile("guide.ini"), "Alpha:abc,Beta:bet,Again:usc");
}

TEST(InitializeNewMap, InstallingTheSameCodeTwiceAddsASecondEntry) {
    MapProgram program(MapsWith({}));
    // One answer serves two installs: the first finds nothing and asks, but it leaves ab0.fil
    // behind, so the second finds a base map and asks no question.
    pt::AnswerMessageBoxes({IDOK});
    program.Command(cmd::kInitializeNewMap, InstallSteps("Test", "ab"));
    program.Command(cmd::kInitializeNewMap, InstallSteps("Other", "ab"));
    EXPECT_EQ(program.ReadFile("guide.ini"), "Alpha:abc,Beta:bet,Test:ab,Other:ab");
    // The setup file still says Test, not Other: the second install keeps the file that the first
    // one wrote and adds to the catalogue alone.
    EXPECT_EQ(program.ReadFile("ab.ini"), SetupFor("Test", 0));
    EXPECT_EQ(program.ReadFile("ab0.fil"), kRoadFile);
}

TEST(InitializeNewMap, TheNameIsCutTo39Bytes) {
    MapProgram program(MapsWith({}));
    pt::AnswerMessageBoxes({IDOK});
    program.Command(cmd::kInitializeNewMap, InstallSteps(std::string(45, 'n'), "ab"));
    EXPECT_EQ(program.ReadFile("guide.ini"), "Alpha:abc,Beta:bet," + std::string(39, 'n') + ":ab");
}

// Codes that would name files outside the working directory, and names or codes that would
// split the catalogue's entry, are refused; the dialog stays open and nothing is written.
struct RefusedCase {
    std::string name;
    std::string code;
    std::string message;
};

class InstallRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(InstallRefuses, ShowsWhyAndWritesNothing) {
    const RefusedCase& c = GetParam();
    MapProgram program(MapsWith({}));
    // Starts false, so the test also fails if the added step is never played.
    bool open_after = false;
    auto steps = InstallSteps(c.name, c.code);
    steps.push_back([&](HWND d) {
        open_after = d != 0 && IsWindow(d);
        pt::ClickControl(d, kQuit);
    });
    program.Command(cmd::kInitializeNewMap, std::move(steps));
    EXPECT_TRUE(open_after);
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(pt::MessageBoxesShown()[0].caption, "Initialize New Map");
    EXPECT_EQ(pt::MessageBoxesShown()[0].text, c.message);
    EXPECT_EQ(program.ReadFile("guide.ini"), "Alpha:abc,Beta:bet");
    // For the code "../" these are "../.ini" and "../0.fil", names that lead to the parent folder,
    // so the check asks for the path itself.
    const std::vector<std::string> names = {c.code + ".ini", c.code + "0.fil"};
    for (const std::string& name : names)
        EXPECT_FALSE(FileExists(program.Path(name))) << name;
}

// The catalogue joins name and code with a colon and entries with commas: "Test:a,b" would read as
// "Test:a" and a second entry "b". These two characters are therefore refused in the name as well,
// with a message of their own, while the other cases concern the code alone. The code is quoted as
// typed, so " ab" gives two spaces after the colon.
INSTANTIATE_TEST_SUITE_P(
    Entries, InstallRefuses,
    ::testing::Values(RefusedCase{"Test", "..", "Not a Valid Map Code: .."},
                      RefusedCase{"Test", "../", "Not a Valid Map Code: ../"},
                      RefusedCase{"Test", "a/b", "Not a Valid Map Code: a/b"},
                      RefusedCase{"Test", "a\\b", "Not a Valid Map Code: a\\b"},
                      RefusedCase{"Test", " ab", "Not a Valid Map Code:  ab"},
                      RefusedCase{"Test", "ab ", "Not a Valid Map Code: ab "},
                      RefusedCase{"Test", "a b", "Not a Valid Map Code: a b"},
                      RefusedCase{"Test", "*x", "Not a Valid Map Code: *x"},
                      RefusedCase{"Test", "?q", "Not a Valid Map Code: ?q"},
                      RefusedCase{"Test", "a*", "Not a Valid Map Code: a*"},
                      RefusedCase{"Test", "a,b", "Map Name and Code may not hold \",\" or \":\""},
                      RefusedCase{"Test", "a:b", "Map Name and Code may not hold \",\" or \":\""},
                      RefusedCase{"Te,st", "ab", "Map Name and Code may not hold \",\" or \":\""},
                      RefusedCase{"Te:st", "ab", "Map Name and Code may not hold \",\" or \":\""}));

TEST(InitializeNewMap, AMissingCatalogueIsAFatalErrorAfterWhichTheMapIsStillWritten) {
    auto files = MapsWith({});
    files.erase("guide.ini");
    MapProgram program(files);
    // The first answer is for the question about the new map, the second for the fatal error box
    // about the catalogue.
    pt::AnswerMessageBoxes({IDOK, IDOK});
    program.Command(cmd::kInitializeNewMap, InstallSteps("Test", "ab"));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"No Map Found with Code ab", "Unable to Open File"}));
    EXPECT_EQ(pt::MessageBoxesShown()[1].caption, "Terravex Fatal Error");
    EXPECT_FALSE(program.ReadFile("guide.ini"));
    EXPECT_EQ(program.ReadFile("ab.ini"), SetupFor("Test", 0));
    EXPECT_EQ(program.ReadFile("ab0.fil"), kRoadFile);
    EXPECT_TRUE(program.ended());
}

// The road file is written first; when it cannot be, nothing after it is.
TEST(InitializeNewMap, AFullDiskLeavesTheCatalogueWholeAndNoHalfRoadFile) {
    MapProgram program(MapsWith({}));
    pt::AnswerMessageBoxes({IDOK});
    program.Command(cmd::kInitializeNewMap,
                    {Type(kMapName, "Test"), Type(kMapCode, "ab"), [](HWND d) {
                         // The budget falls to zero in the last step, after the program has put
                         // its own files in place; set earlier, it could stop those writes as
                         // well.
                         platform::testing::SetWriteBudget(0);
                         pt::ClickControl(d, kInstall);
                     }});
    // The budget belongs to the process and not to this program object, so it has to be lifted
    // again, or later tests could not write. -1 means no limit.
    platform::testing::SetWriteBudget(-1);
    EXPECT_EQ(program.ReadFile("guide.ini"), "Alpha:abc,Beta:bet");
    EXPECT_FALSE(program.ReadFile("ab0.fil"));
    EXPECT_FALSE(program.ReadFile("ab.ini"));
    EXPECT_TRUE(program.ended());
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"No Map Found with Code ab", "Unable to Open ab0.fil"}));
}

// The road file is written before the setup file, and taken back when the setup file cannot
// be written: a new map gets both files or neither.
TEST(InitializeNewMap, ASetupFileThatCannotBeWrittenTakesTheRoadFileBack) {
    MapProgram program(MapsWith({}));
    pt::AnswerMessageBoxes({IDOK, IDOK});
    program.Command(cmd::kInitializeNewMap,
                    {Type(kMapName, "Test"), Type(kMapCode, "ab"), [](HWND d) {
                         // Room for the 16 bytes of the road file and nothing more.
                         platform::testing::SetWriteBudget(16);
                         pt::ClickControl(d, kInstall);
                     }});
    platform::testing::SetWriteBudget(-1);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"No Map Found with Code ab", "Unable to Open ab.ini"}));
    // The 16 bytes let the road file through whole, so its absence here shows that it was removed
    // after the setup file failed, not that it was never written.
    EXPECT_FALSE(program.ReadFile("ab0.fil"));
    EXPECT_FALSE(program.ReadFile("ab.ini"));
    EXPECT_EQ(program.ReadFile("guide.ini"), "Alpha:abc,Beta:bet");
}

}  // namespace

namespace {

// "ab1" + "0.fil" is "ab" + "10.fil": a code one digit longer or shorter than an installed
// map's would make the new map's roads that map's database.
struct SharedCase {
    std::string installed;  // a file of the installed map
    std::string code;
    std::string message;
};

class InstallSharedFiles : public ::testing::TestWithParam<SharedCase> {};

TEST_P(InstallSharedFiles, AreRefused) {
    const SharedCase& c = GetParam();
    // The file holds just "x": the refusal turns on the name of the file, not on its contents.
    MapProgram program(MapsWith({{c.installed, "x"}}));
    program.Command(cmd::kInitializeNewMap, {Type(kMapName, "Test"), Type(kMapCode, c.code),
                                             Click(kInstall), Click(kQuit)});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(program.ReadFile("guide.ini"), "Alpha:abc,Beta:bet");
    EXPECT_FALSE(program.ReadFile(c.code + ".ini"));
    EXPECT_FALSE(program.ReadFile(c.code + "0.fil"));
}

// Codes clash in both directions. With us installed, us1 would need us10.fil, which is database 10
// of us, and us2 would need us20.fil, database 20. With ab1 or ab2 installed, the new ab would
// take ab10.fil or ab20.fil, their road files, for its own database 10 or 20. The us0.fil case
// shows that a road file alone is enough to count as a map.
INSTANTIATE_TEST_SUITE_P(
    Codes, InstallSharedFiles,
    ::testing::Values(SharedCase{"us.ini", "us1", "Code us1 Shares Files with Map us"},
                      SharedCase{"us0.fil", "us2", "Code us2 Shares Files with Map us"},
                      SharedCase{"ab1.ini", "ab", "Code ab Shares Files with Map ab1"},
                      SharedCase{"ab2.ini", "ab", "Code ab Shares Files with Map ab2"}));

TEST(InitializeNewMap, CodesThatShareNoFileAreAccepted) {
    // us3 + "0.fil" would be database 30 of us, which no map has; usc shares nothing with us.
    MapProgram program(MapsWith({{"us.ini", "x"}}));
    pt::AnswerMessageBoxes({IDOK, IDOK});
    program.Command(cmd::kInitializeNewMap, InstallSteps("Three", "us3"));
    // The third character is a letter, so usa0.fil cannot be read as us followed by a database
    // number.
    program.Command(cmd::kInitializeNewMap, InstallSteps("Other", "usa"));
    EXPECT_EQ(program.ReadFile("guide.ini"), "Alpha:abc,Beta:bet,Three:us3,Other:usa");
}

}  // namespace
