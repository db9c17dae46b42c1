#pragma once
// The hidden road window: it owns the map-point table for the life of a map session and
// answers two requests of the main window: WM_COMMAND 997 with a click point (the roads under
// it, their names, labels and the distance from the last click) and WM_COMMAND 999 (mark every
// road point on the map).

#include <cstdint>

#include "mapdata/types.h"
#include "platform/types.h"

namespace mapview {

// Distance measuring: the road window measures each leg; the main window and the Reset
// Distance command start it again.
struct DistanceState {
    mapdata::WorldPoint base{-1, 0};  // where the next leg counts from; x = -1: none
    std::int16_t total = 0;           // the running total in world units; wraps past 32767
};
DistanceState& Distances();

platform::LRESULT ROADPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                           platform::LPARAM lParam);

}  // namespace mapview
