// A fatal error in the running program: one box, whatever the windows that its loop repaints
// meet meanwhile, and then the program ends as Exit ends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "mapdata/mapwatch.h"
#include "mapdata/selection.h"
#include "mapdata/types.h"
#include "mapview/view.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"

namespace pt = platform::testing;

namespace {

const std::filesystem::path kData = std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data";

std::string SampleFile(const std::string& name) {
    std::ifstream in(kData / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The texts of the boxes shown, for a failure's message.
std::string BoxTexts() {
    std::string texts;
    for (const pt::MessageBoxRecord& box : pt::MessageBoxesShown())
        texts += "[" + box.text + "] ";
    return texts;
}

// The sample map West Oakland with its address index.
std::map<std::string, std::string> OakFiles() {
    std::map<std::string, std::string> files{{"win.ini", "[Terravex]\ncode=oak\n"}};
    for (const char* name : {"oak.ini", "oak0.fil", "oak1.fil", "oak2.fil", "oak.idx"})
        files[name] = SampleFile(name);
    return files;
}

// 200 Goss Street found and placed: the scratch file holds it and the map shows it.
platform::Point PlaceGossStreet(MapProgram& program) {
    using namespace find_ids;
    program.Command(cmd::kFindAddress,
                    {[](platform::HWND d) { pt::TypeText(d, kNumberBox, "200"); },
                     [](platform::HWND d) { pt::TypeText(d, kStreetBox, "Goss Street"); },
                     [](platform::HWND d) { pt::ClickControl(d, kFind); }});
    const auto& entries = mapdata::Selection().entries;
    EXPECT_EQ(entries.size(), 1u);
    if (entries.empty())
        return {};
    EXPECT_EQ(entries[0].database, mapdata::kScratchDatabase);
    return mapview::WorldToClient(entries[0].point.x, entries[0].point.y);
}

TEST(FatalError, OneBoxWhileItIsUpAndTheProgramEndsAfterIt) {
    struct Case {
        const char* what;
        bool removed;  // else emptied
        bool click;    // else the map repaints first
    };
    for (const Case c : {Case{"removed, then a click on the point", true, true},
                         Case{"emptied, then a click on the point", false, true},
                         Case{"removed, then a repaint", true, false}}) {
        SCOPED_TRACE(c.what);
        MapProgram program(OakFiles());
        ASSERT_NE(program.main_window(), 0u);
        // Large enough to show the address found.
        pt::ResizeFrame(program.main_window(), {1000, 800});
        program.Pump();
        const platform::Point at = PlaceGossStreet(program);
        ASSERT_TRUE(program.ReadFile("oak25.fil"));
        ASSERT_TRUE(pt::MessageBoxesShown().empty());
        ASSERT_FALSE(program.ended());

        // The watch over the map's files would find the scratch file gone and reload the map
        // without an error; without it the reads fail as reads of a file that went unseen do.
        mapdata::StopWatchingMapFiles();
        if (c.removed)
            std::filesystem::remove(program.Path("oak25.fil"));
        else
            program.WriteFile("oak25.fil", "");
        // The box's loop repaints the map, whose drawing reads the scratch file again.
        pt::KeepMessageBoxesUp(true);
        if (c.click)
            pt::Click(program.main_window(), at);
        else
            platform::InvalidateRect(program.main_window());
        program.Pump();

        const auto& boxes = pt::MessageBoxesShown();
        ASSERT_EQ(boxes.size(), 1u) << BoxTexts();
        EXPECT_EQ(boxes[0].caption, "Terravex Fatal Error");
        EXPECT_NE(boxes[0].text.find("oak25.fil"), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].owner, program.main_window());
        EXPECT_TRUE(program.ended());
        EXPECT_EQ(program.exit_code(), 0);
        // As after Exit: the found addresses go with the program (a read of a missing record
        // file makes it, empty).
        EXPECT_FALSE(program.ReadFile("oak25.fil"));
        EXPECT_FALSE(mapdata::Selection().exists);
    }
}

// A fatal error during start-up (no title picture) is the only one shown: the map session
// that loads after it meets one of its own (a painted map without its picture), and the
// program ends when its loop runs.
TEST(FatalError, AFatalErrorAtStartUpIsTheOnlyOne) {
    ProgramHarness program;
    program.WriteWinIni("[Terravex]\ncode=pic\n");
    program.WriteFile("pic.ini", "[setup]\nname=Pictureless\nbitmap=1\nwidth=300\nheight=200\n");
    pt::KeepMessageBoxesUp(true);
    program.Boot();
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u) << BoxTexts();
    EXPECT_EQ(pt::MessageBoxesShown()[0].text, "Unable to Open Title");
    EXPECT_TRUE(program.ended());
}

}  // namespace
