#pragma once
// Switching the main window to another map: what the map link and the Change Map dialog do.

#include <optional>
#include <string>

#include "platform/types.h"

namespace shell {

// Closes an open update dialog as its own Quit does, releases the road network and the query
// selection (with the scratch file of the map being left), closes the scale and legend windows
// (their menu checks go), sets `code` as the map code when given, loads the map session anew,
// tells the mini view to recompute and repaints. The code must have been checked by the caller.
void SwitchToMap(platform::HWND main_window, const std::optional<std::string>& code);

// A file of the map shown was replaced or changed by another program (mapdata/mapwatch.h): the
// map is loaded anew as a switch to it does (an open update dialog closes, the selection goes:
// its offsets name records of the old files), and the status lines say so. Called only where
// no dialog's loop runs.
void ReloadChangedMap(platform::HWND main_window);

}  // namespace shell
