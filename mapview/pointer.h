#pragma once
// The mouse over the main map window: range mode, area selection, place mode and the ordinary
// click on a query item or a road.

#include "platform/types.h"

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

// The ordinary click at `at`: the first query item under it goes to the ribbon and the update
// dialog; without one the road window looks for roads there.
void MapClick(platform::HWND hwnd, platform::Point at);

// Copies the rectangle between the anchor and end points (client pixels), as the screen shows
// it, to the clipboard as a bitmap.
void CopyAreaToClipboard(platform::HWND hwnd);
