#pragma once
// The shared program state: plain records, grouped by the module that owns each item. Other
// modules read them; only the owner writes, except where a comment says otherwise. There is
// one instance of each, reached through the functions at the end.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

// Capacities fixed by the file formats, in bytes without the terminating zero.
inline constexpr int kNameCapacity = 19;       // names, texts, database and unit names
inline constexpr int kMapCodeCapacity = 3;     // a map code
inline constexpr int kLinkCodeCapacity = 5;    // a record's linked map code
inline constexpr int kDatabaseCount = 26;      // 0 roads, 1-24 user databases, 25 found addresses
inline constexpr int kScratchDatabase = 25;
inline constexpr int kMaxRecordPoints = 200;   // points a record may hold on disk
inline constexpr int kMaxReadPoints = 199;     // points ReadRecord keeps
inline constexpr int kMaxRecordBytes = 2000;   // a record, first byte to final separator
inline constexpr int kMaxMapPoints = 18300;    // map-point table and query selection capacity

// A point in world units: one unit is one map pixel at zoom factor 1, y grows downwards.
struct WorldPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend bool operator==(WorldPoint, WorldPoint) = default;
};

// Start-up and the message loop (shell/main, shell/titlewindow).
struct AppState {
    platform::HWND main_window = 0;    // the MAP window; 0 until its creation has returned
    platform::HWND title_window = 0;   // the TITLE window; 0 once destroyed
    bool title_mode = false;           // set while the title window exists
    platform::HWND update_dialog = 0;  // the one modeless editing dialog, or 0
    std::string map_code = "usc";      // prefixes every file of the current map (3 bytes at most)
};

// The shared record buffer (mapdata/record): the record read last, or the one an editor
// fills before writing. Texts are UTF-8, cut to their capacity on a character boundary.
struct RecordBuffer {
    std::string name;                  // at most 19 bytes
    std::array<std::string, 3> texts;  // texts 1 to 3, at most 19 bytes each; "" for multi-point
    std::string map_code;              // the linked map code, at most 5 bytes
    std::array<WorldPoint, kMaxRecordPoints> points{};  // entries past the count keep old values
};

// One entry of the map-point table: a road point with the offset of its road's record.
struct MapPoint {
    char tag = 'M';              // 'M' starts a road, 'L' continues it
    WorldPoint point;
    std::uint32_t record = 0;    // record offset in the road file
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

// The road network in memory (mapdata/mappoints; owned by the road window's lifetime).
struct MapPointTable {
    bool loaded = false;            // false: no table (none loaded, released, or empty road file)
    std::vector<MapPoint> points;   // in road-file order; never more than kMaxMapPoints
};

// One database of the map (shell/mapsession, from the map setup file).
struct DatabaseInfo {
    std::string name = "<not defined>";  // at most 19 bytes
    std::int16_t type = 0;               // 0 single-point, anything else multi-point
    std::int16_t symbol = 1;             // 1 to 8
    platform::Rgb color{255, 0, 0};      // all-zero in the file means pure red
};

// The map session (shell/mapsession): everything held about the map shown.
struct MapSession {
    std::string map_name = "default";     // [setup] name, the caption's second word
    std::string unit_name = "*Undefined*";  // [setup] unit; Set Scale replaces it
    std::int16_t scale = 1;               // world units per distance unit
    bool painted = false;                 // [setup] bitmap: a painted map
    bool locked = false;                  // [setup] lock: roads may not be edited
    int zoom = 1;                         // 1 to 5
    platform::Size extent{11, 11};        // world units (vector) or map bitmap pixels (painted)
    int color_count = 4;                  // the painted picture's colours; 4 for a vector map
    std::array<DatabaseInfo, kDatabaseCount> databases{};
    int current_database = 1;             // 1 to 24
};

AppState& App();
RecordBuffer& Record();
MapPointTable& MapPoints();
MapSession& Session();
