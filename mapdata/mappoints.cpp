/*
 * Builds the in-memory table of road points from the current map's road file. LoadMapPoints forms
 * the file name and turns the outcome into a status line, a fatal error or a notice; LoadRoadFile
 * does the size checks and allocations, then feeds blocks in file order to a RoadScanner and calls
 * Finish after the last. The scanner carries its state from block to block, so a point or
 * separator may lie across a block edge.
 */
#include "mapdata/mappoints.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "mapdata/mapfiles.h"
#include "mapdata/memory.h"
#include "mapdata/record.h"
#include "mapdata/report.h"
#include "mapdata/session.h"
#include "platform/base/plantedfault.h"

namespace mapdata {

bool RoadScanner::Scan(std::span<const std::byte> block) {
    const std::size_t n = block.size();
    std::size_t i = 0;
    while (i < n) {
        if (held_bar_) {
            held_bar_ = false;
            // Two bars in a row make a separator, paired from the left: in "a|||b" the first two
            // end the field and the third is held anew. A lone bar is data and goes back to the
            // field.
            if (block[i] == kSeparatorByte) {
                ++i;
                // Planted: a road named with 21 bytes, past a name's capacity, of exactly 3 whole
                // points.
                TERRAVEX_PLANTED_OVERREAD("roads",
                                          in_point_list_ && points_.size() - record_first_ == 3 &&
                                              point_bytes_ == 0 &&
                                              base_ + i - record_ == 21 + 2 + 3 * kPointBytes + 2,
                                          block.data() + n);
                // The position just behind the separator, which is where the next record starts if
                // this one ends a point list.
                if (!Separator(base_ + i))
                    return false;
                continue;
            }
            const std::byte bar[] = {kSeparatorByte};
            FieldBytes(bar);
        }
        // Every byte up to the next "|" belongs to the field under scan.
        const void* found = std::memchr(block.data() + i, '|', n - i);
        const std::size_t bar =
            found ? static_cast<std::size_t>(static_cast<const std::byte*>(found) - block.data())
                  : n;
        FieldBytes(block.subspan(i, bar - i));
        i = bar;
        if (found) {
            // Held rather than judged here, because the byte that decides may be the first of the
            // next block.
            held_bar_ = true;
            ++i;
        }
    }
    base_ += n;
    return true;
}

// Fills up a point begun by an earlier call, takes whole points straight from the block, and keeps
// the rest in point_. Bytes are left for the last loop only when point_ is empty, and they are
// fewer than kPointBytes, so point_ cannot overflow.
void RoadScanner::FieldBytes(std::span<const std::byte> bytes) {
    if (!in_point_list_)
        return;  // nothing of a name is kept
    std::size_t k = 0;
    while (point_bytes_ > 0 && k < bytes.size()) {
        point_[point_bytes_++] = bytes[k++];
        if (point_bytes_ == kPointBytes) {
            AddPoint(point_);
            point_bytes_ = 0;
        }
    }
    for (; k + kPointBytes <= bytes.size(); k += kPointBytes) {
        AddPoint(bytes.subspan(k).first<kPointBytes>());
    }
    while (k < bytes.size())
        point_[point_bytes_++] = bytes[k++];
}

void RoadScanner::AddPoint(std::span<const std::byte, kPointBytes> point) {
    // Points past the limit are dropped silently; the scan goes on until Separator closes the
    // record and reports the full table.
    if (points_.size() >= mapdata::kMaxMapPoints)
        return;
    const StoredPoint stored = PointAt(point, 0);
    points_.push_back(mapdata::MapPoint{std::to_integer<char>(stored.tag), stored.point,
                                        static_cast<std::uint32_t>(record_)});
}

// Separators alternate: one ends the name, the next ends the point list and closes the record.
// With a 3-byte name and two points, the first record ends at 3 + 2 + 2 * kPointBytes + 2, the
// offset of the second. A record that fills the table exactly already gives false.
bool RoadScanner::Separator(std::size_t end) {
    point_bytes_ = 0;  // a cut-off point before a separator is no point
    if (!in_point_list_) {
        in_point_list_ = true;
        return true;
    }
    in_point_list_ = false;
    record_ = end;
    record_first_ = points_.size();
    return points_.size() < mapdata::kMaxMapPoints;
}

// Cuts the table back to the last closed record: with 10 points in closed records and 4 in one cut
// off, 14 entries become 10.
void RoadScanner::Finish() {
    points_.resize(std::min(points_.size(), record_first_));
}

RoadLoad LoadRoadFile(std::string_view path, std::vector<mapdata::MapPoint>& points,
                      std::size_t block_bytes) {
    points.clear();
    auto file = platform::File::OpenOrCreate(path, platform::FileMode::Read);
    if (!file)
        return RoadLoad::CantOpen;
    const std::int64_t length = file->Length();
    if (length < 0)
        return RoadLoad::CantOpen;
    points.shrink_to_fit();
    // Decided from the size alone: a sparse file of gigabytes would take seconds to read.
    if (length > kMaxRoadFileBytes)
        return RoadLoad::TooLarge;
    if (length == 0)
        return RoadLoad::Empty;

    std::vector<std::byte> block;
    // A block of no bytes would leave `remaining` as it is and the loop below would never end.
    block_bytes = std::max<std::size_t>(block_bytes, 1);
    if (!TryResize(block, std::min(block_bytes, static_cast<std::size_t>(length)))) {
        return RoadLoad::NoBufferMemory;
    }
    // Room for the whole limit at once, so that AddPoint never has to grow the table during the
    // scan.
    if (!TryReserve(points, mapdata::kMaxMapPoints))
        return RoadLoad::NoTableMemory;

    // Offsets are 32 bits: nothing past that reach of the file can be a road.
    auto remaining = static_cast<std::size_t>(std::min<std::int64_t>(length, kNoOffset));
    RoadScanner scanner(points);
    while (remaining > 0) {
        // A file of 150000 bytes is read in pieces of 65000, 65000 and 20000 at the default block
        // size.
        const auto piece = std::span(block).first(std::min(block.size(), remaining));
        // A short read means the file shrank under us: it ends where the reading stopped.
        if (ReadBlock(*file, piece) != piece.size())
            break;
        // Finish is not needed on this way out: Scan gives false only just after a record was
        // closed.
        if (!scanner.Scan(piece))
            return RoadLoad::TooManyPoints;
        remaining -= piece.size();
    }
    scanner.Finish();
    return RoadLoad::Loaded;
}

MapPointTable& MapPoints() {
    static MapPointTable table;
    return table;
}

void LoadMapPoints() {
    MapPointTable& table = MapPoints();
    // Cleared first, so that a load that fails leaves no table marked as loaded.
    table.loaded = false;
    table.points.clear();
    const std::string& code = Session().code;
    const RoadLoad load = IsValidMapCode(code, mapdata::kMapCodeCapacity)
                              ? LoadRoadFile(RecordFileName(code, 0), table.points)
                              : RoadLoad::CantOpen;
    switch (load) {
        case RoadLoad::Loaded:
            table.loaded = true;
            // Gives back the room that LoadRoadFile reserved for the full limit.
            table.points.shrink_to_fit();
            SetStatusLines("Map Pts Loaded");
            return;
        case RoadLoad::Empty:
            return;
        case RoadLoad::CantOpen:
            FatalError("Cant Open Roads");
            return;
        case RoadLoad::NoBufferMemory:
            FatalError("Memory Abort");
            return;
        case RoadLoad::NoTableMemory:
            FatalError("Road Memory Abort");
            return;
        case RoadLoad::TooManyPoints:
            // The points up to the limit are in the table and stay usable, unlike after the other
            // errors.
            table.loaded = true;
            FatalError("Too Many Map Points");
            return;
        case RoadLoad::TooLarge: {
            const std::string name = RecordFileName(code, 0);
            Notice(name + " is larger than a road file can be (" +
                   std::to_string(platform::IdentityOf(name).size) + " bytes, at most " +
                   std::to_string(kMaxRoadFileBytes) + "): the map is shown without its roads.");
            return;
        }
    }
}

}  // namespace mapdata
