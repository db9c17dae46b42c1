#pragma once
// Replacing a map's files as one: the journal and its finishing lie in mapdata/mapcommit.h,
// which Terravex shares (it finishes a journal a killed run left before it opens the map).

#include "mapdata/mapcommit.h"

namespace tvx {

using mapdata::FilesOfMap;
using mapdata::FinishPendingCommit;
using mapdata::IsFileOfMap;
using mapdata::MapCommit;

}  // namespace tvx
