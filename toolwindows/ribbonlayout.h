#pragma once
// Where the command ribbon puts its buttons, boxes and texts, which command each button sends
// and which picture fills each slot of its image table. Plain arithmetic, no window work.

#include <string>

#include "platform/types.h"

namespace toolwindows::ribbon {

inline constexpr int kHeight = 30;        // the ribbon's height
inline constexpr int kButtonWidth = 31;   // buttons stand 31 pixels apart
inline constexpr int kButtonHeight = 29;  // the part of a picture that is shown
inline constexpr int kButtonCount = 8;
inline constexpr int kSelectorButton = 8;  // the database selector with its two arrows
inline constexpr int kSlotCount = 17;      // slots 1-8 normal, 9-16 pressed, 17 left arrow pressed
inline constexpr int kBoxesLeft = 249;     // the database and zoom boxes start here
inline constexpr int kStatusLeft = 350;    // the first column of status lines starts here
inline constexpr int kMaxText = 49;        // bytes of a text the ribbon shows

// The x where the second column of status lines starts, for a main client width `width`.
int SplitX(int width);

// The button (1 to 8) under a press at x; everything right of the seventh button is the
// database selector.
int ButtonAt(int x);
// True when a press at x on the database selector hits its left arrow.
bool OnLeftArrow(int x);
// The command a release of `button` sends in the given tool set; 0 for the database selector.
int ButtonCommand(int button, bool alternate);
// Where the picture of `button` goes.
platform::Point ButtonOrigin(int button);
// The slot of the pressed picture of `button`.
int PressedSlot(int button, bool left_arrow);
// The number of the picture resource ("bm" + number) that fills `slot` (1 to 17).
int PictureNumber(int slot, bool alternate);
std::string PictureName(int slot, bool alternate);

// The boxes of the right part. Coordinates redraws only its part of the zoom box.
enum class Box { Database, Zoom, Coordinates, Status1, Status2, Status3, Status4 };
// The box's rectangle for a main client width `width`.
platform::Rect BoxRect(Box box, int width);
// Where the box's text starts.
platform::Point TextOrigin(Box box, int width);
// Where the box's text may draw: the box less its outline.
platform::Rect TextClip(Box box, int width);
// The colour of the box's text.
platform::Rgb TextColor(Box box);

}  // namespace toolwindows::ribbon
