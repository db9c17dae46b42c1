#include "catalogue/newmapfiles.h"

#include <array>

#include "mapdata/mapfiles.h"
#include "mapdata/record.h"
#include "mapdata/types.h"
#include "platform/base/file.h"
#include "platform/base/profile.h"

using namespace platform;

namespace catalogue {

namespace {

// The database number that `digits` names in a record file's name ("0" to "25", no leading
// zero), or -1.
int DatabaseNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == '0'))
        return -1;
    int n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n < mapdata::kDatabaseCount ? n : -1;
}

bool MapExists(std::string_view code) {
    return FileExists(mapdata::SetupFileName(code)) || FileExists(mapdata::RecordFileName(code, 0));
}

}  // namespace

std::optional<std::string> MapSharingRecordFiles(std::string_view code) {
    for (int db = 0; db < mapdata::kDatabaseCount; ++db) {
        const std::string stem = std::string(code) + std::to_string(db);
        for (std::size_t cut = 1; cut < stem.size(); ++cut) {
            const std::string_view other = std::string_view(stem).substr(0, cut);
            if (other != code && DatabaseNumber(std::string_view(stem).substr(cut)) >= 0 &&
                MapExists(other))
                return std::string(other);
        }
    }
    return std::nullopt;
}

bool WriteNewMapSetup(std::string_view code, std::string_view name, bool painted) {
    // One rewrite of the whole file: a kill or a full disk leaves no setup file, never one
    // without its width, height or scale that the next New Map would keep.
    const std::array<ProfileEntry, 7> keys{{
        {"name", std::string(name)},
        {"unit", "<none>"},
        {"bitmap", painted ? "1" : "0"},
        {"Zoom", "1"},
        {"scale", "1"},
        {"height", "1341"},
        {"width", "1650"},
    }};
    return WritePrivateProfileSection("setup", keys, mapdata::SetupFilePath(code));
}

bool CreateDefaultRoadFile(std::string_view code) {
    ReplacementFile road(mapdata::RecordFileName(code, 0));
    if (!road.IsOpen())
        return false;
    mapdata::RecordBuffer record;
    record.name = "default";
    const std::array<mapdata::WorldPoint, 1> point{mapdata::WorldPoint{1, 1}};
    mapdata::RecordWriter writer(road.file(), mapdata::RecordType::MultiPoint);
    if (writer.Append(record, point).error != mapdata::RecordError::None)
        return false;
    return road.Commit();
}

}  // namespace catalogue
