#pragma once
// The road network in memory: the map-point table, every point of every road record in
// road-file order with the offset of its record, built once from the road file so that
// drawing and hit-testing never touch the file.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "mapdata/record.h"
#include "mapdata/types.h"

namespace mapdata {

// The road network in memory, owned by the road window's lifetime.
struct MapPointTable {
    bool loaded = false;  // false: no table (none loaded, released, or empty road file)
    std::vector<mapdata::MapPoint> points;  // in road-file order; never more than kMaxMapPoints
};

// The program's map-point table.
MapPointTable& MapPoints();

// The road file is read in blocks of this size; only one block is held at a time.
inline constexpr std::size_t kRoadBlockBytes = 65000;
// The longest a road file can be: every point of the table in a record of its own of the
// largest size (tvx check refuses a longer one from its size, too).
inline constexpr std::int64_t kMaxRoadFileBytes =
    std::int64_t{mapdata::kMaxMapPoints} * mapdata::kMaxRecordBytes;

enum class RoadLoad {
    Loaded,          // the table holds every point of the file's complete records
    Empty,           // the road file is empty: no table
    CantOpen,        // the road file can be neither opened nor created
    NoBufferMemory,  // no memory for the read block
    NoTableMemory,   // no memory for the table
    TooManyPoints,   // the 18300th point was stored; the table holds the first 18300
    TooLarge,        // the file is longer than a road file can be: not read, no table
};

// Turns the bytes of a road file, fed in blocks of any size, into map points. Every record
// has two fields, its name and its point list; the points of a record count only once its
// final separator has been seen, so a record cut off by the end of the file yields nothing.
class RoadScanner {
public:
    explicit RoadScanner(std::vector<mapdata::MapPoint>& points) : points_(points) {}

    // Scans the next bytes of the file; false once the table is full.
    bool Scan(std::span<const std::byte> block);
    // The file has ended: drops the points of a record that it cut off.
    void Finish();

private:
    void FieldBytes(std::span<const std::byte> bytes);
    void AddPoint(std::span<const std::byte, kPointBytes> point);
    bool Separator(std::size_t end);

    std::vector<mapdata::MapPoint>& points_;
    std::size_t base_ = 0;          // file position of the first byte of the block under scan
    std::size_t record_ = 0;        // offset of the record under scan
    std::size_t record_first_ = 0;  // its first entry in the table
    bool in_point_list_ = false;    // past the separator that ends the name
    bool held_bar_ = false;         // the previous byte was a "|" not yet known to be a separator
    std::array<std::byte, kPointBytes> point_{};
    std::size_t point_bytes_ = 0;
};

// Loads the road file at `path` (created empty when missing) into `points`, replacing what it
// held, reading blocks of `block_bytes`.
RoadLoad LoadRoadFile(std::string_view path, std::vector<mapdata::MapPoint>& points,
                      std::size_t block_bytes = kRoadBlockBytes);

// Loads the current map's road file into the shared map-point table, replacing the old table,
// and reports "Map Pts Loaded"; a failure is a fatal error, but a file too long to be a road
// file is refused with a message and the map is shown without roads.
void LoadMapPoints();

}  // namespace mapdata
