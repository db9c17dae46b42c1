// A map folder received from someone else: links planted beside the files the program
// rewrites, named pipes in the place of the files it opens, files made read-only. Nothing
// outside the folder changes, nothing waits on a pipe, and a read-only file stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/newmapfiles.h"
#include "databases/addressindex.h"
#include "mapdata/catalogue.h"
#include "mapdata/dib.h"
#include "mapdata/mapwatch.h"
#include "mapdata/overlayfile.h"
#include "mapdata/record.h"
#include "mapdata/recordops.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "platform/base/profile.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/program_maps.h"
#include "tests/support/recorder.h"

namespace fs = std::filesystem;

namespace {

// Ends the test program when a step hangs (blocked on a pipe, say), instead of the whole run.
class Watchdog {
public:
    explicit Watchdog(const char* what)
        : thread_([this, what] {
              for (int i = 0; i < 300 && !done_; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              if (!done_) {
                  std::fprintf(stderr, "hung: %s\n", what);
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : pt::MessageBoxesShown())
        texts.push_back(box.text);
    return texts;
}

class HostileFolder : public ProgramTest {
protected:
    // A file outside the map folder that links point at.
    fs::path Outside(std::string_view name) const { return outside_.path() / name; }
    void MakeReadOnly(std::string_view name) const {
        fs::permissions(h_.dir() / name,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }

    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(h_.dir()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir outside_;
};

// The files the program rewrites: WIN.INI and the setup file (Save Setup), a record file
// (Restructure), the catalogue (New Map), an overlay, a new map's setup file.
TEST_F(HostileFolder, LinksBesideEveryRewrittenFileChangeNothingOutside) {
    Boot();
    h_.WriteFile("guide.ini", "Alpha:abc");
    h_.WriteFile("keep.usc", "");
    const std::vector<std::string> rewritten = {"win.ini",   "usc.ini",  "usc1.fil",
                                                "guide.ini", "keep.usc", "nm.ini"};
    std::ofstream(Outside("victim")) << "precious";
    for (const std::string& name : rewritten) {
        for (const char* suffix : {".new~", ".tmp", "~", ".tvx~"})
            fs::create_symlink(Outside("victim"), h_.dir() / (name + suffix));
    }
    ASSERT_TRUE(Choose(cmd::kZoomBase + 2));
    ASSERT_TRUE(Choose(cmd::kSaveSetup));
    mapdata::Restructure(1);
    ASSERT_EQ(mapdata::catalogue::AppendEntry("guide.ini", "Newland", "nm"),
              mapdata::catalogue::AppendResult::Appended);
    const mapdata::SelectionEntry entries[] = {{{40, 60}, 0, 1, 'M'}};
    ASSERT_TRUE(mapdata::overlay::WriteOverlayFile("keep.usc", entries));
    ASSERT_TRUE(catalogue::WriteNewMapSetup("nm", "Newland", false));

    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(h_.ReadFile("usc.ini").find("Zoom=2") != std::string::npos, true);
    EXPECT_NE(h_.ReadFile("win.ini").find("code=usc"), std::string::npos);
    EXPECT_EQ(h_.ReadFile("guide.ini"), "Alpha:abc,Newland:nm");
    for (const std::string& name : rewritten) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(h_.dir() / name))) << name;
    }
    std::ifstream victim(Outside("victim"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside_.path()), {}), 1);
}

// A link at the very name of a file the program writes, leading out of the folder (a folder
// made by someone else): a record file, the scratch file, the setup file, an overlay, a new
// map's road and setup files and the catalogue are not written through it. Each refusal is one
// message naming the file; the link stays, what it names is as it was, and the program goes on.
TEST_F(HostileFolder, ALinkOutOfTheFolderAtAWrittenFileIsRefusedWithAMessage) {
    Boot("[Terravex]\ncode=usc\n");
    h_.WriteFile("guide.ini", "Testland:usc");
    const std::string script = "#!/bin/sh\necho deployed\n";
    std::ofstream(Outside("deploy.sh")) << script;
    mapdata::RecordBuffer item;
    item.name = "Spring";
    const auto save_overlay = [&] {
        mapdata::Selection().exists = true;
        mapdata::Selection().entries = {mapdata::SelectionEntry{{40, 60}, 0, 1, 'M'}};
        EXPECT_EQ(
            RunWithDialogSteps(
                [&] { platform::SendMessage(main_, platform::WM_COMMAND, cmd::kSaveOverlay, 0); },
                {[](platform::HWND d) {
                    platform::SetDlgItemText(d, saveover_ids::kNameBox, "keep");
                    pt::ClickControl(d, saveover_ids::kSave);
                }}),
            0u);
    };
    const auto new_map = [&] {
        pt::AnswerMessageBoxes({platform::IDOK, platform::IDOK});
        EXPECT_EQ(RunWithDialogSteps(
                      [&] {
                          platform::SendMessage(main_, platform::WM_COMMAND, cmd::kInitializeNewMap,
                                                0);
                      },
                      {[](platform::HWND d) { pt::TypeText(d, install_ids::kMapName, "Newland"); },
                       [](platform::HWND d) { pt::TypeText(d, install_ids::kMapCode, "nm"); },
                       [](platform::HWND d) { pt::ClickControl(d, install_ids::kInstall); }}),
                  0u);
    };
    struct Case {
        std::string file;
        std::function<void()> act;
        std::string target;               // the link's end, outside
        std::vector<std::string> before;  // the boxes before the refusal
    };
    const std::vector<std::string> no_map = {"No Map Found with Code nm"};
    const Case cases[] = {
        {"usc1.fil",
         [&] { EXPECT_EQ(mapdata::WriteRecord(1, 0, 0, 1, item), mapdata::kNoOffset); },
         "deploy.sh",
         {}},
        {"usc25.fil",
         [&] { EXPECT_EQ(mapdata::WriteRecord(25, 0, 0, 1, item), mapdata::kNoOffset); },
         "deploy.sh",
         {}},
        {"usc.ini", [&] { ASSERT_TRUE(Choose(cmd::kSaveSetup)); }, "deploy.sh", {}},
        {"keep.usc", save_overlay, "deploy.sh", {}},
        // A road file linked to a file that is there is the map's roads, read only; one that
        // leads to nothing would be made outside.
        {"nm0.fil", new_map, "nowhere", no_map},
        {"nm.ini", new_map, "deploy.sh", no_map},
        {"guide.ini", new_map, "deploy.sh", no_map},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path at = h_.dir() / c.file;
        const std::string kept = fs::exists(at) ? h_.ReadFile(c.file) : "";
        fs::remove(at);
        fs::create_symlink(Outside(c.target), at);
        mapdata::WatchMapFiles("usc");  // as the map was opened with the link in place
        pt::ResetMessageBoxes();
        c.act();
        Settle();
        std::vector<std::string> shown = c.before;
        shown.push_back(c.file +
                        " is a link that leads out of its folder: Terravex does not "
                        "write through it.");
        EXPECT_EQ(BoxTexts(), shown);
        EXPECT_TRUE(fs::is_symlink(at));
        EXPECT_FALSE(h_.ended());
        std::ifstream victim(Outside("deploy.sh"));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), script);
        EXPECT_EQ(std::distance(fs::directory_iterator(outside_.path()), {}), 1);
        fs::remove(at);
        if (!kept.empty())
            h_.WriteFile(c.file, kept);
    }
    // Nothing of the new map was written while one of its files was refused.
    EXPECT_FALSE(fs::exists(fs::symlink_status(h_.dir() / "nm0.fil")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(h_.dir() / "nm.ini")));
    EXPECT_EQ(h_.ReadFile("guide.ini"), "Testland:usc");
    // Save Setup wrote WIN.INI all the same.
    EXPECT_NE(h_.ReadFile("win.ini").find("MiniWnd=1"), std::string::npos);

