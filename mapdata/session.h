#pragma once
// The map session: what the files of the map shown say, held while it is shown. The shell
// builds it when a map is opened (the setup file through ReadSetupFile below, the roads into
// the map-point table); every part of the program reads it, and the dialogs that change the
// map's setup write their part back. The pictures made from the map are mapdata/pictures.h's.

#include <string>
#include <string_view>

#include "mapdata/types.h"
#include "platform/types.h"

namespace mapdata {

inline constexpr std::string_view kDefaultMapCode = "usc";

struct MapSession {
    std::string code{kDefaultMapCode};      // prefixes every file of the map (3 bytes at most)
    std::string map_name = "default";       // [setup] name, the caption's second word
    std::string unit_name = "*Undefined*";  // [setup] unit; Set Scale replaces it
    std::int16_t scale = 1;                 // world units per distance unit
    bool painted = false;                   // [setup] bitmap: a painted map
    bool locked = false;                    // [setup] lock: roads may not be edited
    // Another program may write the map (another Terravex has it, or a journal of tvx could not
    // be finished): nothing is written into its files (mapdata/maplock.h).
    bool read_only = false;
    platform::Size extent{11, 11};  // world units (vector) or map bitmap pixels at the zoom
    int color_count = 4;            // the painted picture's colours; 4 for a vector map
    mapdata::DatabaseTable databases{};
    int current_database = 1;  // 1 to 24: the database the ribbon shows and the editors use
    bool loaded = false;       // a full load has read the map setup
    // The main window's client size the thumbnail was drawn for: at the last full load, or
    // when the mini view was made again after a resize.
    platform::Size reference_client;
};

// The session of the map shown; one for the program (and for tvx's map at a time).
MapSession& Session();

// The path of the current map's setup file in the working directory.
std::string SetupFilePath();
// The name of database n (0 to 25) of the current map, at most 19 bytes.
const std::string& DatabaseName(int n);

// Reads the setup file of `session`'s map into it: name, unit, scale, kind, lock, a vector
// map's extent and the database table; the current database becomes 1 and the session counts
// as loaded. A missing file or key gives the defaults; values out of range are kept in range.
void ReadSetupFile(MapSession& session);

}  // namespace mapdata
