/*
 * Turns a saved selection into 11-byte entries and back, and checks loaded entries against a map's
 * record files. The reader settles size, count and database number before the caller gets any
 * entry, but knows nothing of the map. Whether the offsets still mean anything is left to two
 * separate checks: one refuses the whole selection by file length alone, the other walks the
 * records and keeps the entries that match. Decoder and encoder share one byte layout, so they
 * must change together.
 */
#include "mapdata/overlayfile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "mapdata/mapfiles.h"
#include "mapdata/record.h"
#include "platform/base/file.h"
#include "platform/base/plantedfault.h"

namespace mapdata::overlay {
namespace {

// Joins the bytes low first whatever the machine's own byte order: 0x34 0x12 gives 0x1234. The
// caller vouches that both bytes exist.
std::uint16_t Get16(const std::byte* p) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                      (std::to_integer<unsigned>(p[1]) << 8));
}

std::uint32_t Get32(const std::byte* p) {
    return std::uint32_t{Get16(p)} | (std::uint32_t{Get16(p + 2)} << 16);
}

void Put16(std::vector<std::byte>& out, std::uint16_t v) {
    out.push_back(static_cast<std::byte>(v & 0xFFu));
    out.push_back(static_cast<std::byte>(v >> 8));
}

void Put32(std::vector<std::byte>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFFu));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

mapdata::SelectionEntry DecodeEntry(const std::byte* p) {
    mapdata::SelectionEntry e;
    // The casts bring back the sign of the stored bit pattern: 0xFFFF becomes -1.
    e.point = {static_cast<std::int16_t>(Get16(p)), static_cast<std::int16_t>(Get16(p + 2))};
    e.record = Get32(p + 4);
    e.database = static_cast<std::int16_t>(Get16(p + 8));
    e.tag = static_cast<char>(p[10]);
    return e;
}

}  // namespace

std::optional<std::vector<mapdata::SelectionEntry>> ReadOverlayFile(std::string_view path,
                                                                    Tail tail, std::string& error) {
    const std::string name(path);
    std::optional<platform::File> file = platform::File::Open(path, platform::FileMode::Read);
    if (!file) {
        error = "cannot open " + name;
        return std::nullopt;
    }
    const std::int64_t length = file->Length();
    if (length < 0) {
        error = "cannot read " + name;
        return std::nullopt;
    }
    const auto entry_bytes = static_cast<std::int64_t>(kEntryBytes);
    // 25 bytes are two entries and 3 bytes over: Refuse stops here, Ignore goes on with a count of
    // 2.
    if (tail == Tail::Refuse && length % entry_bytes != 0) {
        error = name + " is " + std::to_string(length) + " bytes long, not a whole number of " +
                std::to_string(kEntryBytes) + "-byte entries";
        return std::nullopt;
    }
    const std::int64_t count = length / entry_bytes;
    // Tested before the buffer is made, so an oversized file cannot dictate how much memory is
    // asked for.
    if (count > mapdata::kMaxSelectionEntries) {
        error = name + " holds " + std::to_string(count) + " entries; a selection holds at most " +
                std::to_string(mapdata::kMaxSelectionEntries);
        return std::nullopt;
    }
    // Sized by whole entries, so an ignored tail is never read. An empty file gives an empty
    // buffer, which passes the read below and yields an empty selection, not an error.
    std::vector<std::byte> bytes(static_cast<std::size_t>(count) * kEntryBytes);
    if (ReadBlock(*file, bytes) != bytes.size()) {
        error = "cannot read " + name;
        return std::nullopt;
    }
    std::vector<mapdata::SelectionEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (std::size_t at = 0; at < bytes.size(); at += kEntryBytes) {
        const mapdata::SelectionEntry e = DecodeEntry(bytes.data() + at);
        // The number is signed, so the lower bound matters too. One bad entry refuses the whole
        // file.
        if (e.database < 0 || e.database >= mapdata::kDatabaseCount) {
            error = name + ": entry " + std::to_string(at / kEntryBytes + 1) + " names database " +
                    std::to_string(e.database) + " (0 to 25)";
            return std::nullopt;
        }
        entries.push_back(e);
        // Planted: exactly 6 entries, tagged 'M', 'L', 'L', 'M', 'L', 'L'.
        TERRAVEX_PLANTED_OVERREAD("overlay",
                                  count == 6 && entries.size() == 6 && entries[0].tag == 'M' &&
                                      entries[1].tag == 'L' && entries[2].tag == 'L' &&
                                      entries[3].tag == 'M' && entries[4].tag == 'L' &&
                                      e.tag == 'L',
                                  bytes.data() + bytes.size());
    }
    return entries;
}

