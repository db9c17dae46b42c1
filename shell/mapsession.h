#pragma once
// The map session: everything held about the map shown, built from the map's files.

#include <string>

#include "platform/types.h"

namespace shell {

// Builds the session for the current map code into the main window `hwnd`. full: a new map
// (setup, roads, road window, thumbnail); otherwise a zoom change (picture and scroll ranges).
void LoadMapSession(platform::HWND hwnd, bool full);
// A mini view made after the main window was resized shows the whole map: the thumbnail is
// drawn again for the client size `client` (the reference client size from then on) when it
// was made for another.
void FitThumbnailToClient(platform::Size client);
// Reads the map setup file into the session and the database table, and loads the roads.
void ReadMapSetup(platform::HWND hwnd);

}  // namespace shell
