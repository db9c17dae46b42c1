// Loading a map session: the setup file, the extent, the scroll ranges, painted maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "mapdata/bmpwrite.h"
#include "mapdata/mapfiles.h"
#include "mapdata/pictures.h"
#include "mapdata/recordops.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/menu.h"
#include "platform/scrollbar.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "shell/dispatcher.h"
#include "shell/mapsession.h"
#include "tests/shell/mapfixture.h"
#include "tests/support/harness.h"
#include "tests/support/tempdir.h"

namespace pt = platform::testing;
using platform::Rgb;

namespace {

platform::ScrollRange Range(platform::HWND hwnd, platform::ScrollBarKind bar) {
    return platform::GetScrollRange(hwnd, bar);
}

// One boot on a single setup file that mixes present, missing, overlong and out-of-range entries,
// so each expectation below isolates one loading rule. No usc.idx is written, which the Find
// Address check relies on.
TEST(MapSession, SetupFileRules) {
    ProgramHarness program;
    program.CopyTitlePicture();
    program.WriteFile("usc.ini",
                      "[setup]\nname=Lakeside\nunit=miles\nscale=12\nwidth=1650\nheight=1341\n"
                      "[DataBase]\ndb1=Restaurants and Cafes Downtown\ndb2=Parks\n"
                      "[dbtype]\ntype0=0\ntype2=1\n[dbSymbol]\nsymbol1=4\n"
                      "[dbColor]\nred3=300\ngreen3=7\nred5=0\ngreen5=0\nblue5=0\nred6=0\n"
                      "green6=0\nblue6=9\n");
    program.WriteFile("usc0.fil", LineRecord("Main St", {{10, 10}, {200, 10}}));
    const platform::HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    const mapdata::MapSession& s = mapdata::Session();
    EXPECT_EQ(platform::GetWindowText(hwnd), "Terravex Lakeside");
    EXPECT_EQ(s.unit_name, "miles");
    EXPECT_EQ(s.scale, 12);
    // The extent is the setup size plus 10 in each direction: 1650 + 10 and 1341 + 10.
    EXPECT_EQ(s.extent, (platform::Size{1660, 1351}));
    EXPECT_EQ(s.databases[1].name, "Restaurants and Caf") << "cut to 19 bytes";
    EXPECT_EQ(s.databases[2].name, "Parks");
    EXPECT_EQ(s.databases[9].name, "<not defined>");
    // The setup file says type0=0, so the 1 here shows that the entry for database 0 is
    // overridden.
    EXPECT_EQ(s.databases[0].type, 1) << "the road file is always a line database";
    EXPECT_EQ(s.databases[2].type, 1);
    EXPECT_EQ(s.databases[1].symbol, 4);
    // Database 4 has no symbol entry and gets 1, the default.
    EXPECT_EQ(s.databases[4].symbol, 1);
    // 300 - 256 = 44 for red. There is no blue3 entry, and one missing part counts as 0 as long as
    // another part is not zero.
    EXPECT_EQ(s.databases[3].color, (Rgb{44, 7, 0})) << "only the low 8 bits count";
    EXPECT_EQ(s.databases[5].color, (Rgb{255, 0, 0})) << "all zero is pure red";
    EXPECT_EQ(s.databases[7].color, (Rgb{255, 0, 0})) << "no entries is pure red";
    EXPECT_EQ(s.databases[6].color, (Rgb{0, 0, 9}));
    EXPECT_EQ(s.current_database, 1);
    // The thumb runs as far as the arrows: to the zoomed extent less the client.
    const platform::Rect client = platform::GetClientRect(hwnd);
    // The client width is read from the window instead of being written as a number, so the check
    // does not depend on the window's size.
    EXPECT_EQ(Range(hwnd, platform::SB_HORZ), (platform::ScrollRange{0, 1660 - client.Width()}));
    EXPECT_NE(
        platform::GetMenuState(mapview::Windows().menu, cmd::kFindAddress) & platform::MF_GRAYED, 0)
        << "no address index greys Find Address";

    // Zoom 2 halves the extent and drops the fraction: 1660 / 2 = 830 and 1351 / 2 = 675. The
    // scroll ranges must follow at once, since nothing is pumped in between.
    shell::ChangeZoom(hwnd, 2);
    EXPECT_EQ(Range(hwnd, platform::SB_HORZ), (platform::ScrollRange{0, 830 - client.Width()}));
    EXPECT_EQ(Range(hwnd, platform::SB_VERT), (platform::ScrollRange{0, 675 - client.Height()}));
    EXPECT_EQ(
        platform::GetMenuState(mapview::Windows().menu, cmd::kZoomBase + 2) & platform::MF_CHECKED,
        int(platform::MF_CHECKED));
}

// The setup path is normally the working directory joined with the code. When that directory
// cannot be named any more, the result falls back to the bare file name instead of an exception.
TEST(MapSession, SetupFileOfAWorkingDirectoryThatIsGone) {
    // No program is booted here, so the code that names the file has to be set by hand.
    mapdata::Session().code = "usc";
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "gone");
    ScopedWorkingDir here(dir.path() / "gone");
    EXPECT_EQ(mapdata::SetupFilePath(), (std::filesystem::current_path() / "usc.ini").string());
    // On POSIX systems a process can remove the empty directory it stands in. From then on
    // std::filesystem::current_path() fails, and its form without an error code throws.
    std::filesystem::remove(dir.path() / "gone");
    std::string path;
    EXPECT_NO_THROW(path = mapdata::SetupFilePath());
    EXPECT_EQ(path, "usc.ini");
}

