#pragma once
// The mouse over the main map window: range mode, area selection, place mode and the ordinary
// click on a query item or a road.

#include <optional>

#include "mapdata/draw.h"
#include "mapdata/types.h"
#include "platform/types.h"

namespace mapview {

// Pointer modes. In range mode the anchor is the circle's base point and the end point the
// world point that fixes the radius; in area selection both are client points. x = -1 means
// none.
struct PointerState {
    bool range_mode = false;
    bool area_selection = false;  // the next drag copies a rectangle to the clipboard
    bool place_mode = false;      // set by the update dialogs: a click places their point
    mapdata::WorldPoint anchor{-1, 0};
    mapdata::WorldPoint end{-1, 0};
};
PointerState& Pointer();

// The range circle while both its base point and the point fixing its radius are set.
std::optional<mapdata::RangeCircle> RangeCircleShown();

// The pointer moved to `at` (client pixels): the map cursor, the range circle or area
// rectangle following it, and the coordinates on the ribbon.
void OnMapPointerMove(platform::HWND hwnd, platform::Point at);
// The left button went down at `at`: sets a range base point or area corner, places a point
// for the update dialog, or clicks the map.
void OnMapLeftButtonDown(platform::HWND hwnd, platform::Point at);
// The left button came up at `at`: fixes the range circle or copies the area to the clipboard.
void OnMapLeftButtonUp(platform::HWND hwnd, platform::Point at);
// The right button went down: the road window marks every road point.
void OnMapRightButtonDown(platform::HWND hwnd);

// The first entry of the query selection under client point `at`: inside the square of four
// zoomed pixels around it (right and bottom edges excluded); none without a selection.
std::optional<mapdata::SelectionEntry> SelectionEntryAt(platform::Point at);

// The ordinary click at `at`: the first query item under it goes to the ribbon and the update
// dialog as a pick; without one the road window looks for roads there.
void MapClick(platform::HWND hwnd, platform::Point at);

// Copies the rectangle between the anchor and end points (client pixels), as the screen shows
// it, to the clipboard as a bitmap. A rectangle without pixels (a click that did not move, a
// drag along a row or a column) copies nothing; nor does a clipboard that cannot be had. The
// clipboard then keeps what it held.
enum class AreaCopy { Posted, Empty, Refused };
AreaCopy CopyAreaToClipboard(platform::HWND hwnd);

// Pointer-mode commands of the menu and the ribbon.
// Paste to Clipboard: the next drag on the map copies its rectangle to the clipboard.
void StartAreaSelection();
// Set Range: arms range mode, or ends the range circle shown.
void ToggleRange(platform::HWND hwnd);
// Reset Distance: the next click starts measuring anew.
void ResetDistance();

}  // namespace mapview