    // The compaction of a linked record file says why it did not happen, on the status lines.
    fs::remove(h_.dir() / "usc1.fil");
    fs::create_symlink(Outside("deploy.sh"), h_.dir() / "usc1.fil");
    mapdata::WatchMapFiles("usc");
    ReportRecorder recorder;
    mapdata::Restructure(1);
    EXPECT_EQ(recorder.status,
              (std::vector<std::pair<int, std::string>>{{1, "Restructuring Data"},
                                                        {2, " -Please Wait"},
                                                        {1, "usc1.fil Not Compacted"},
                                                        {2, " -Link Leads Out of Folder"}}));
    std::ifstream victim(Outside("deploy.sh"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), script);
}

// A read-only file is not rewritten: Save Setup leaves WIN.INI and the setup file as they were
// (its write failures are not reported), Restructure leaves the record file (it ends where
// the file cannot be made anew), and WriteRecord refuses it with "Cant Open File". The bits
// are what counts, also for the superuser the tests may run as.
TEST_F(HostileFolder, ReadOnlyFilesStayAsTheyWere) {
    Boot("[Terravex]\ncode=usc\n");
    h_.WriteFile("usc1.fil", "!" + programmaps::SitesFile().substr(1));
    for (const char* name : {"win.ini", "usc.ini", "usc1.fil"})
        MakeReadOnly(name);
    const auto listing = Listing();
    const std::string win_ini = h_.ReadFile("win.ini");
    const std::string setup = h_.ReadFile("usc.ini");
    const std::string sites = h_.ReadFile("usc1.fil");

    ASSERT_TRUE(Choose(cmd::kZoomBase + 3));
    ASSERT_TRUE(Choose(cmd::kMiniView));
    ASSERT_TRUE(Choose(cmd::kSaveSetup));
    mapdata::Restructure(1);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(h_.ReadFile("win.ini"), win_ini);
    EXPECT_EQ(h_.ReadFile("usc.ini"), setup);
    EXPECT_EQ(h_.ReadFile("usc1.fil"), sites);

    pt::AnswerMessageBoxes({platform::IDOK});
    mapdata::WriteRecord(1, 0, 0, 1, mapdata::RecordBuffer{});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Cant Open File"}));
    EXPECT_EQ(h_.ReadFile("usc1.fil"), sites);
    EXPECT_EQ(Listing(), listing);
}

