#pragma once
// Printing the vector map on one page of the default printer, and the printer's set-up.

#include "mapdata/draw.h"
#include "platform/forward.h"
#include "platform/message.h"
#include "platform/types.h"

namespace printing {

// Command 95: prints the whole map with the query selection, the title and, when their
// windows are shown, the legend and the scale; a painted map is refused on the status lines.
void PrintMap(platform::HWND owner);

// Command 96 and the start-up probe. Probe: 1 when the WIN.INI device entry names a built-in
// driver with a set-up dialog, else 0. Otherwise shows the driver's dialog: 1 when confirmed
// (the settings are kept for the next jobs on that device), 0 when cancelled or no driver.
int PrinterSetup(platform::HWND owner, bool probe = false);

// The print factors for a square map area of `side` printer pixels: side / map width and
// side / map height in single precision; an empty extent counts as one unit.
mapdata::PrintFactors PrintFactorsFor(int side, platform::Size extent);

// True when a usable printer is configured: the print commands are offered only then.
bool PrinterAvailable();

// The Print Map dialog's procedure: any command aborts the job.
platform::LRESULT PRINTDLGPROC(platform::HWND dialog, platform::UINT message,
                               platform::WPARAM wParam, platform::LPARAM lParam);
// Called by the printer job before each band: takes the waiting messages; false to stop.
bool ABORTPROC();

}  // namespace printing
