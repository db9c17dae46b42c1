#pragma once
// What the parts of an action run share: the maps the run plays on, the settings it starts with,
// and small helpers for dialogs and for the texts the record writer keeps.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/types.h"
#include "tests/randomactions/filechecks.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/harness.h"

namespace randomactions {

// The maps: usc and abc link to each other (the sites of program_maps.h and the shops of
// abc); New Map may install nw and nw1, whose files would overlap (nw1's roads are nw10.fil).
// Longest code first, so that a file goes to the longest code it begins with.
extern const std::vector<std::string> kCodes;

// WIN.INI of the run: the PDF driver writes into the working directory.
inline constexpr std::string_view kWinIni = "[windows]\ndevice=Terravex PDF,pdf,map.pdf\n";
inline constexpr std::string_view kPdf = "map.pdf";

// Writes the maps, their catalogue and usc's address index into the working directory.
void WriteFixtureMaps(const ProgramHarness& h);

// A text as the record writer keeps it: cut to its capacity, "|" and zero bytes made blanks,
// never empty; a name's leading deletion mark made a blank too.
std::string Stored(std::string text, std::size_t capacity, bool name);
// A coordinate as the record writer keeps it: at most 31743.
std::int16_t StoredCoordinate(int v);
// The point of an entry "(x=12,y=34)" of the map update dialog's list.
std::optional<mapdata::WorldPoint> ListedPoint(const std::string& entry);
// The same name, texts, link and points.
bool SameRecord(const StoredRecord& a, const StoredRecord& b);

// A dialog step that clicks the control when the dialog and an enabled control are there.
DialogStep ClickIfThere(int id);
// The last steps of a modal dialog: the way out that `choice` gives (its OK, Enter, Esc or its
// Cancel), then Cancel in case it is still open.
void AddEnding(std::deque<DialogStep>& steps, std::uint32_t choice, int ok, int cancel);

}  // namespace randomactions