// WIN.INI whose last line ends in a CR alone: Save Setup writes every key on a line of its own,
// and the next start opens the same map.
TEST_F(HostileFolder, SaveSetupAfterALoneCrKeepsTheMap) {
    Boot("[Terravex]\ncode=abc\r");
    ASSERT_EQ(mapdata::Session().code, "abc");
    ASSERT_TRUE(Choose(cmd::kSaveSetup));
    const std::string saved = h_.ReadFile("win.ini");
    EXPECT_EQ(saved.find("abc\rMiniWnd"), std::string::npos) << saved;
    EXPECT_EQ(platform::GetPrivateProfileString("Terravex", "code", "", h_.Path("win.ini")), "abc");
    EXPECT_EQ(platform::GetPrivateProfileInt("Terravex", "MiniWnd", -1, h_.Path("win.ini")), 1);
}

// A named pipe in the place of WIN.INI, the setup file, the road file or the title picture:
// the program starts without waiting on it, takes it for the missing or unreadable file, and
// leaves it a pipe.
TEST(HostileFolderStart, NamedPipesAreNeverWaitedOn) {
    struct Case {
        const char* name;
        std::vector<std::string> shown;  // as when the file is missing or cannot be opened
    };
    const std::vector<Case> cases = {
        {"win.ini", {}},
        {"usc.ini", {}},
        {"usc0.fil", {"Cant Open Roads"}},
        {"usc1.fil", {}},
        {"title.bmp", {"Unable to Open Title"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramHarness h;
        programmaps::WriteMaps(h);
        fs::remove(h.dir() / c.name);
        ASSERT_EQ(::mkfifo((h.dir() / c.name).c_str(), 0644), 0);
        Watchdog watchdog(c.name);
        pt::AnswerMessageBoxes({platform::IDOK, platform::IDOK});
        ASSERT_NE(h.Boot(), 0u);
        for (int i = 0; i < 5 && h.Pump().dispatched > 0; ++i) {
        }
        EXPECT_EQ(BoxTexts(), c.shown);
        EXPECT_TRUE(fs::is_fifo(h.dir() / c.name));
    }
}

// Every reader of the map folder's files takes a pipe for a file it cannot open, at once.
TEST(HostileFolderReaders, APipeIsAFileThatCannotBeOpened) {
    TempDir dir;
    ScopedWorkingDir here(dir.path());
    for (const char* name : {"guide.ini", "x.usc", "usc.idx", "uscmap.bmp", "usc3.fil"})
        ASSERT_EQ(::mkfifo(name, 0644), 0);
    Watchdog watchdog("a reader");
    EXPECT_FALSE(mapdata::catalogue::ReadCatalogue("guide.ini"));
    EXPECT_EQ(mapdata::catalogue::AppendEntry("guide.ini", "Newland", "nm"),
              mapdata::catalogue::AppendResult::NoCatalogue);
    std::string error;
    EXPECT_FALSE(mapdata::overlay::ReadOverlayFile("x.usc", mapdata::overlay::Tail::Refuse, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(databases::address::LookUpAddress("usc.idx", "Main St", 12).result,
              databases::address::Lookup::Missing);
    EXPECT_FALSE(mapdata::LoadBitmapFile("uscmap.bmp"));
    mapdata::RecordBuffer record;
    EXPECT_EQ(
        mapdata::ReadRecordFile("usc3.fil", 0, mapdata::RecordType::SinglePoint, record).error,
        mapdata::RecordError::Open);
    EXPECT_EQ(mapdata::ReadWholeFile("usc3.fil").error, mapdata::RecordError::Open);
    for (const char* name : {"guide.ini", "x.usc", "usc.idx", "uscmap.bmp", "usc3.fil"})
        EXPECT_TRUE(fs::is_fifo(name)) << name;
}

}  // namespace
