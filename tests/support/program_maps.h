#pragma once
// Small maps for the tests that boot the whole program: the vector map "usc" with one road, a
// database of sites whose records link to other maps, and a second map "abc" to link to.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "mapview/handles.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "tests/support/harness.h"
#include "tests/support/record_bytes.h"

namespace pt = platform::testing;

namespace programmaps {

// Sites of usc1.fil, in file order, with their record offsets.
struct Site {
    std::string_view name;
    std::string_view link;
};
inline constexpr Site kSites[] = {
    {"Lakeside", "abc"},   {"Hillview", "xyz"}, {"Far Away", "abcde"},
    {"Up Above", "../ab"}, {"Slash", "a/b"},    {"Control", "a\x01"},
};

inline std::string SitesFile() {
    std::string bytes;
    int x = 40;
    for (const Site& s : kSites) {
        bytes += testbytes::Site(s.name, "Text one", "Text two", "Text three", s.link,
                                 {{static_cast<std::int16_t>(x), 60}});
        x += 20;
    }
    return bytes;
}

// The offset of site `index` in usc1.fil.
inline std::uint32_t SiteOffset(std::size_t index) {
    std::uint32_t offset = 0;
    int x = 40;
    for (std::size_t i = 0; i < index; ++i, x += 20) {
        offset +=
            static_cast<std::uint32_t>(testbytes::Site(kSites[i].name, "Text one", "Text two",
                                                       "Text three", kSites[i].link, {{40, 60}})
                                           .size());
    }
    return offset;
}

inline constexpr std::string_view kUscSetup =
    "[setup]\nname=Testland\nunit=miles\nscale=100\nwidth=1650\nheight=1341\nZoom=1\n"
    "[DataBase]\ndb0=Roads\ndb1=Sites\ndb2=Trails\ndb7=Wells\n"
    "[dbtype]\ntype1=0\ntype2=1\n";
inline constexpr std::string_view kAbcSetup =
    "[setup]\nname=Abcville\nunit=feet\nscale=40\nwidth=800\nheight=600\nZoom=2\n"
    "[DataBase]\ndb1=Shops\n";

// Writes the maps into the harness's working directory; `with_abc` adds the map abc.
inline void WriteMaps(const ProgramHarness& h, bool with_abc = true) {
    h.CopyTitlePicture();
    h.WriteFile("usc.ini", kUscSetup);
    h.WriteFile("usc0.fil", testbytes::Road("Main Street", {{10, 10}, {400, 300}}));
    h.WriteFile("usc1.fil", SitesFile());
    h.WriteFile("usc2.fil", testbytes::Road("Ridge Trail", {{20, 20}, {60, 90}}));
    if (with_abc) {
        h.WriteFile("abc.ini", kAbcSetup);
        h.WriteFile("abc0.fil", testbytes::Road("Elm Street", {{5, 5}, {100, 80}}));
    }
}

}  // namespace programmaps

// A booted program on the maps above. WIN.INI holds `win_ini` (empty: no section "Terravex").
class ProgramTest : public ::testing::Test {
protected:
    void Boot(std::string_view win_ini = "", bool with_abc = true) {
        programmaps::WriteMaps(h_, with_abc);
        h_.WriteWinIni(win_ini);
        main_ = h_.Boot();
        ASSERT_NE(main_, 0u);
        Settle();
        ASSERT_TRUE(pt::MessageBoxesShown().empty()) << pt::MessageBoxesShown()[0].text;
        ASSERT_FALSE(h_.ended());
    }
    // Pumps until nothing is left: the frame's first showing on the screen may still make the
    // windows repaint once after the first pump.
    void Settle() {
        for (int i = 0; i < 5 && h_.Pump().dispatched > 0; ++i) {
        }
    }
    // Chooses a menu item as the user would and lets the program answer.
    bool Choose(int id) {
        const bool chosen = platform::testing::ChooseMenuItem(main_, id);
        Settle();
        return chosen;
    }
    bool Checked(int id) const {
        const auto item = platform::testing::MenuItem(main_, id);
        return item && item->checked;
    }
    bool Enabled(int id) const {
        const auto item = platform::testing::MenuItem(main_, id);
        return item && item->enabled;
    }
    platform::HWND ribbon() const { return mapview::Windows().ribbon; }
    // Widens the main window until its client is `width` pixels wide, then makes the ribbon
    // again, which takes its width from the client at its creation.
    void MakeRibbonOfWidth(int width) {
        const platform::Rect frame = platform::GetWindowRect(main_);
        const int grow = width - platform::GetClientRect(main_).Width();
        platform::MoveWindow(main_, frame.left, frame.top, frame.Width() + grow, frame.Height());
        Settle();
        ASSERT_TRUE(Choose(cmd::kCommandRibbon));
        ASSERT_TRUE(Choose(cmd::kCommandRibbon));
        ASSERT_EQ(platform::GetClientRect(ribbon()).Width(), width);
    }

    ProgramHarness h_;
    platform::HWND main_ = 0;
};