TEST(MapSession, MissingSetupFileGivesTheDefaults) {
    ProgramHarness program;
    program.CopyTitlePicture();
    // An empty index file is enough to keep Find Address enabled. Only its presence differs from
    // the test above, where the command is greyed.
    program.WriteFile("usc.idx", "");
    const platform::HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(platform::GetWindowText(hwnd), "Terravex default");
    EXPECT_EQ(mapdata::Session().unit_name, "*Undefined*");
    // A missing width or height counts as 1, and the usual 10 is added to it.
    EXPECT_EQ(mapdata::Session().extent, (platform::Size{11, 11}));
    EXPECT_EQ(mapview::View().zoom, 1);
    EXPECT_EQ(
        platform::GetMenuState(mapview::Windows().menu, cmd::kFindAddress) & platform::MF_GRAYED,
        0);
    EXPECT_TRUE(std::filesystem::exists(program.dir() / "usc0.fil")) << "made empty on first use";
}

// A hand-made setup file may hold values the program never writes.
TEST(MapSession, OutOfRangeSetupValuesAreKeptInBounds) {
    struct Case {
        const char* setup;
        int zoom;
        platform::Size extent;
    };
    // Zoom is held within 1 to 5. The 10 is added before the extent is bounded to 1..32767: height
    // -20 gives -10 and so 1, width 32757 lands exactly on 32767, and height 32758 would be 32768
    // and is cut back. Text that is no number counts as 0 and gives 10, while an empty value takes
    // the default 1 and gives 11. The last case also shows that zoom 3 does not divide the extent
    // of a map without a painted picture.
    const Case cases[] = {
        {"Zoom=9\nwidth=100\nheight=50\n", 5, {110, 60}},
        {"Zoom=0\nwidth=40000\nheight=-20\n", 1, {32767, 1}},
        {"Zoom=-3\nwidth=32757\nheight=32758\n", 1, {32767, 32767}},
        {"Zoom=3\nwidth=abc\nheight=\n", 3, {10, 11}},
    };
    for (const Case& c : cases) {
        ProgramHarness program;
        program.CopyTitlePicture();
        // Every case also carries a scale of 0, with which the program must still start and keep
        // running.
        program.WriteFile("usc.ini", std::string("[setup]\nscale=0\n") + c.setup);
        program.WriteFile("usc0.fil", LineRecord("a", {{1, 1}, {5, 5}}));
        ASSERT_NE(program.Boot(), 0u) << c.setup;
        EXPECT_FALSE(program.ended()) << c.setup;
        EXPECT_EQ(mapview::View().zoom, c.zoom) << c.setup;
        EXPECT_EQ(mapdata::Session().extent, c.extent) << c.setup;
    }
}

// Values beyond 16 bits stop at the nearest limit and do not wrap. Wrapped, 70000 would become
// 4464, and both 65536 and -65536 would become 0, which is a different record type with no sign
// left. Colours follow another rule: there the low 8 bits are kept.
TEST(MapSession, SixteenBitSettingsKeepTheirSign) {
    ProgramHarness program;
    program.CopyTitlePicture();
    program.WriteFile("usc.ini",
                      "[setup]\nscale=70000\n[dbtype]\ntype4=65536\ntype5=-65536\n"
                      "[dbSymbol]\nsymbol2=-70000\n");
    program.WriteFile("usc0.fil", LineRecord("a", {{1, 1}, {5, 5}}));
    ASSERT_NE(program.Boot(), 0u);
    EXPECT_EQ(mapdata::Session().scale, 32767);
    EXPECT_EQ(mapdata::Session().databases[4].type, 32767);
    EXPECT_EQ(mapdata::Session().databases[5].type, -32768);
    // A type far above the normal values still has to map to a usable record type.
    EXPECT_EQ(mapdata::DatabaseRecordType(4), mapdata::RecordType::MultiPoint);
    EXPECT_EQ(mapdata::Session().databases[2].symbol, -32768);
}

