/*
 * Checks the rules that code drawing on a Screen relies on: how an attribute byte splits into two
 * colours, what a new or cleared screen holds, which colours stay current after a line is written,
 * and what happens at places outside the grid. Lines and columns count from 1, while the cells of
 * a LineCells are indexed from 0. Each test builds its own Screen, so no state passes between
 * them.
 */
#include "notes/screen.h"

#include <gtest/gtest.h>

#include "test_util.h"

namespace insnotes {
namespace {

LineCells Filled(char character, std::uint8_t attribute) {
    LineCells cells;
    cells.fill(Cell{character, Colours(attribute)});
    return cells;
}

// The high four bits are the background and the low four the foreground, so 0x3F gives 3 and 15.
TEST(ColoursTest, SplitsTheAttributeIntoBackgroundAndForeground) {
    const Colours colours(0x3F);
    EXPECT_FALSE(colours.IsTerminalOwn());
    EXPECT_EQ(colours.Background(), 3);
    EXPECT_EQ(colours.Foreground(), 15);
    EXPECT_EQ(colours.Attribute(), 0x3F);
    EXPECT_TRUE(Colours::TerminalOwn().IsTerminalOwn());
    // The terminal's own colours are a state of their own, equal to no attribute tried here, not
    // even 0x00.
    EXPECT_NE(Colours::TerminalOwn(), Colours(0x00));
    EXPECT_NE(Colours::TerminalOwn(), Colours(0x07));
}

TEST(ScreenTest, StartsBlankInTheTerminalsOwnColours) {
    const Screen screen;
    EXPECT_EQ(screen.Current(), Colours::TerminalOwn());
    for (int line = 1; line <= kLines; ++line) {
        for (int column = 1; column <= kColumns; ++column) {
            ASSERT_EQ(screen.At(line, column), (Cell{' ', Colours::TerminalOwn()}));
        }
    }
}

TEST(ScreenTest, ClearingFillsEveryCellAndSetsTheCurrentColours) {
    Screen screen;
    screen.WriteLine(3, Filled('x', 0x71));
    screen.Clear(Colours(0x1F));
    EXPECT_EQ(screen.Current(), Colours(0x1F));
    for (int line = 1; line <= kLines; ++line) {
        EXPECT_EQ(screen.LineText(line), std::string(kColumns, ' '));
        EXPECT_EQ(screen.At(line, 1).colours, Colours(0x1F));
        EXPECT_EQ(screen.At(line, kColumns).colours, Colours(0x1F));
    }
}

TEST(ScreenTest, WritingALineLeavesTheColoursOfItsLastCell) {
    Screen screen;
    LineCells cells = Filled('a', 0x0B);
    // Index 25 is column 26. The current colours must still come from column 80, not from this odd
    // cell.
    cells[25] = Cell{'b', Colours(0x71)};
    screen.WriteLine(24, cells);
    EXPECT_EQ(screen.Current(), Colours(0x0B));
    EXPECT_EQ(screen.At(24, 26), (Cell{'b', Colours(0x71)}));
    EXPECT_EQ(screen.At(24, 27), (Cell{'a', Colours(0x0B)}));
    EXPECT_EQ(screen.At(23, 26), (Cell{' ', Colours::TerminalOwn()}));

    cells.back().colours = Colours(0x30);
    screen.WriteLine(1, cells);
    EXPECT_EQ(screen.Current(), Colours(0x30));
}

TEST(ScreenTest, IgnoresPlacesOutsideTheScreen) {
    Screen screen;
    screen.WriteLine(0, Filled('x', 0x1F));
    screen.WriteLine(kLines + 1, Filled('x', 0x1F));
    EXPECT_EQ(screen.Current(), Colours::TerminalOwn());
    for (int line = 1; line <= kLines; ++line) {
        EXPECT_EQ(screen.LineText(line), std::string(kColumns, ' ')) << "line " << line;
    }
    // One step past each edge of the 25 x 80 grid, then a place negative both ways.
    for (const auto& [line, column] : {std::pair{0, 1}, {1, 0}, {26, 1}, {1, 81}, {-5, -5}}) {
        EXPECT_EQ(screen.At(line, column), Cell{}) << line << "," << column;
    }
    EXPECT_EQ(screen.LineText(0), "");
    EXPECT_EQ(screen.LineText(26), "");
}

}  // namespace
}  // namespace insnotes
