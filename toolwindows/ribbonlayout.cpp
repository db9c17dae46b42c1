/*
 * Translates between x positions, button numbers, picture slots and commands, and works out the
 * rectangles, text positions and colours of the boxes. The functions keep no state: the same
 * arguments give the same result, and the client width is passed in. Buttons and slots count from
 * 1. TextOrigin and TextClip build on BoxRect, so a box that is moved there takes its text along.
 */
#include "toolwindows/ribbonlayout.h"

#include <algorithm>
#include <array>

#include "resources/commandids.h"

using namespace platform;

namespace toolwindows::ribbon {

namespace {

constexpr int kLeftArrowWidth = 16;
constexpr int kRowHeight = 15;  // each box is one of two rows
constexpr int kTextInset = 4;   // a text starts 4 pixels inside its box
constexpr int kFirstColumnInset = 5;

struct ButtonCommands {
    int standard;
    int alternate;
};
// Indexed by button - 1. The two sets differ at buttons 3, 5 and 6, the same ones whose pictures
// PictureNumber swaps, so both places must change together.
constexpr std::array<ButtonCommands, 7> kCommands{{
    {cmd::kQueryDatabase, cmd::kQueryDatabase},
    {cmd::kQueryMap, cmd::kQueryMap},
    {cmd::kSetRange, cmd::kClickOnLabels},
    {cmd::kResetDistance, cmd::kResetDistance},
    {cmd::kUpdateMap, cmd::kPasteToClipboard},
    {cmd::kUpdateDatabase, cmd::kSelectOverlay},
    {cmd::kWipeClear, cmd::kWipeClear},
}};

}  // namespace

// Width 750 gives 400 / 2 + 350 = 550. An odd pixel goes to the second column: 751 also gives 550.
int SplitX(int width) {
    return (width - kStatusLeft) / 2 + kStatusLeft;
}

// x 0 to 30 is button 1 and 31 is button 2; x 500 would be 17 and is capped to 8.
int ButtonAt(int x) {
    return std::min(x / kButtonWidth + 1, kButtonCount);
}

// The selector starts at 7 x 31 = 217, so x 217 to 232 is the left arrow. Positions left of the
// selector also pass, so ask ButtonAt first.
bool OnLeftArrow(int x) {
    return x - (kSelectorButton - 1) * kButtonWidth < kLeftArrowWidth;
}

int ButtonCommand(int button, bool alternate) {
    // Also keeps the index below inside the table's seven entries.
    if (button < 1 || button >= kSelectorButton)
        return 0;
    const ButtonCommands& c = kCommands[std::size_t(button - 1)];
    return alternate ? c.alternate : c.standard;
}

Point ButtonOrigin(int button) {
    return {(button - 1) * kButtonWidth, 0};
}

// Pressed pictures follow the eight normal ones, so button 5 gives 13; the selector's left arrow
// has the extra last slot.
int PressedSlot(int button, bool left_arrow) {
    return button == kSelectorButton && left_arrow ? kSlotCount : button + kButtonCount;
}

// The alternate set swaps the normal and pressed pictures of three buttons: slots 5, 6 and 3 take
// 20 to 22, and their pressed slots 13, 14 and 11 take 23 to 25. Other slots use their own number,
// so slot 13 is "bm23" in the alternate set and "bm13" in the standard one.
int PictureNumber(int slot, bool alternate) {
    if (alternate) {
        switch (slot) {
            case 3:
                return 22;
            case 11:
                return 25;
            case 5:
                return 20;
            case 13:
                return 23;
            case 6:
                return 21;
            case 14:
                return 24;
            default:
                break;
        }
    }
    return slot;
}

std::string PictureName(int slot, bool alternate) {
    return "bm" + std::to_string(PictureNumber(slot, alternate));
}

Rect BoxRect(Box box, int width) {
    const int m = SplitX(width);
    switch (box) {
        case Box::Database:
            return {kBoxesLeft, 0, kStatusLeft, kRowHeight};
        case Box::Zoom:
            return {kBoxesLeft, kRowHeight, kStatusLeft, kHeight};
        case Box::Coordinates:
            // Starts one pixel inside the zoom box, so redrawing the coordinates leaves that box's
            // left edge standing.
            return {kBoxesLeft + 1, kRowHeight, kStatusLeft, kHeight};
        case Box::Status1:
            return {kStatusLeft, 0, m, kRowHeight};
        case Box::Status2:
            return {m, 0, width, kRowHeight};
        case Box::Status3:
            return {kStatusLeft, kRowHeight, m, kHeight};
        case Box::Status4:
            return {m, kRowHeight, width, kHeight};
    }
    // Reached only by a value that is not one of the enumerators.
    return {};
}

Point TextOrigin(Box box, int width) {
    const Rect r = BoxRect(box, width);
    switch (box) {
        case Box::Database:
        case Box::Zoom:
        case Box::Coordinates:
            // The first column's texts line up with each other, whichever box was drawn.
            return {kBoxesLeft + kFirstColumnInset, r.top + 1};
        default:
            return {r.left + kTextInset, r.top + 1};
    }
}

Rect TextClip(Box box, int width) {
    // The coordinates share the zoom box, whose outline starts one pixel further left.
    const Rect r = BoxRect(box == Box::Coordinates ? Box::Zoom : box, width);
    // For Status1 at width 750, the box (350, 0, 550, 15) gives the clip (351, 1, 549, 14).
    return {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

Rgb TextColor(Box box) {
    switch (box) {
        case Box::Database:
        case Box::Coordinates:
            return {0, 128, 128};
        case Box::Zoom:
            return {0, 0, 200};
        default:
            return {10, 50, 180};
    }
}

}  // namespace toolwindows::ribbon
