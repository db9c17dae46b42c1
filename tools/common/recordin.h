#pragma once
// Reads every record of a record file for tvx, each with all its points (up to 200).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/record.h"
#include "tools/common/recordout.h"

namespace tvx {

// The records of the file in file order, deleted ones ("!" first) left out; empty with `error`
// set when the file cannot be read. Bytes after the last whole record are ignored.
std::optional<std::vector<OutRecord>> ReadRecordFileWhole(std::string_view path,
                                                          mapdata::RecordType type,
                                                          std::string& error);

}  // namespace tvx
