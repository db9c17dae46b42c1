#include "mapdata/mappoints.h"

#include <algorithm>
#include <cstring>

#include "mapdata/mapfiles.h"
#include "mapdata/memory.h"
#include "mapdata/record.h"
#include "shell/report.h"

namespace mapdata {

namespace {

std::int16_t Coordinate(std::byte low, std::byte high) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(
        std::to_integer<std::uint16_t>(low) | (std::to_integer<std::uint16_t>(high) << 8)));
}

}  // namespace

bool RoadScanner::Scan(std::span<const std::byte> block) {
    const std::size_t n = block.size();
    std::size_t i = 0;
    while (i < n) {
        const std::byte b = block[i];
        if (held_bar_) {
            held_bar_ = false;
            if (b == kSeparatorByte) {
                ++i;
                if (!Separator(base_ + i))
                    return false;
                continue;
            }
            FieldByte(kSeparatorByte);
        }
        if (b == kSeparatorByte) {
            held_bar_ = true;
            ++i;
        } else if (!in_point_list_) {
            // Nothing of a name is kept: skip to its next "|".
            const void* bar = std::memchr(block.data() + i, '|', n - i);
            i = bar ? static_cast<std::size_t>(static_cast<const std::byte*>(bar) - block.data())
                    : n;
        } else {
            FieldByte(b);
            ++i;
        }
    }
    base_ += n;
    return true;
}

void RoadScanner::FieldByte(std::byte b) {
    if (!in_point_list_)
        return;
    point_[point_bytes_++] = b;
    if (point_bytes_ < kPointBytes)
        return;
    point_bytes_ = 0;
    if (points_.size() < kMaxMapPoints) {
        points_.push_back(
            MapPoint{std::to_integer<char>(point_[0]),
                     WorldPoint{Coordinate(point_[1], point_[2]), Coordinate(point_[3], point_[4])},
                     static_cast<std::uint32_t>(record_)});
    }
}

bool RoadScanner::Separator(std::size_t end) {
    point_bytes_ = 0;  // a cut-off point before a separator is no point
    if (!in_point_list_) {
        in_point_list_ = true;
        return true;
    }
    in_point_list_ = false;
    record_ = end;
    record_first_ = points_.size();
    return points_.size() < kMaxMapPoints;
}

void RoadScanner::Finish() {
    points_.resize(std::min(points_.size(), record_first_));
}

RoadLoad LoadRoadFile(std::string_view path, std::vector<MapPoint>& points,
                      std::size_t block_bytes) {
    points.clear();
    auto file = platform::File::OpenOrCreate(path, platform::FileMode::Read);
    if (!file)
        return RoadLoad::CantOpen;
    const std::int64_t length = file->Length();
    if (length < 0)
        return RoadLoad::CantOpen;
    points.shrink_to_fit();
    if (length == 0)
        return RoadLoad::Empty;

    std::vector<std::byte> block;
    block_bytes = std::max<std::size_t>(block_bytes, 1);
    if (!TryResize(block, std::min(block_bytes, static_cast<std::size_t>(length)))) {
        return RoadLoad::NoBufferMemory;
    }
    if (!TryReserve(points, kMaxMapPoints))
        return RoadLoad::NoTableMemory;

    // Offsets are 32 bits: nothing past that reach of the file can be a road.
    auto remaining = static_cast<std::size_t>(std::min<std::int64_t>(length, kNoOffset));
    RoadScanner scanner(points);
    while (remaining > 0) {
        const auto piece = std::span(block).first(std::min(block.size(), remaining));
        // A short read means the file shrank under us: it ends where the reading stopped.
        if (ReadBlock(*file, piece) != piece.size())
            break;
        if (!scanner.Scan(piece))
            return RoadLoad::TooManyPoints;
        remaining -= piece.size();
    }
    scanner.Finish();
    return RoadLoad::Loaded;
}

void LoadMapPoints() {
    MapPointTable& table = MapPoints();
    table.loaded = false;
    table.points.clear();
    const std::string& code = App().map_code;
    const RoadLoad load = IsValidMapCode(code, kMapCodeCapacity)
                              ? LoadRoadFile(RecordFileName(code, 0), table.points)
                              : RoadLoad::CantOpen;
    switch (load) {
        case RoadLoad::Loaded:
            table.loaded = true;
            table.points.shrink_to_fit();
            SetStatusLines("Map Pts Loaded");
            return;
        case RoadLoad::Empty:
            return;
        case RoadLoad::CantOpen:
            FatalError(App().main_window, "Cant Open Roads");
            return;
        case RoadLoad::NoBufferMemory:
            FatalError(App().main_window, "Memory Abort");
            return;
        case RoadLoad::NoTableMemory:
            FatalError(App().main_window, "Road Memory Abort");
            return;
        case RoadLoad::TooManyPoints:
            table.loaded = true;
            FatalError(App().main_window, "Too Many Map Points");
            return;
    }
}

}  // namespace mapdata