// Makes a blue picture whose top six rows are red, so a test can tell top from bottom; h must be
// at least 6. A failed ASSERT here leaves only this helper, and the calling test goes on.
void WritePicture(const ProgramHarness& program, std::string_view name, int w, int h) {
    platform::Surface picture(w, h, Rgb{0, 128, 255});
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < w; ++x)
            picture.SetPixel(x, y, platform::PackPixel(Rgb{255, 0, 0}));
    }
    ASSERT_TRUE(mapdata::WriteBitmapFile(program.Path(name), picture));
}

TEST(MapSession, PaintedMapAtZoomThree) {
    ProgramHarness program;
    program.CopyTitlePicture();
    program.WriteFile("usc.ini", "[setup]\nbitmap=1\nZoom=3\n");
    WritePicture(program, "uscmap.bmp", 1000, 800);
    const platform::HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    EXPECT_FALSE(program.ended());
    // With a painted map the extent comes from the zoomed picture, without the extra 10: 1000 / 3
    // = 333 and 800 / 3 = 266, fractions dropped.
    EXPECT_EQ(mapdata::Session().extent, (platform::Size{333, 266}));
    ASSERT_TRUE(mapdata::Pictures().map_bitmap);
    EXPECT_EQ(mapdata::Pictures().map_bitmap->size(), (platform::Size{333, 266}));
    // The zoomed picture fits the window: nothing to scroll, so both bars are empty.
    EXPECT_EQ(Range(hwnd, platform::SB_HORZ), (platform::ScrollRange{0, 0}));
    EXPECT_EQ(Range(hwnd, platform::SB_VERT), (platform::ScrollRange{0, 0}));
    // The painted map is one block copy: its top rows are red, the rest blue.
    const platform::Surface& shown = pt::WindowSurface(hwnd);
    // At zoom 3 the six red rows shrink to about two, so row 0 is still red and row 100 is well
    // inside the blue.
    EXPECT_EQ(shown.Color(100, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(shown.Color(100, 100), (Rgb{0, 128, 255}));
}

// A zoom change shows the picture made before for that factor while the file stays the same,
// with the pixels of a fresh load, and reads the file again once it is replaced or gone.
TEST(MapSession, PaintedMapZoomKeepsPicturesWhileTheFileStays) {
    ProgramHarness program;
    program.CopyTitlePicture();
    program.WriteFile("usc.ini", "[setup]\nbitmap=1\n");
    WritePicture(program, "uscmap.bmp", 1000, 800);
    const platform::HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    program.Pump();
    // This has to be a copy, because the window's own surface is redrawn by the zoom changes that
    // follow.
    const platform::Surface first = pt::WindowSurface(hwnd);
    const auto zoom_one = mapdata::Pictures().map_bitmap;
    ASSERT_TRUE(zoom_one);

    shell::ChangeZoom(hwnd, 2);
    program.Pump();
    EXPECT_EQ(mapdata::Session().extent, (platform::Size{500, 400}));
    shell::ChangeZoom(hwnd, 1);
    program.Pump();
    EXPECT_EQ(mapdata::Pictures().map_bitmap, zoom_one);  // not made again
    EXPECT_EQ(pt::WindowSurface(hwnd).Pixels().size(), first.Pixels().size());
    EXPECT_TRUE(std::ranges::equal(pt::WindowSurface(hwnd).Pixels(), first.Pixels()));

    // The file replaced by one of another size and colour: the next zoom change reads it.
    platform::Surface green(600, 300, Rgb{0, 200, 0});
    // The new picture is written under another name and renamed into place, so the program never
    // meets a half-written uscmap.bmp.
    ASSERT_TRUE(mapdata::WriteBitmapFile(program.Path("uscmap.new"), green));
    std::filesystem::rename(program.Path("uscmap.new"), program.Path("uscmap.bmp"));
    shell::ChangeZoom(hwnd, 2);
    program.Pump();
    // A picture for zoom 2 was already made from the old file, at 500 by 400. Getting 600 / 2 by
    // 300 / 2 proves that it was dropped.
    EXPECT_EQ(mapdata::Session().extent, (platform::Size{300, 150}));
    EXPECT_EQ(pt::WindowSurface(hwnd).Color(10, 100), (Rgb{0, 200, 0}));
    shell::ChangeZoom(hwnd, 1);
    program.Pump();
    // The same holds for zoom 1, whose kept picture was 1000 by 800: one replacement invalidates
    // the pictures of both factors.
    EXPECT_EQ(mapdata::Session().extent, (platform::Size{600, 300}));
    EXPECT_EQ(pt::WindowSurface(hwnd).Color(10, 100), (Rgb{0, 200, 0}));

    // The file gone: the zoom change says so, as a first load does.
    std::filesystem::remove(program.Path("uscmap.bmp"));
    // Both factors have been shown by now, yet a kept picture must not hide that the file is gone.
    // The single box also shows that none of the earlier zoom changes complained.
    shell::ChangeZoom(hwnd, 2);
    const auto& boxes = pt::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to Open uscmap.bmp");
}

// A 2-colour picture is shown in the colours of its own table, in the map window and in the
// thumbnail, not made black and white: dark blue above cream here.
TEST(MapSession, ATwoColourPaintedMapKeepsItsColours) {
    // The bitmap is built byte by byte to get one bit per pixel and a colour table of its own
    // choosing.
    ProgramHarness program;
    program.CopyTitlePicture();
    program.WriteFile("usc.ini", "[setup]\nbitmap=1\nZoom=1\n");
    const int width = 64;
    const int height = 16;
    // 64 pixels at one bit each are 8 bytes. BMP rows are padded to a multiple of 4 bytes, so this
    // width needs no padding; another width might.
    const int row_bytes = width / 8;
    std::string bmp = "BM";
    // BMP fields are little-endian, so the low byte goes first whatever the machine's own order
    // is.
    const auto put32 = [&bmp](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto put16 = [&bmp](std::uint16_t v) {
        bmp += static_cast<char>(v & 0xFF);
        bmp += static_cast<char>(v >> 8);
    };
    put32(14 + 40 + 8 + row_bytes * height);
    put32(0);
    // The pixels start after the 14-byte file header, the 40-byte info header and two 4-byte
    // colour entries, at byte 62.
    put32(14 + 40 + 8);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(1);
    for (int i = 0; i < 6; ++i)
        put32(0);
    // The length is given explicitly because the entries contain zero bytes, at which a plain
    // string literal would be cut.
    bmp += std::string("\x80\x20\x10\x00\xD0\xF0\xFF\x00", 8);  // blue, green, red, 0
    for (int row = 0; row < height; ++row)  // bottom-up: the lower half is colour 1
        bmp += std::string(std::size_t(row_bytes), row < height / 2 ? '\xFF' : '\x00');
    program.WriteFile("uscmap.bmp", bmp);
    const platform::HWND hwnd = program.Boot();
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(mapdata::Session().color_count, 2);
    const platform::Surface& shown = pt::WindowSurface(hwnd);
    // Row 2 is in the upper half, which uses colour 0, and row 12 in the lower half, which uses
    // colour 1. The table stores blue first, so its bytes appear here in reverse.
    EXPECT_EQ(shown.Color(10, 2), (Rgb{0x10, 0x20, 0x80}));
    EXPECT_EQ(shown.Color(10, 12), (Rgb{0xFF, 0xF0, 0xD0}));
    ASSERT_TRUE(mapdata::Pictures().thumbnail);
    const platform::Surface& thumbnail = *mapdata::Pictures().thumbnail;
    EXPECT_EQ(thumbnail.Color(0, 0), (Rgb{0x10, 0x20, 0x80}));
    EXPECT_EQ(thumbnail.Color(0, thumbnail.height() - 1), (Rgb{0xFF, 0xF0, 0xD0}));
}

// A missing picture and one the reader refuses must end alike: the same single message, a 5 by 5
// extent and the program ended, although Boot still returns a window.
TEST(MapSession, PaintedMapWithoutAPictureIsAFatalError) {
    for (const bool oversized : {false, true}) {
        ProgramHarness program;
        program.CopyTitlePicture();
        program.WriteFile("usc.ini", "[setup]\nbitmap=1\n");
        if (oversized) {
            // A header that claims a picture beyond the reader's bound.
            std::string bmp = "BM";
            bmp += std::string(12, '\0');
            std::string header(40, '\0');
            header[0] = 40;
            // Little-endian again: 0x4E20 is 20000.
            header[4] = 0x20, header[5] = 0x4E;  // width 20000
            header[8] = 10;
            header[12] = 1;
            header[14] = 24;
            program.WriteFile("uscmap.bmp", bmp + header + std::string(64, '\0'));
        }
        ASSERT_NE(program.Boot(), 0u);
        const auto& boxes = pt::MessageBoxesShown();
        ASSERT_EQ(boxes.size(), 1u) << oversized;
        EXPECT_EQ(boxes[0].text, "Unable to Open uscmap.bmp");
        EXPECT_EQ(mapdata::Session().extent, (platform::Size{5, 5}));
        EXPECT_TRUE(program.ended());
    }
}

}  // namespace
