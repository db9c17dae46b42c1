#include "shell/maplink.h"

#include <optional>
#include <string>

#include "mapdata/mapfiles.h"
#include "mapdata/record.h"
#include "mapdata/recordops.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/pointer.h"
#include "platform/base/file.h"
#include "shell/mapswitch.h"

using namespace platform;

namespace shell {

namespace {

// The linked map code of the query item under the double-click, read from its own record.
// Roads link nowhere, and neither does a spot without an item.
std::optional<std::string> LinkUnder(Point at) {
    const std::optional<mapdata::SelectionEntry> entry = mapview::SelectionEntryAt(at);
    const mapdata::MapSession& session = mapdata::Session();
    if (!entry || entry->database < 1 || entry->database >= mapdata::kDatabaseCount ||
        !mapdata::IsValidMapCode(session.code, mapdata::kMapCodeCapacity))
        return std::nullopt;
    const std::string file = mapdata::RecordFileName(session.code, entry->database);
    if (!FileExists(file))
        return std::nullopt;
    mapdata::RecordBuffer record;
    const mapdata::ReadResult read = mapdata::ReadRecordFile(
        file, entry->record, mapdata::DatabaseRecordType(entry->database), record);
    if (read.error != mapdata::RecordError::None)
        return std::nullopt;
    return record.map_code;
}

}  // namespace

bool IsOpenableMapLink(std::string_view code) {
    // A linked code holds up to 5 characters; one that is no map code names no map, rather
    // than being cut to some other map's code.
    return mapdata::IsValidMapCode(code, mapdata::kMapCodeCapacity) &&
           FileExists(mapdata::SetupFileName(code));
}

void FollowMapLink(HWND hwnd, Point at) {
    if (mapview::Pointer().place_mode)
        return;
    const std::optional<std::string> code = LinkUnder(at);
    if (!code || !IsOpenableMapLink(*code))
        return;
    SwitchToMap(hwnd, *code);
}

}  // namespace shell
