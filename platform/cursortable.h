#pragma once
// Inside the layer only: the cursors in memory.

#include <string>
#include <vector>

#include "platform/cursor.h"

namespace platform::detail {

enum class CursorKind { Arrow, Hourglass, Grid };

struct CursorData {
    std::string name;
    CursorKind kind = CursorKind::Arrow;
    int width = 0;
    int height = 0;
    Point hot_spot;
    std::vector<std::string> rows;  // as in the template
    friend bool operator==(const CursorData&, const CursorData&) = default;
};

// The cursor, or nullptr.
const CursorData* FindCursor(HCURSOR cursor);
// Forgets every cursor resource and makes the arrow current again.
void ResetCursors();

}  // namespace platform::detail
