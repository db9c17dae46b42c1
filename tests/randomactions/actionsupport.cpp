/*
 * Supplies the fixture files of a random run, the rules by which stored texts and coordinates are
 * predicted, and dialog steps that tolerate a dialog already closed. The prediction helpers are
 * pure functions, so an expected record can be built from what a dialog shows before its button is
 * pressed. The step helpers return or append callables that look at the dialog only when they are
 * run.
 */
#include "tests/randomactions/actionsupport.h"

#include <algorithm>
#include <cstdio>

#include "mapdata/record.h"
#include "platform/message.h"
#include "platform/testing/dialogtesting.h"
#include "platform/window.h"
#include "tests/support/program_maps.h"

using namespace platform;
namespace pt = platform::testing;

namespace randomactions {

const std::vector<std::string> kCodes = {"nw1", "usc", "abc", "nw"};

namespace {

constexpr std::string_view kAbcSetup =
    "[setup]\nname=Abcville\nunit=feet\nscale=40\nwidth=800\nheight=600\nZoom=1\n"
    "[DataBase]\ndb1=Shops\n[dbtype]\ntype1=0\n";

}  // namespace

void WriteFixtureMaps(const ProgramHarness& h) {
    programmaps::WriteMaps(h);
    // The sites of program_maps.h with their links, spread over the map below the ribbon.
    std::string sites;
    // Places the sites in columns 70 apart and in four repeating rows 40 apart, so that no two
    // share a point: site 0 lies at (180,150), site 5 at (530,190).
    for (std::size_t i = 0; i < std::size(programmaps::kSites); ++i) {
        const auto x = static_cast<std::int16_t>(180 + 70 * i);
        const auto y = static_cast<std::int16_t>(150 + 40 * (i % 4));
        sites += testbytes::Site(programmaps::kSites[i].name, "Text one", "Text two", "Text three",
                                 programmaps::kSites[i].link, {{x, y}});
    }
    h.WriteFile("usc1.fil", sites);
    h.WriteFile("usc2.fil", testbytes::Road("Ridge Trail", {{220, 160}, {300, 250}, {380, 200}}) +
                                testbytes::Road("Creek Path", {{500, 300}, {560, 380}}));
    h.WriteFile("abc.ini", kAbcSetup);
    h.WriteFile("abc1.fil", testbytes::Site("Corner Shop", "a", "b", "c", "usc", {{300, 200}}) +
                                testbytes::Site("Mill Store", "a", "b", "c", "abc", {{420, 260}}));
    h.WriteFile("guide.ini", "Testland:usc,Abcville:abc");
    // Even numbers 2 to 100 and odd 1 to 99 along Main Street's one segment.
    h.WriteFile("usc.idx", std::string("Main Street||\x02\x00\x64\x00\x01\x00\x63\x00||", 23));
}

// Cutting comes first, so replaced characters count towards the capacity: "a|b" with capacity 2
// becomes "a ". For a name, "!N5" becomes " N5"; an exclamation mark further in is kept.
std::string Stored(std::string text, std::size_t capacity, bool name) {
    text = text.substr(0, capacity);
    for (char& c : text) {
        if (c == '|' || c == '\0')
            c = ' ';
    }
    if (name && !text.empty() && text[0] == '!')
        text[0] = ' ';
    return text.empty() ? std::string(" ") : text;
}

// The limit is applied before narrowing, so 40000 gives the largest coordinate instead of wrapping
// to a negative number. Negative values pass unchanged.
std::int16_t StoredCoordinate(int v) {
    return static_cast<std::int16_t>(std::min(v, int{mapdata::kLargestCoordinate}));
}

// Both numbers must be read for the entry to count as a point. Anything else gives nullopt, which
// lets a caller pass over list lines that are not points.
std::optional<mapdata::WorldPoint> ListedPoint(const std::string& entry) {
    int x = 0;
    int y = 0;
    if (std::sscanf(entry.c_str(), "(x=%d,y=%d)", &x, &y) != 2)
        return std::nullopt;
    return mapdata::WorldPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

// The offset and the deletion mark are left out on purpose of the comparison: a record that moved
// within its file still equals the one expected.
bool SameRecord(const StoredRecord& a, const StoredRecord& b) {
    return a.name == b.name && a.texts == b.texts && a.link == b.link && a.points == b.points;
}

// An earlier step may have closed the dialog, so the handle is tested before its controls are. The
// id is captured by value because the step outlives this call.
DialogStep ClickIfThere(int id) {
    return [id](HWND d) {
        if (d && IsWindow(d) && GetDlgItem(d, id) && pt::ControlEnabled(d, id))
            pt::ClickControl(d, id);
    };
}

// Only the remainder by 4 counts, so callers may pass raw random bits. The Cancel added after the
// switch matters when the chosen way out leaves the dialog open, for example because the input was
// refused; on a closed dialog it does nothing.
void AddEnding(std::deque<DialogStep>& steps, std::uint32_t choice, int ok, int cancel) {
    switch (choice % 4) {
        case 0:
            steps.push_back(ClickIfThere(ok));
            break;
        case 1:
            steps.push_back([](HWND d) {
                if (d)
                    pt::DialogKey(d, VK_RETURN);
            });
            break;
        case 2:
            steps.push_back([](HWND d) {
                if (d)
                    pt::DialogKey(d, VK_ESCAPE, "\x1b");
            });
            break;
        default:
            steps.push_back(ClickIfThere(cancel));
            break;
    }
    steps.push_back(ClickIfThere(cancel));
}

}  // namespace randomactions
