// The ribbon's whole surface against golden pictures (tests/support/golden.h).
#include <gtest/gtest.h>

#include "mapdata/report.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "tests/support/golden.h"
#include "tests/support/program_maps.h"

using namespace platform;

namespace {

// Each test boots the program, makes the ribbon anew at a fixed width and compares its whole
// surface with a stored picture.
class RibbonGolden : public ProgramTest {
protected:
    // At 650 the second status column starts at (650 - 350) / 2 + 350 = 500.
    void MakeRibbon650() { MakeRibbonOfWidth(650); }

    void ExpectGolden(std::string_view name) {
        ExpectMatchesGolden(pt::WindowSurface(ribbon()), name);
    }
};

TEST_F(RibbonGolden, StandardToolsAfterPainting) {
    Boot();
    MakeRibbon650();
    ExpectGolden("ribbon-standard-650");
}

TEST_F(RibbonGolden, AlternateToolsWithStatusLinesAndTheLeftArrowPressed) {
    Boot("[Terravex]\nAlt=1\n");
    MakeRibbon650();
    // Set only after the ribbon is remade, since a full repaint leaves the status lines empty.
    mapdata::SetStatusLines("Range Radius= 12.5 miles", "Drag Mouse to Correct Range",
                            "Base Point Set", "Lakeside");
    SendMessage(ribbon(), WM_COMMAND, note::kShowCoordinates, MakePointParam({10, 20}));
    // x = 220 lies in the left half of the database selector (217 to 232); with no release, the
    // pressed picture stays for the comparison.
    pt::Mouse(ribbon(), pt::MouseAction::LeftDown, {220, 10});
    Settle();
    ExpectGolden("ribbon-alternate-650");
}

}  // namespace
