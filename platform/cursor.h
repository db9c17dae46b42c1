#pragma once
// Cursors: the system's arrow and hourglass, and cursor resources drawn as small pixel grids.
// The current cursor is shown over every window of the program.

#include <span>
#include <string>
#include <string_view>

#include "platform/forward.h"

namespace platform {

// A cursor resource: `height` rows of `width` characters each, one per pixel:
//   '#' black, 'o' white, '.' transparent, '~' inverts the screen under it.
struct CursorTemplate {
    int width = 0;
    int height = 0;
    Point hot_spot;  // the pixel that points
    std::span<const std::string_view> rows;
};

// The names of the system cursors for LoadCursor.
inline constexpr std::string_view IDC_ARROW = "*arrow";
inline constexpr std::string_view IDC_WAIT = "*hourglass";

// Largest cursor a resource may draw.
inline constexpr int kMaxCursorSize = 64;

// Makes a cursor resource loadable by name (matched without regard to case). False when the
// name is taken or empty, or the grid does not match its size, holds an unknown character,
// exceeds kMaxCursorSize or puts the hot spot outside.
bool RegisterCursorResource(std::string_view name, const CursorTemplate& cursor);
// The cursor of that name (IDC_ARROW, IDC_WAIT or a resource); the same name gives the same
// handle. 0 when there is none.
HCURSOR LoadCursor(std::string_view name);
// Makes the cursor current (0: the system arrow); returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The name the cursor was loaded by ("" for 0 or an unknown handle).
std::string CursorName(HCURSOR cursor);

}  // namespace platform
