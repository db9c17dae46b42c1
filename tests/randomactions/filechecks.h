#pragma once
// What the random-action test reads of the files in the working directory, on its own and not
// through the program: the records of a record file, the entries of an overlay, and the rules
// a settings file and the catalogue keep.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/record.h"
#include "mapdata/types.h"

namespace randomactions {

// One record of a record file.
struct StoredRecord {
    std::uint32_t offset = 0;
    bool deleted = false;                // its first byte is the deletion mark
    std::string name;                    // as stored, the mark included
    std::array<std::string, 3> texts{};  // empty for a line record
    std::string link;                    // the linked map code; empty for a line record
    std::vector<mapdata::WorldPoint> points;
};

// The complete records of the bytes, from the first byte on; a cut-off record ends the list.
std::vector<StoredRecord> ReadRecords(std::string_view bytes, mapdata::RecordType type);
// The record that starts at `offset`, or nullptr.
const StoredRecord* RecordAt(const std::vector<StoredRecord>& records, std::uint32_t offset);

// Overlay entries as their 11 bytes lie in a file; a short tail is left.
std::string EncodeEntries(std::span<const mapdata::SelectionEntry> entries);
std::vector<mapdata::SelectionEntry> DecodeEntries(std::string_view bytes);

// The first breach of the settings file rules, or "": every line blank, a comment, a
// "[section]" or "key=value" with a key; no section twice, no key twice in a section (both
// without regard to case), since the program reads only the first of each.
std::string SettingsProblem(std::string_view text);

// The first breach of the catalogue's rules, or "": one line of entries "name:code" separated
// by ",", each code a map code of 2 or 3 characters.
std::string CatalogueProblem(std::string_view text);

}  // namespace randomactions
