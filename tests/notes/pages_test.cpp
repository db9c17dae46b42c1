/*
 * Checks the content and layout of the four pages of notes. Most tests render a page through
 * ScreenAfterPages and read the screen back, by cell for the colours and by line for the text; the
 * last two look at the page data itself and at RenderLine. Lines and columns count from 1, while
 * the strings that LineText returns count from 0, so column 26 is offset 25. The step tests pin
 * exact lines and columns, so rewording or moving a text means changing its test too.
 */
#include "notes/pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test_util.h"

namespace insnotes {
namespace {

using testing::ScreenAfterPages;
using testing::TextStartsAt;

// Both ends belong to the range.
bool Within(int value, int first, int last) {
    return value >= first && value <= last;
}

// The attribute every cell of lines 1 to 24 must have, page by page, as the notes lay them out.
std::uint8_t ExpectedAttribute(int page, int line, int column) {
    // The special lines of a page are tested first and the final return gives the colour of its
    // body. Page 4 falls under default.
    switch (page) {
        case 1:
            if (line == 1) {
                return Within(column, 1, 9) ? 0x3F : 0x71;
            }
            if (line == 2) {
                return 0x71;
            }
            if (line == 24) {
                return Within(column, 26, 54) ? 0x71 : 0x0B;
            }
            return 0x0B;
        case 2:
        case 3:
            return line == 1 || line == 24 ? 0x1F : 0x31;
        default:
            if (line == 1) {
                return Within(column, 1, 37) ? 0x31 : 0x30;
            }
            if (line == 24) {
                return Within(column, 48, 73) ? 0x71 : 0x31;
            }
            return 0x71;
    }
}

TEST(PagesTest, ThereAreFourPages) {
    EXPECT_EQ(Pages().size(), 4u);
}

TEST(PagesTest, EveryCellOfLinesOneToTwentyFourHasThePagesColours) {
    for (int page = 1; page <= 4; ++page) {
        const Screen screen = ScreenAfterPages(page);
        for (int line = 1; line <= kPageLines; ++line) {
            for (int column = 1; column <= kColumns; ++column) {
                ASSERT_EQ(screen.At(line, column).colours,
                          Colours(ExpectedAttribute(page, line, column)))
                    << "page " << page << " line " << line << " column " << column;
            }
        }
    }
}

TEST(PagesTest, ColourRangesEndExactlyAtTheirColumns) {
    struct Edge {
        int page, line, column;
        std::uint8_t attribute;
    };
    const Edge edges[] = {
        {1, 1, 9, 0x3F},   {1, 1, 10, 0x71},  {1, 24, 25, 0x0B}, {1, 24, 26, 0x71},
        {1, 24, 54, 0x71}, {1, 24, 55, 0x0B}, {4, 1, 37, 0x31},  {4, 1, 38, 0x30},
        {4, 24, 47, 0x31}, {4, 24, 48, 0x71}, {4, 24, 73, 0x71}, {4, 24, 74, 0x31},
        {4, 24, 80, 0x31}, {2, 1, 80, 0x1F},  {3, 24, 80, 0x1F}, {2, 23, 80, 0x31},
    };
    for (const Edge& edge : edges) {
        EXPECT_EQ(ScreenAfterPages(edge.page).At(edge.line, edge.column).colours,
                  Colours(edge.attribute))
            << "page " << edge.page << " line " << edge.line << " column " << edge.column;
    }
}

struct PlacedText {
    int page, line, column;
    std::string_view text;
};

// The blanks around the prompt of page 4 are part of its text, which is why it starts at column 48
// and not at the P.
TEST(PagesTest, HeadingsAndPromptsStandAtTheirColumns) {
    const PlacedText texts[] = {
        {1, 1, 1, "QVR NOTES"},
        {1, 24, 26, "Please press the space bar..."},
        {2, 1, 1, "from the author..."},
        {2, 3, 10, "**Install Terravex from DOS**"},
        {2, 24, 45, "press any key..."},
        {3, 1, 1, "from the author..."},
        {3, 4, 6, "Now install the program into Windows"},
        {3, 24, 45, "press any key..."},
        {4, 1, 1, "ADDING AN ITEM TO A PROGRAM GROUP...."},
        {4, 24, 48, " PRESS ANY KEY TO EXIT... "},
    };
    for (const PlacedText& placed : texts) {
        EXPECT_TRUE(
            TextStartsAt(ScreenAfterPages(placed.page), placed.line, placed.column, placed.text))
            << "page " << placed.page;
    }
}

// The prompt of page 1 has 29 characters, columns 26 to 54, and that of page 4 has 26, columns 48
// to 73; these are the very ranges with a colour of their own. The heading of page 4 likewise
// fills its 37 columns, with 43 blanks to column 80.
TEST(PagesTest, PromptsFillTheirColourRangesExactly) {
    const Screen first = ScreenAfterPages(1);
    EXPECT_EQ(first.LineText(24).substr(25, 29), "Please press the space bar...");
    const Screen last = ScreenAfterPages(4);
    EXPECT_EQ(last.LineText(24).substr(47, 26), " PRESS ANY KEY TO EXIT... ");
    EXPECT_EQ(last.LineText(1).substr(0, 37), "ADDING AN ITEM TO A PROGRAM GROUP....");
    EXPECT_EQ(last.LineText(1).substr(37), std::string(43, ' '));
}

// Looks at characters alone; a line of coloured blanks is blank too.
bool IsBlank(const Screen& screen, int line) {
    return screen.LineText(line).find_first_not_of(' ') == std::string::npos;
}

// The column of the first character of a line, 0 for a blank line.
int FirstColumn(const Screen& screen, int line) {
    // The offset counts from 0 and the column from 1, so adding 1 leaves 0 free to mean a blank
    // line.
    const auto at = screen.LineText(line).find_first_not_of(' ');
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

TEST(PagesTest, DistributorPageHasACreditAndParagraphsAtColumnOne) {
    const Screen screen = ScreenAfterPages(1);
    EXPECT_EQ(FirstColumn(screen, 2), 1);
    EXPECT_NE(screen.LineText(2).find("QVR"), std::string::npos);
    int paragraphs = 0;
    std::string body;
    for (int line = 3; line <= 23; ++line) {
        if (IsBlank(screen, line)) {
            continue;
        }
        EXPECT_EQ(FirstColumn(screen, line), 1) << "line " << line;
        if (line == 3 || IsBlank(screen, line - 1)) {
            ++paragraphs;
        }
        // Lines come padded to the full width, so a phrase such as "Microsoft Windows" is found
        // only if it stands within one line. Breaking it across two lines fails the search below.
        body += screen.LineText(line);
    }
    EXPECT_EQ(paragraphs, 5);
    for (const char* word : {"Microsoft Windows", "Run", "Alt", "\".dir\"", "Notepad", "\".wri\"",
                             "\".txt\"", "type", "QVRHELP", "TERRAVEX"}) {
        EXPECT_NE(body.find(word), std::string::npos) << word;
    }
}

// Each step's number moves further left than the one before, from column 8 to column 2.
TEST(PagesTest, FromDosPageHasFiveStepsWithIndentedExamples) {
    const Screen screen = ScreenAfterPages(2);
    struct Step {
        int line, column;
        std::string_view number;
    };
    const Step steps[] = {{5, 8, "1."}, {8, 7, "2."}, {11, 6, "3."}, {14, 4, "4."}, {17, 2, "5."}};
    for (const Step& step : steps) {
        EXPECT_TRUE(TextStartsAt(screen, step.line, step.column, step.number));
        // TextStartsAt accepts other text to the left of the number; this check rules that out.
        EXPECT_EQ(FirstColumn(screen, step.line), step.column);
        EXPECT_TRUE(IsBlank(screen, step.line - 1)) << "line " << step.line - 1;
    }
    for (int step = 0; step < 4; ++step) {
        const int example = steps[step].line + 1;
        EXPECT_GT(FirstColumn(screen, example), steps[step].column) << "line " << example;
        EXPECT_TRUE(IsBlank(screen, example + 1)) << "line " << example + 1;
    }
    EXPECT_NE(screen.LineText(6).find("TERRAVEX"), std::string::npos);
    EXPECT_NE(screen.LineText(9).find("A:*.*"), std::string::npos);
    EXPECT_NE(screen.LineText(11).find("UNZIPME.EXE"), std::string::npos);
    EXPECT_NE(screen.LineText(14).find("TVINIT"), std::string::npos);
    // Step 5: two questions, each with its example on the line below, indented further.
    EXPECT_NE(screen.LineText(19).find("C:\\WINDOWS"), std::string::npos);
    EXPECT_NE(screen.LineText(21).find("C:\\TERRAVEX"), std::string::npos);
    for (int question : {18, 20}) {
        EXPECT_GT(FirstColumn(screen, question), 2);
        EXPECT_GT(FirstColumn(screen, question + 1), FirstColumn(screen, question));
    }
}

TEST(PagesTest, InWindowsPageHasStepsSixToTenAndTheEnd) {
    const Screen screen = ScreenAfterPages(3);
    struct Step {
        int line, column;
        std::string_view start;
    };
    // Step 10 starts one column further left because its number has two digits; that way its full
    // stop stands in column 7 like the others.
    const Step steps[] = {{6, 6, "6."}, {8, 6, "7."}, {10, 6, "8."}, {12, 6, "9."}, {15, 5, "10."}};
    for (const Step& step : steps) {
        EXPECT_TRUE(TextStartsAt(screen, step.line, step.column, step.start));
        EXPECT_TRUE(IsBlank(screen, step.line - 1)) << "line " << step.line - 1;
    }
    EXPECT_NE(screen.LineText(6).find("WIN"), std::string::npos);
    EXPECT_NE(screen.LineText(8).find("NEW"), std::string::npos);
    EXPECT_NE(screen.LineText(10).find("Program Item"), std::string::npos);
    EXPECT_NE(screen.LineText(12).find("Browse"), std::string::npos);
    EXPECT_NE(screen.LineText(15).find("TERRAVEX.EXE"), std::string::npos);
    EXPECT_TRUE(IsBlank(screen, 17));
    EXPECT_NE(screen.LineText(18).find("double-clicking"), std::string::npos);
    for (int line = 19; line <= 23; ++line) {
        EXPECT_TRUE(IsBlank(screen, line)) << "line " << line;
    }
}

TEST(PagesTest, ProgramGroupPageHasStepsAtColumnFiveAndTheEndFromLineTwenty) {
    const Screen screen = ScreenAfterPages(4);
    EXPECT_TRUE(IsBlank(screen, 2));
    EXPECT_TRUE(IsBlank(screen, 3));
    EXPECT_TRUE(TextStartsAt(screen, 4, 2, "If the Windows application is already installed"));
    int step = 0;
    for (int line = 6; line <= 17; ++line) {
        if (IsBlank(screen, line)) {
            continue;
        }
        const int column = FirstColumn(screen, line);
        // A line at column 5 opens a step and must carry the next number in order. Any other line
        // must continue a step at column 8 and follow directly on a line of text, so no
        // continuation is cut off by a blank line.
        if (column == 5) {
            ++step;
            EXPECT_TRUE(TextStartsAt(screen, line, 5, std::to_string(step) + "."));
        } else {
            EXPECT_EQ(column, 8) << "a continuation line " << line;
            EXPECT_FALSE(IsBlank(screen, line - 1)) << "line " << line;
        }
    }
    EXPECT_EQ(step, 5);
    EXPECT_TRUE(IsBlank(screen, 18));
    EXPECT_TRUE(IsBlank(screen, 19));
    EXPECT_EQ(FirstColumn(screen, 20), 2);
    EXPECT_NE(screen.LineText(20).find("icon"), std::string::npos);
}

// Works on the page data because a rendered screen could not show the faults: an overlap would
// just be overwritten and a text too long cut off.
TEST(PagesTest, TextsFitTheirLinesAndNeverOverlap) {
    for (const Page& page : Pages()) {
        // One extra row lets the line number serve as the index; row 0 stays unused.
        std::vector<std::string> used(kPageLines + 1, std::string(kColumns, ' '));
        for (const Text& text : page.texts) {
            // These four have to be ASSERTs, since the loop below uses the same line and column as
            // indexes. A text of 3 characters at column 78 ends at 77 + 3 = 80 and just fits.
            ASSERT_GE(text.line, 1);
            ASSERT_LE(text.line, kPageLines);
            ASSERT_GE(text.column, 1);
            ASSERT_LE(text.column - 1 + static_cast<int>(text.text.size()), kColumns) << text.text;
            for (std::size_t i = 0; i < text.text.size(); ++i) {
                char& cell = used[text.line][text.column - 1 + i];
                EXPECT_EQ(cell, ' ') << "overlap at " << text.text;
                // Marks the cell as taken even where the text has a blank, so two texts that share
                // nothing but blanks are reported too.
                cell = 'x';
                EXPECT_TRUE(text.text[i] >= 0x20 && text.text[i] < 0x7F) << text.text;
            }
        }
    }
}

TEST(PagesTest, RenderingCutsATextAtTheLastColumn) {
    const Band band{1, 1, 1, kColumns, 0x1F};
    const Text text{1, 78, "abcdef"};
    const Page page{std::span(&band, 1), std::span(&text, 1)};
    const LineCells cells = RenderLine(page, 1);
    EXPECT_EQ(cells[77].character, 'a');
    EXPECT_EQ(cells[79].character, 'c');
    EXPECT_EQ(RenderLine(page, 2)[0].colours, Colours::TerminalOwn());
}

}  // namespace
}  // namespace insnotes
