#pragma once
// What tvx needs from a map's setup file "<code>.ini": the type of each database, from
// section [dbtype], keys type0 ... type25. A missing file, section or key reads as 0
// (single-point); database 0, the road file, is multi-point whatever the file says.

#include <array>
#include <string_view>

#include "mapdata/record.h"
#include "mapdata/types.h"

namespace tvx {

// The record types of the databases of the map whose setup file is at `path`.
std::array<mapdata::RecordType, mapdata::kDatabaseCount> ReadDatabaseTypes(std::string_view path);

}  // namespace tvx
