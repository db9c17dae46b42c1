/*
 * Checks the terminal side of the notes at two levels. The colour mapping and the colour sequences
 * are compared with literal values; whole screens are encoded, fed to a VtDecoder that plays the
 * terminal, and read back as cells. The decoder also keeps what it did not understand, so a stray
 * sequence fails a test even when the picture looks right. The enter and leave sequences are fed
 * around a page, in the order a real session sends them.
 */
#include "notes/ansi.h"

#include <gtest/gtest.h>

#include "test_util.h"
#include "vt_decoder.h"

namespace insnotes {
namespace {

// PC colours carry blue in bit 0 and red in bit 2, ANSI the other way round, so those two bits
// change places while green and the bright bit stay. Light blue 9 (1001) becomes 12 (1100), and
// magenta 5 keeps its number.
TEST(AnsiTest, MapsEachPcColourToItsAnsiColour) {
    struct Case {
        int pc;
        int ansi;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, "black"},         {1, 4, "blue"},
        {2, 2, "green"},         {3, 6, "cyan"},
        {4, 1, "red"},           {5, 5, "magenta"},
        {6, 3, "brown"},         {7, 7, "light grey"},
        {8, 8, "dark grey"},     {9, 12, "light blue"},
        {10, 10, "light green"}, {11, 14, "light cyan"},
        {12, 9, "light red"},    {13, 13, "light magenta"},
        {14, 11, "yellow"},      {15, 15, "white"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiColour(c.pc), c.ansi) << c.name;
    }
}

// The high half of an attribute is the background, the low half the text. For 0xE4 the text 4 maps
// to 1 and gives 31; the background 14 maps to 11, a bright colour, and gives 100 + 3 = 103. The
// leading 0 resets what an earlier sequence left set.
TEST(AnsiTest, ColourSequencesUseTheSixteenColours) {
    EXPECT_EQ(ColourSequence(Colours(0x3F)), "\x1b[0;97;46m");   // white on cyan
    EXPECT_EQ(ColourSequence(Colours(0x71)), "\x1b[0;34;47m");   // blue on light grey
    EXPECT_EQ(ColourSequence(Colours(0x0B)), "\x1b[0;96;40m");   // light cyan on black
    EXPECT_EQ(ColourSequence(Colours(0x1F)), "\x1b[0;97;44m");   // white on blue
    EXPECT_EQ(ColourSequence(Colours(0x31)), "\x1b[0;34;46m");   // blue on cyan
    EXPECT_EQ(ColourSequence(Colours(0x30)), "\x1b[0;30;46m");   // black on cyan
    EXPECT_EQ(ColourSequence(Colours(0xE4)), "\x1b[0;31;103m");  // bright background
    EXPECT_EQ(ColourSequence(Colours::TerminalOwn()), "\x1b[0m");
}

// A fresh decoder for each page count means that an encoded screen must be complete in itself.
// Writing the bottom right cell can make a terminal wrap and scroll the picture up, so that cell
// must be written once and without a scroll.
TEST(AnsiTest, EveryPageReadsBackCellForCell) {
    for (int pages = 1; pages <= 4; ++pages) {
        const Screen screen = testing::ScreenAfterPages(pages);
        testing::VtDecoder terminal;
        terminal.Feed(EncodeScreen(screen));
        EXPECT_TRUE(terminal.NotUnderstood().empty());
        EXPECT_EQ(terminal.Scrolls(), 0);
        EXPECT_EQ(terminal.BottomRightWrites(), 1);
        for (int line = 1; line <= kLines; ++line) {
            for (int column = 1; column <= kColumns; ++column) {
                ASSERT_EQ(terminal.At(line, column), screen.At(line, column))
                    << "after page " << pages << " line " << line << " column " << column;
            }
        }
    }
}

// Sent raw, the escape would start a sequence and the newline would move the cursor, shifting the
// rest of the line. Each of the three becomes one question mark, so the A keeps its column.
TEST(AnsiTest, ShowsUnprintableCharactersAsQuestionMarks) {
    Screen screen;
    LineCells cells{};
    cells[0].character = '\x1b';
    cells[1].character = '\n';
    cells[2].character = static_cast<char>(0xE9);
    cells[3].character = 'A';
    screen.WriteLine(1, cells);
    testing::VtDecoder terminal;
    terminal.Feed(EncodeScreen(screen));
    EXPECT_TRUE(terminal.NotUnderstood().empty());
    EXPECT_EQ(terminal.LineText(1).substr(0, 4), "???A");
}

TEST(AnsiTest, LeavingRestoresColoursWrapAndCursorWithoutClearing) {
    testing::VtDecoder terminal;
    terminal.Feed(kEnterSequence);
    EXPECT_FALSE(terminal.CursorVisible());
    EXPECT_FALSE(terminal.AutoWrap());
    terminal.Feed(EncodeScreen(testing::ScreenAfterPages(4)));
    terminal.Feed(kLeaveSequence);
    EXPECT_TRUE(terminal.NotUnderstood().empty());
    EXPECT_TRUE(terminal.CursorVisible());
    EXPECT_TRUE(terminal.AutoWrap());
    EXPECT_EQ(terminal.Pen(), Colours::TerminalOwn());
    EXPECT_EQ(terminal.CursorLine(), kLines);
    EXPECT_EQ(terminal.CursorColumn(), 1);
    EXPECT_TRUE(terminal.LineText(1).starts_with("ADDING AN ITEM"));
}

}  // namespace
}  // namespace insnotes
