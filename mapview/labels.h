#pragma once
// Click-on labels: a dot and a name drawn over the main window where a road or query item was
// clicked. A second click on a labelled point takes its labels away again.

#include <string>
#include <string_view>
#include <vector>

#include "mapdata/types.h"

#include "platform/dc.h"
#include "platform/types.h"

namespace mapview {

// One click-on label: a road's name written on the map where it was clicked.
struct Label {
    mapdata::WorldPoint at;
    std::string name;  // at most 19 bytes
};
inline constexpr int kMaxLabels = 199;

// The labels placed by clicks while Click-On Labels is on.
struct LabelTable {
    std::vector<Label> entries;  // labels 1 to kMaxLabels at the indices 0 to 198
    // Set when the first label of a click took labels away (a click on a labelled point): the
    // second label of the same click then goes too.
    bool removed = false;
};
LabelTable& Labels();

inline constexpr platform::Rgb kLabelColor{10, 50, 150};
inline constexpr platform::Rgb kRaisedLabelColor{150, 0, 30};

// DrawLabels modes.
inline constexpr int kDrawAllLabels = 0;     // draw every label
inline constexpr int kFirstLabelAdded = 1;   // the first label of a click: toggle at its point
inline constexpr int kSecondLabelAdded = 2;  // the second label of the same click

// Adds a label at the world point with the name cut to 19 bytes: one more label, but never
// more than 199; a full table has its last label replaced.
void AddLabel(mapdata::WorldPoint at, std::string_view name);

// Draws, toggles or drops labels on the main window `map_window` as `mode` says.
void DrawLabels(platform::HWND map_window, int mode);

// Draws every label with `dc`, a context of the main window (its paint uses this).
void DrawAllLabels(platform::DrawingContext& dc);

}  // namespace mapview
