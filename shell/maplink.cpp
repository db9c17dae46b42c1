#include "shell/maplink.h"

#include <string>

#include "mapdata/mapfiles.h"
#include "platform/base/file.h"
#include "shell/mapswitch.h"
#include "shell/state.h"

using namespace platform;

bool IsOpenableMapLink(std::string_view code) {
    // A linked code holds up to 5 characters; one that is no map code names no map, rather
    // than being cut to some other map's code.
    return mapdata::IsValidMapCode(code, kMapCodeCapacity) &&
           FileExists(mapdata::SetupFileName(code));
}

void FollowMapLink(HWND hwnd) {
    if (Pointer().place_mode)
        return;
    const std::string code = Record().map_code;
    if (!IsOpenableMapLink(code))
        return;
    SwitchToMap(hwnd, code);
}
