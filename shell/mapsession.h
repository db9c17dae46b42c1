#pragma once
// The map session: everything held about the map shown, built from the map's files.

#include <string>

#include "platform/forward.h"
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

// Greys the commands that would write into the files of a map shown read-only (and Find
// Address without an index), and enables them otherwise.
void ApplyMapAccess(platform::HMENU menu);

// Gives up the lock of the map shown (mapdata/maplock.h): the tests boot the program many
// times in one process.
void ReleaseMapHold();

}  // namespace shell
