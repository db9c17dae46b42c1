// The ribbon's arithmetic: hit areas, commands per tool set, slots and boxes.
#include <gtest/gtest.h>

#include "resources/commandids.h"
#include "toolwindows/ribbonlayout.h"

using namespace platform;

namespace {

// left_arrow is compared only in rows whose button is the selector; the false in the other rows is
// filler that no check reads.
struct PressCase {
    int x;
    int button;
    bool left_arrow;
};

TEST(RibbonLayout, PressesFindTheirButton) {
    // The values sit on the borders of areas 31 pixels wide: x 30 is still button 1, 31 begins
    // button 2, and 7 x 31 = 217 begins button 8. That last area has no right border, so 1200
    // still gives 8. Its left arrow covers 16 columns, 217 to 232, and from 233 on a press belongs
    // to the right arrow.
    const PressCase cases[] = {
        {0, 1, false},   {30, 1, false},  {31, 2, false},   {185, 6, false}, {186, 7, false},
        {216, 7, false}, {217, 8, true},  {232, 8, true},   {233, 8, false}, {247, 8, false},
        {249, 8, false}, {400, 8, false}, {1200, 8, false},
    };
    for (const PressCase& c : cases) {
        EXPECT_EQ(toolwindows::ribbon::ButtonAt(c.x), c.button) << c.x;
        if (c.button == toolwindows::ribbon::kSelectorButton) {
            EXPECT_EQ(toolwindows::ribbon::OnLeftArrow(c.x), c.left_arrow) << c.x;
        }
    }
}

TEST(RibbonLayout, TheAlternateSetChangesButtonsThreeFiveAndSix) {
    // Index b - 1 holds the command of button b. The closing 0 belongs to button 8, the selector,
    // which has no command in either set.
    const int standard[] = {
        cmd::kQueryDatabase, cmd::kQueryMap,       cmd::kSetRange,  cmd::kResetDistance,
        cmd::kUpdateMap,     cmd::kUpdateDatabase, cmd::kWipeClear, 0};
    const int alternate[] = {
        cmd::kQueryDatabase,    cmd::kQueryMap,      cmd::kClickOnLabels, cmd::kResetDistance,
        cmd::kPasteToClipboard, cmd::kSelectOverlay, cmd::kWipeClear,     0};
    for (int b = 1; b <= 8; ++b) {
        EXPECT_EQ(toolwindows::ribbon::ButtonCommand(b, false), standard[b - 1]) << b;
        EXPECT_EQ(toolwindows::ribbon::ButtonCommand(b, true), alternate[b - 1]) << b;
    }
}

TEST(RibbonLayout, SlotsTakeTheirPictures) {
    for (int slot = 1; slot <= toolwindows::ribbon::kSlotCount; ++slot) {
        EXPECT_EQ(toolwindows::ribbon::PictureName(slot, false), "bm" + std::to_string(slot));
    }
    // Each changed button appears twice, as its normal slot and as the pressed slot 8 higher: 3
    // with 11, 5 with 13, 6 with 14. A slot missing here keeps its own number.
    const std::pair<int, int> alternate[] = {{3, 22},  {11, 25}, {5, 20},
                                             {13, 23}, {6, 21},  {14, 24}};
    for (int slot = 1; slot <= toolwindows::ribbon::kSlotCount; ++slot) {
        int expected = slot;
        for (const auto& [s, number] : alternate) {
            if (s == slot)
                expected = number;
        }
        EXPECT_EQ(toolwindows::ribbon::PictureNumber(slot, true), expected) << slot;
    }
    // A pressed slot is the button plus 8, so 3 gives 11. Only the selector has two: 16 for the
    // right arrow and 17 for the left.
    EXPECT_EQ(toolwindows::ribbon::PressedSlot(3, false), 11);
    EXPECT_EQ(toolwindows::ribbon::PressedSlot(8, false), 16);
    EXPECT_EQ(toolwindows::ribbon::PressedSlot(8, true), 17);
}

TEST(RibbonLayout, BoxesOfAWindow650Wide) {
    using toolwindows::ribbon::Box;
    EXPECT_EQ(toolwindows::ribbon::SplitX(650), 500);
    EXPECT_EQ(toolwindows::ribbon::BoxRect(Box::Database, 650), (Rect{249, 0, 350, 15}));
    EXPECT_EQ(toolwindows::ribbon::BoxRect(Box::Zoom, 650), (Rect{249, 15, 350, 30}));
    EXPECT_EQ(toolwindows::ribbon::BoxRect(Box::Coordinates, 650), (Rect{250, 15, 350, 30}));
    EXPECT_EQ(toolwindows::ribbon::BoxRect(Box::Status1, 650), (Rect{350, 0, 500, 15}));
    EXPECT_EQ(toolwindows::ribbon::BoxRect(Box::Status2, 650), (Rect{500, 0, 650, 15}));
    EXPECT_EQ(toolwindows::ribbon::BoxRect(Box::Status3, 650), (Rect{350, 15, 500, 30}));
    EXPECT_EQ(toolwindows::ribbon::BoxRect(Box::Status4, 650), (Rect{500, 15, 650, 30}));
    // The text's distance from its box's left edge is not constant: 5 pixels for the database (249
    // to 254), 4 for the coordinates (250 to 254) and the status lines.
    EXPECT_EQ(toolwindows::ribbon::TextOrigin(Box::Database, 650), (Point{254, 1}));
    EXPECT_EQ(toolwindows::ribbon::TextOrigin(Box::Coordinates, 650), (Point{254, 16}));
    EXPECT_EQ(toolwindows::ribbon::TextOrigin(Box::Status1, 650), (Point{354, 1}));
    EXPECT_EQ(toolwindows::ribbon::TextOrigin(Box::Status2, 650), (Point{504, 1}));
    EXPECT_EQ(toolwindows::ribbon::TextOrigin(Box::Status4, 650), (Point{504, 16}));
    // An odd width: the split truncates toward zero.
    EXPECT_EQ(toolwindows::ribbon::SplitX(651), 500);
    // The split is midway between 350 and the width, (350 + 300) / 2 = 325, without a lower limit:
    // below a width of 350 it falls beyond the window's right edge.
    EXPECT_EQ(toolwindows::ribbon::SplitX(300), 325);
}

}  // namespace
