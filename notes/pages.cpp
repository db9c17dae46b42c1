/*
 * Holds the wording and colours of the notes as constant tables and turns them into cells. Pages()
 * hands out the tables, RenderLine composes one line from a page's bands and texts, and DrawPage
 * puts the composed lines into a Screen. RenderLine depends on nothing but its arguments, so the
 * plain-text output can use it without a Screen. DrawPage does depend on earlier drawing, through
 * the screen's current colours.
 */
#include "notes/pages.h"

#include <algorithm>
#include <array>

namespace insnotes {

namespace {

// The high digit is the background and the low digit the foreground: 0x3F is colour 15 on colour
// 3, 0x71 is colour 1 on colour 7.
constexpr std::uint8_t kWhiteOnCyan = 0x3F;
constexpr std::uint8_t kBlueOnGrey = 0x71;
constexpr std::uint8_t kLightCyanOnBlack = 0x0B;
constexpr std::uint8_t kWhiteOnBlue = 0x1F;
constexpr std::uint8_t kBlueOnCyan = 0x31;
constexpr std::uint8_t kBlackOnCyan = 0x30;

constexpr int kLast = kColumns;

// Page 1: the distributor's notes on running and reading what is on the disk.
constexpr std::array kDistributorBands{
    Band{1, 1, 1, kLast, kBlueOnGrey}, Band{1, 1, 1, 9, kWhiteOnCyan},
    Band{2, 2, 1, kLast, kBlueOnGrey}, Band{3, 24, 1, kLast, kLightCyanOnBlack},
    Band{24, 24, 26, 54, kBlueOnGrey},
};
// Two texts fit their own bands exactly: the 9 characters of the title fill columns 1 to 9, and
// the 29 of the prompt fill columns 26 to 54. A change of wording there needs the band changed
// too.
constexpr std::array kDistributorTexts{
    Text{1, 1, "QVR NOTES"},
    Text{2, 1, "Compiled for you by the QVR technical services department"},
    Text{3, 1, "The programs on this disk must be run from within the Microsoft Windows"},
    Text{4, 1, "environment. Started from DOS, a program only reports that it needs Microsoft"},
    Text{5, 1, "Windows."},
    Text{7, 1, "To start a program, use the Run command of the Program Manager's File menu:"},
    Text{8, 1, "hold down the Alt key, press F, then R, and type the full path and file name"},
    Text{9, 1, "of the program."},
    Text{11, 1, "Disks that carry more than one program also hold files ending in \".dir\"."},
    Text{12, 1, "Each of them lists the files of one program; read it with the Notepad"},
    Text{13, 1, "application."},
    Text{15, 1, "Files ending in \".wri\" are Windows Write documents. Files ending in \".txt\""},
    Text{16, 1, "are plain text: show them with the DOS type command or open them in Notepad."},
    Text{18, 1, "Please read the QVRHELP file for the installation instructions. The author's"},
    Text{19, 1, "own instructions for TERRAVEX follow on the next page."},
    Text{24, 26, "Please press the space bar..."},
};

// Page 2: the author's steps for installing from DOS.
constexpr std::array kFromDosBands{
    Band{1, 1, 1, kLast, kWhiteOnBlue},
    Band{2, 23, 1, kLast, kBlueOnCyan},
    Band{24, 24, 1, kLast, kWhiteOnBlue},
};
constexpr std::array kFromDosTexts{
    Text{1, 1, "from the author..."},
    Text{3, 10, "**Install Terravex from DOS**"},
    Text{5, 8, "1. Make a sub-directory for the program on your hard drive, for example:"},
    Text{6, 14, "MD C:\\TERRAVEX"},
    Text{8, 7, "2. Copy the program's files from the floppy drive to the hard drive:"},
    Text{9, 13, "COPY A:*.* C:\\TERRAVEX"},
    Text{11, 6, "3. Unpack the program's files by running UNZIPME.EXE in that directory:"},
    Text{12, 12, "UNZIPME"},
    Text{14, 4, "4. Run the installation program TVINIT from that directory:"},
    Text{15, 10, "TVINIT"},
    Text{17, 2, "5. The install program asks you for some information:"},
    Text{18, 5, "Which directory holds Windows?"},
    Text{19, 8, "C:\\WINDOWS"},
    Text{20, 5, "Which directory holds the program?"},
    Text{21, 8, "C:\\TERRAVEX"},
    Text{24, 45, "press any key..."},
};

// Page 3: the author's steps inside Windows.
constexpr std::array kInWindowsBands{
    Band{1, 1, 1, kLast, kWhiteOnBlue},
    Band{2, 23, 1, kLast, kBlueOnCyan},
    Band{24, 24, 1, kLast, kWhiteOnBlue},
};
// Step 10 starts one column further left than steps 6 to 9, so that its words still begin at
// column 9, where the continuation lines start.
constexpr std::array kInWindowsTexts{
    Text{1, 1, "from the author..."},
    Text{4, 6, "Now install the program into Windows"},
    Text{6, 6, "6. Start Windows by typing WIN at the DOS prompt."},
    Text{8, 6, "7. Choose the NEW function of the Program Manager's File menu."},
    Text{10, 6, "8. Choose Program Item and click OK."},
    Text{12, 6, "9. Use the Browse option of the Program Item Properties dialog box to"},
    Text{13, 9, "search for the program."},
    Text{15, 5, "10. Find and select TERRAVEX.EXE in the sub-directory you made before and"},
    Text{16, 9, "click OK to install it."},
    Text{18, 6, "Installation is complete. Start the program by double-clicking its icon."},
    Text{24, 45, "press any key..."},
};

// Page 4: adding the program to a program group of an existing Windows installation.
constexpr std::array kProgramGroupBands{
    Band{1, 1, 1, kLast, kBlackOnCyan}, Band{1, 1, 1, 37, kBlueOnCyan},
    Band{2, 23, 1, kLast, kBlueOnGrey}, Band{24, 24, 1, kLast, kBlueOnCyan},
    Band{24, 24, 48, 73, kBlueOnGrey},
};
// The title's 37 characters and the prompt's 26, counting its outer blanks, match the bands at
// columns 1 to 37 and 48 to 73.
constexpr std::array kProgramGroupTexts{
    Text{1, 1, "ADDING AN ITEM TO A PROGRAM GROUP...."},
    Text{4, 2, "If the Windows application is already installed, the following steps add"},
    Text{5, 2, "TERRAVEX to the Program Manager:"},
    Text{7, 5, "1. Open the program group you want to add the program to."},
    Text{9, 5, "2. Choose New... from the Program Manager's File menu."},
    Text{11, 5, "3. Click OK when the dialog box opens."},
    Text{13, 5, "4. In the file selector, double-click the program, for example"},
    Text{14, 8, "TERRAVEX.EXE."},
    Text{16, 5, "5. Click Change Icon and use the View Next button until a suitable icon"},
    Text{17, 8, "shows, then click OK, and OK again."},
    Text{20, 2, "The program's icon now shows in the group you chose. Run the program by"},
    Text{21, 2, "double-clicking its icon."},
    Text{24, 48, " PRESS ANY KEY TO EXIT... "},
};

// Each Page only points at its arrays, which must therefore have static storage, as they do here.
// The order of the entries is the order of showing.
constexpr std::array kPages{
    Page{kDistributorBands, kDistributorTexts},
    Page{kFromDosBands, kFromDosTexts},
    Page{kInWindowsBands, kInWindowsTexts},
    Page{kProgramGroupBands, kProgramGroupTexts},
};

}  // namespace

std::span<const Page> Pages() {
    return kPages;
}

// Bands set only colours and texts set only characters, so a text takes on whatever colours lie
// beneath it. Cells that neither touches stay blank in the terminal's own colours.
LineCells RenderLine(const Page& page, int line) {
    LineCells cells{};
    for (const Band& band : page.bands) {
        if (line < band.firstLine || line > band.lastLine) {
            continue;
        }
        // Clamping keeps the index within the 80 cells; a band given as columns 0 to 90 would
        // paint 1 to 80.
        for (int column = std::max(band.firstColumn, 1);
             column <= std::min(band.lastColumn, kColumns); ++column) {
            cells[column - 1].colours = Colours(band.attribute);
        }
    }
    for (const Text& text : page.texts) {
        // A text that starts left of column 1 is dropped whole, because the loop below checks only
        // the right edge and column 0 would index before the array.
        if (text.line != line || text.column < 1) {
            continue;
        }
        int column = text.column;
        for (char character : text.text) {
            if (column > kColumns) {
                break;
            }
            cells[column - 1].character = character;
            ++column;
        }
    }
    return cells;
}

void DrawPage(Screen& screen, const Page& page) {
    screen.Clear(screen.Current());
    for (int line = 1; line <= kPageLines; ++line) {
        screen.WriteLine(line, RenderLine(page, line));
    }
}

}  // namespace insnotes
