#include "shell/maplink.h"

#include <optional>
#include <string>

#include "mapdata/mapfiles.h"
#include "mapdata/record.h"
#include "mapdata/recordops.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/pointer.h"
#include "mapview/roadwindow.h"
#include "platform/base/file.h"
#include "shell/mapswitch.h"

using namespace platform;

namespace {

// The linked map code of the item clicked last, read from its own record: the record buffer
// holds whatever was read since (a repaint reads every record it draws). Roads link nowhere.
std::optional<std::string> ClickedItemLink() {
    const mapview::DistanceState& clicked = mapview::Distances();
    if (clicked.clicked_database < 1 || clicked.clicked_database >= kDatabaseCount ||
        !mapdata::IsValidMapCode(mapdata::Session().code, kMapCodeCapacity))
        return std::nullopt;
    const std::string file =
        mapdata::RecordFileName(mapdata::Session().code, clicked.clicked_database);
    if (!FileExists(file))
        return std::nullopt;
    RecordBuffer record;
    const mapdata::ReadResult read =
        mapdata::ReadRecordFile(file, clicked.clicked_record,
                                mapdata::DatabaseRecordType(clicked.clicked_database), record);
    if (read.error != mapdata::RecordError::None)
        return std::nullopt;
    return record.map_code;
}

}  // namespace

bool IsOpenableMapLink(std::string_view code) {
    // A linked code holds up to 5 characters; one that is no map code names no map, rather
    // than being cut to some other map's code.
    return mapdata::IsValidMapCode(code, kMapCodeCapacity) &&
           FileExists(mapdata::SetupFileName(code));
}

void FollowMapLink(HWND hwnd) {
    if (mapview::Pointer().place_mode)
        return;
    const std::optional<std::string> code = ClickedItemLink();
    if (!code || !IsOpenableMapLink(*code))
        return;
    SwitchToMap(hwnd, *code);
}
