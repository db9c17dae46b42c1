#pragma once
// Writes a whole record file that tvx makes, through the record writer, into a new file that
// replaces the old one only when every record is written.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mapdata/record.h"
#include "mapdata/types.h"

namespace tvx {

struct OutRecord {
    std::string name;
    std::array<std::string, 3> texts;
    std::string link;
    std::vector<mapdata::WorldPoint> points;  // at most 200
    // The later points that start a piece of their own (tagged 'M', a move, as the first point
    // always is): a road of pieces apart is one record. Ascending; empty for one line.
    std::vector<std::size_t> moves;
};

// The pieces of a record's points: [first, last) index ranges, each starting at a move.
std::vector<std::pair<std::size_t, std::size_t>> PiecesOf(const OutRecord& record);

// The record of the pieces, in order, each piece starting with a move.
OutRecord RecordOfPieces(std::string name,
                         std::span<const std::vector<mapdata::WorldPoint>> pieces);

// A text made fit for a record field: "|" becomes "/", control characters blanks, blanks at
// the ends go, and the rest is cut to `capacity` bytes on a character boundary.
std::string FieldFit(std::string_view text, std::size_t capacity);

// A record's name made fit by FieldFit, without leading "!": the first byte of a record is its
// deletion mark, so a name starting with "!" would read as a deleted record.
std::string NameFit(std::string_view text, std::size_t capacity);

// Replaces the file at `path` with the records; false with `error` set when a write failed.
bool WriteRecordFile(std::string_view path, mapdata::RecordType type,
                     std::span<const OutRecord> records, std::string& error);

}  // namespace tvx
