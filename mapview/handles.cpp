/*
 * Keeps one shared set of handles; a new map cursor is recorded there before it shows.
 */
#include "mapview/handles.h"

#include "platform/cursor.h"

namespace mapview {

MainWindowHandles& Windows() {
    static MainWindowHandles handles;
    return handles;
}

void ShowMapCursor(const char* name) {
    Windows().map_cursor = platform::LoadCursor(name);
    platform::SetCursor(Windows().map_cursor);
}

}  // namespace mapview
