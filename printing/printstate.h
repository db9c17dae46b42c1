#pragma once
// What printing keeps between and during jobs.

#include <optional>

#include "mapdata/draw.h"
#include "platform/forward.h"
#include "platform/printer.h"

namespace printing {

struct PrintJobState {
    // The settings confirmed at the last set-up; none at start, dropped when the device
    // entry names another device.
    std::optional<platform::PrinterSettings> kept_settings;
    bool aborted = false;       // the user pressed Abort; cleared at the start of each job
    platform::HWND dialog = 0;  // the Print Map dialog while it exists
    platform::HWND owner = 0;   // the window that owns the Print Map dialog
    // While a page is printed: world points map to printer pixels as (x * fx, y * fy). Both 0
    // otherwise.
    mapdata::PrintFactors factors;
};

PrintJobState& JobState();

}  // namespace printing
