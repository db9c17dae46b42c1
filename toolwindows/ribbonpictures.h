#pragma once
// The ribbon's image table and font: loaded for the tool set when the ribbon is created (and
// again when the tool set changes), released when it goes.

#include "platform/dc.h"

namespace toolwindows::ribbon {

// Releases what the ribbon held, then makes its font and fills the 17 slots for the tool set.
void LoadRibbonResources(bool alternate);
void ReleaseRibbonResources();
// Draws the picture of `slot` (1 to 17) at `at`, its top-left 31 x 29 pixels; an empty slot
// draws nothing.
void DrawSlot(platform::DrawingContext& dc, int slot, platform::Point at);
// The ribbon font: the smallest "Helv", 13 pixels high.
platform::Font RibbonFont();

}  // namespace toolwindows::ribbon