bool EntriesFitMap(std::span<const mapdata::SelectionEntry> entries, std::string_view code,
                   std::string& error) {
    // Each record file's length, read once: -2 not yet looked at, -1 not there.
    std::array<std::int64_t, mapdata::kDatabaseCount> lengths{};
    // Zero cannot stand for "not yet looked at", as it is the true length of an empty file.
    lengths.fill(-2);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const mapdata::SelectionEntry& e = entries[i];
        // Must come before the number is used as an index into the lengths.
        if (e.database < 0 || e.database >= mapdata::kDatabaseCount) {
            error = "overlay entry " + std::to_string(i + 1) + " names database " +
                    std::to_string(e.database) + " (0 to 25)";
            return false;
        }
        // A reference, so the length found below is kept for later entries of the same database.
        std::int64_t& length = lengths[std::size_t(e.database)];
        const std::string file = RecordFileName(code, e.database);
        if (length == -2) {
            const auto f = platform::File::Open(file, platform::FileMode::Read);
            length = f ? f->Length() : -1;
        }
        // With a length of 500, offset 499 passes and 500 fails; a missing file's -1 fails even
        // offset 0. Passing does not prove that a record starts there.
        if (std::int64_t{e.record} >= length) {
            error = "overlay entry " + std::to_string(i + 1) + ": record offset " +
                    std::to_string(e.record) +
                    (length < 0 ? " in " + file + ", which is not here"
                                : " lies beyond the end of " + file);
            return false;
        }
    }
    return true;
}

namespace {

// The points of each record of a file, by the record's offset.
using RecordPoints = std::map<std::uint32_t, std::vector<mapdata::WorldPoint>>;

// Walks from byte 0, each record's length giving the next start, so every key is a real record
// start. A file that cannot be read gives an empty map, and no entry can then match it.
RecordPoints PointsOfEveryRecord(const std::string& file, RecordType type) {
    RecordPoints records;
    const FileBytes whole = ReadWholeFile(file);
    if (whole.error != RecordError::None)
        return records;
    const std::span<const std::byte> bytes(whole.bytes);
    for (std::size_t offset = 0; offset < bytes.size();) {
        const RecordLayout layout = SplitRecord(bytes.subspan(offset), type);
        if (!layout.complete())
            break;
        // The cast loses nothing: ReadWholeFile refuses files too long for 32-bit offsets.
        std::vector<mapdata::WorldPoint>& points = records[static_cast<std::uint32_t>(offset)];
        for (std::size_t i = 0; i < layout.point_count(); ++i)
            points.push_back(PointAt(layout.point_list, i).point);
        // The length includes the closing "||", so this lands on the next record's first byte.
        offset += layout.length;
    }
    return records;
}

}  // namespace

// Nothing here fails as a whole: each entry is either kept or counted, so the two add up to the
// number given.
MatchedEntries MatchEntriesToRecords(std::span<const mapdata::SelectionEntry> entries,
                                     std::string_view code,
                                     std::span<const RecordType, mapdata::kDatabaseCount> types) {
    // Each record file is read once, when an entry first names its database.
    std::array<std::optional<RecordPoints>, mapdata::kDatabaseCount> files;
    MatchedEntries result;
    for (const mapdata::SelectionEntry& e : entries) {
        if (e.database < 0 || e.database >= mapdata::kDatabaseCount) {
            ++result.left_out;
            continue;
        }
        const auto db = static_cast<std::size_t>(e.database);
        // An empty map still counts as read, so a missing file is not tried again for each entry.
        if (!files[db])
            files[db] = PointsOfEveryRecord(RecordFileName(code, e.database), types[db]);
        const auto record = files[db]->find(e.record);
        // With records at 0 and 60, an entry at 40 is left out, and one at 60 stays only if that
        // record holds its point.
        if (record != files[db]->end() && std::find(record->second.begin(), record->second.end(),
                                                    e.point) != record->second.end()) {
            result.entries.push_back(e);
        } else {
            ++result.left_out;
        }
    }
    return result;
}

// The order of fields must mirror DecodeEntry, whose offsets are fixed.
std::vector<std::byte> EncodeOverlay(std::span<const mapdata::SelectionEntry> entries) {
    std::vector<std::byte> out;
    out.reserve(entries.size() * kEntryBytes);
    for (const mapdata::SelectionEntry& e : entries) {
        Put16(out, static_cast<std::uint16_t>(e.point.x));
        Put16(out, static_cast<std::uint16_t>(e.point.y));
        Put32(out, e.record);
        Put16(out, static_cast<std::uint16_t>(e.database));
        out.push_back(static_cast<std::byte>(e.tag));
    }
    return out;
}

bool WriteOverlayFile(std::string_view path, std::span<const mapdata::SelectionEntry> entries) {
    const std::vector<std::byte> bytes = EncodeOverlay(entries);
    return platform::ReplaceFileContents(path, bytes);
}

}  // namespace mapdata::overlay
