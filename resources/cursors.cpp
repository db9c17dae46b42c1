// The program's cursors, drawn as pixel grids: '#' black, 'o' white, '.' transparent.
#include <array>
#include <string_view>

#include "platform/cursor.h"
#include "resources/resources_internal.h"

using namespace platform;

namespace resources {

namespace {

// A thin cross with a white halo, for pointing at a spot of the map.
constexpr std::array<std::string_view, 17> kCrosshair{
    ".......ooo.......", ".......o#o.......", ".......o#o.......", ".......o#o.......",
    ".......o#o.......", ".......o#o.......", "oooooooo.oooooooo", "o######...######o",
    "oooooooo.oooooooo", ".......o#o.......", ".......o#o.......", ".......o#o.......",
    ".......o#o.......", ".......o#o.......", ".......o#o.......", ".......ooo.......",
    ".................",
};

// An open hand, for dragging the mini view's rectangle.
constexpr std::array<std::string_view, 16> kHand{
    "......##........", "..##.#oo###.....", ".#oo##oo#oo#....", ".#oo##oo#oo#.#..",
    "..#oo#oo#oo##o#.", "..#oo#oo#oo#oo#.", ".##o#oooooo#oo#.", "#oo##ooooooooo#.",
    "#ooo#oooooooo#..", ".#ooooooooooo#..", "..#oooooooooo#..", "..#ooooooooo#...",
    "...#oooooooo#...", "....#oooooo#....", ".....#oooooo#...", ".....########...",
};

// A circle around a cross: range mode before the base point is set.
constexpr std::array<std::string_view, 17> kRange1{
    "......ooooo......", "....oo#####oo....", "...o##.ooo.##o...", "..o#..o.#.o..#o..",
    ".o#.....#.....#o.", ".o#.....#.....#o.", "o#......#......#o", "o#o.....#.....o#o",
    "o#.#####.#####.#o", "o#o.....#.....o#o", "o#......#......#o", ".o#.....#.....#o.",
    ".o#.....#.....#o.", "..o#..o.#.o..#o..", "...o##.ooo.##o...", "....oo#####oo....",
    "......ooooo......",
};

// A cross with an arrow to the right: range mode while the radius is dragged.
constexpr std::array<std::string_view, 17> kRange2{
    "........o........", ".......o#o.......", ".......o#o.......", ".......o#o.......",
    ".......o#o....o..", ".......o#o....#o.", "oooooooo#ooooo##o", "o######...#######",
    "oooooooo#ooooo##o", ".......o#o....#o.", ".......o#o....o..", ".......o#o.......",
    ".......o#o.......", ".......o#o.......", ".......o#o.......", "........o........",
    ".................",
};

// A corner mark: the first corner of the rectangle copied to the clipboard.
constexpr std::array<std::string_view, 16> kPaste{
    "ooooooooooo.....", "o#########o.....", "o#ooooooooo.....", "o#o.............",
    "o#o.............", "o#o.....#.......", "o#o.....#.......", "o#o...#####.....",
    "o#o.....#.......", "o#o.....#.......", "ooo.............", "................",
    "................", "................", "................", "................",
};

// A pin whose tip marks the spot: place mode, the next click places the dialog's item.
constexpr std::array<std::string_view, 16> kPlace{
    ".....oooooo.....", "....o######o....", "...o########o...", "..o###oo####o...",
    "..o##o..o###o...", "..o##o..o###o...", "..o###oo####o...", "...o########o...",
    "....o######o....", ".....o####o.....", "......o##o......", "......o##o......",
    ".......o#o......", ".......o#o......", "........#.......", "................",
};

}  // namespace

void RegisterCursors() {
    RegisterCursorResource("CROSSHAIR", {17, 17, {8, 7}, kCrosshair});
    RegisterCursorResource("HAND", {16, 16, {7, 7}, kHand});
    RegisterCursorResource("RANGE1", {17, 17, {8, 8}, kRange1});
    RegisterCursorResource("RANGE2", {17, 17, {8, 7}, kRange2});
    RegisterCursorResource("PASTE", {16, 16, {1, 1}, kPaste});
    RegisterCursorResource("PLACE", {16, 16, {8, 14}, kPlace});
}

}  // namespace resources
