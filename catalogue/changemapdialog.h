#pragma once
// The Change Map dialog (GUIDE): lists the maps of the catalogue guide.ini and tells its
// caller which one was chosen.

#include <optional>
#include <string>

#include "platform/forward.h"

namespace catalogue {

// What OK in the dialog chose: the map code of the name selected, or none when no name was
// selected (the current map is loaded anew).
struct MapChoice {
    std::optional<std::string> code;
};

platform::LRESULT GUIDEDLGPROC(platform::HWND dialog, platform::UINT message,
                               platform::WPARAM wParam, platform::LPARAM lParam);
// Reads the catalogue and runs the dialog modally over the main window `owner` (command 16):
// the choice on OK, none on Cancel. A catalogue that cannot be read is a fatal error, and no
// choice. A code given is a valid map code.
std::optional<MapChoice> RunChangeMapDialog(platform::HWND owner);

}  // namespace catalogue
