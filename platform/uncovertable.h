#pragma once
// Inside the layer only: the window table's side of repainting what a child window uncovers.

#include "platform/windowtable.h"

namespace platform::detail {

// Invalidates the parts of the child's earlier siblings (those under it) that it covers.
void InvalidateSiblingsUnder(const WindowEntry& child);

}  // namespace platform::detail
