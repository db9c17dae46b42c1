#pragma once
// The types and capacities of the map's file formats, shared by every reader and writer, the
// program and tvx.

#include <array>
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace mapdata {

// Capacities fixed by the file formats, in bytes without the terminating zero.
inline constexpr int kNameCapacity = 19;     // names, texts, database and unit names
inline constexpr int kMapCodeCapacity = 3;   // a map code
inline constexpr int kLinkCodeCapacity = 5;  // a record's linked map code
inline constexpr int kDatabaseCount = 26;    // 0 roads, 1-24 user databases, 25 found addresses
inline constexpr int kScratchDatabase = 25;
inline constexpr int kMaxRecordPoints = 200;  // points a record may hold on disk
inline constexpr int kMaxReadPoints = 199;    // points ReadRecord keeps
inline constexpr int kMaxRecordBytes = 2000;  // a record, first byte to final separator
inline constexpr int kMaxMapPoints = 18300;   // map-point table and query selection capacity
inline constexpr int kMaxSelectionEntries = kMaxMapPoints;

// A point in world units: one unit is one map pixel at zoom factor 1, y grows downwards.
struct WorldPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend bool operator==(WorldPoint, WorldPoint) = default;
};

// One record in memory: what ReadRecord fills and WriteRecord writes. Texts are UTF-8, cut to
// their capacity on a character boundary.
struct RecordBuffer {
    std::string name;                  // at most 19 bytes
    std::array<std::string, 3> texts;  // texts 1 to 3, at most 19 bytes each; "" for multi-point
    std::string map_code;              // the linked map code, at most 5 bytes
    std::array<WorldPoint, kMaxRecordPoints> points{};  // entries past the count keep old values
    // Set for a later point that starts a piece of its own (stored with a move tag, not 'L'):
    // a road of pieces apart is one record. The first point always starts one. ReadRecord
    // sets every entry, false past the count.
    std::array<bool, kMaxRecordPoints> piece_starts{};
};

// One entry of the map-point table: a road point with the offset of its road's record.
struct MapPoint {
    char tag = 'M';  // 'M' starts a road, 'L' continues it
    WorldPoint point;
    std::uint32_t record = 0;  // record offset in the road file
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

// One database of the map, as the map setup file describes it.
struct DatabaseInfo {
    std::string name = "<not defined>";  // at most 19 bytes
    std::int16_t type = 0;               // 0 single-point, anything else multi-point
    std::int16_t symbol = 1;             // 1 to 8
    platform::Rgb color{255, 0, 0};      // all-zero in the file means pure red
};
using DatabaseTable = std::array<DatabaseInfo, kDatabaseCount>;

// One entry of the query selection: a point of a chosen record. Written entry after entry as
// 11 bytes (x, y, record offset, database, tag; little-endian, no gaps) it is an overlay.
struct SelectionEntry {
    WorldPoint point;
    std::uint32_t record = 0;   // record offset in the database's record file
    std::int16_t database = 0;  // 0 to 25
    char tag = 'M';             // 'M' starts a polyline, 'L' continues it
};

}  // namespace mapdata
