#include "tools/common/mapsetup.h"

#include <string>

#include "platform/base/profile.h"

namespace tvx {

std::array<mapdata::RecordType, mapdata::kDatabaseCount> ReadDatabaseTypes(std::string_view path) {
    // Read by the same rules as the program reads them, so that tvx checks each file as the
    // program will read it.
    std::array<mapdata::RecordType, mapdata::kDatabaseCount> types;
    for (int db = 0; db < mapdata::kDatabaseCount; ++db) {
        const int type = platform::GetPrivateProfileInt("dbtype", "type" + std::to_string(db), 0,
                                                        std::string(path));
        types[static_cast<std::size_t>(db)] = mapdata::TypeOfDatabase(db, type != 0 ? 1 : 0);
    }
    return types;
}

}  // namespace tvx
