/*
 * Makes texts fit the record format, converts between records and their pieces, and writes record
 * files. `moves` links these steps: it holds the index of each point that starts a later piece,
 * RecordOfPieces fills it, PiecesOf cuts by it and WriteRecordFile turns it into move tags.
 */
#include "tools/common/recordout.h"

#include <algorithm>

#include "mapdata/text.h"
#include "platform/base/file.h"

namespace tvx {

std::string FieldFit(std::string_view text, std::size_t capacity) {
    std::string s(text);
    for (char& c : s) {
        if (c == '|')
            c = '/';
        // The cast matters where char is signed: bytes of 0x80 and up in UTF-8 text would be
        // negative and become spaces.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    s = s.substr(first, s.find_last_not_of(' ') - first + 1);
    std::string cut(mapdata::CutUtf8(s, capacity));
    // The cut can fall just behind a space inside the text, so the end is trimmed again.
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return cut;
}

std::string NameFit(std::string_view text, std::size_t capacity) {
    const std::string whole = FieldFit(text, 1000);
    // A leading "!" would mark the record as deleted. It is removed before the final cut, so it
    // takes no room from the name: "!! Main" gives "Main".
    const auto first = whole.find_first_not_of("! ");
    return first == std::string::npos ? ""
                                      : FieldFit(std::string_view(whole).substr(first), capacity);
}

// Gives half-open ranges of point indexes: 5 points with moves {2} give (0, 2) and (2, 5).
std::vector<std::pair<std::size_t, std::size_t>> PiecesOf(const OutRecord& record) {
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    std::size_t first = 0;
    for (const std::size_t move : record.moves) {
        // Skips a move that would make an empty piece or lies past the points.
        if (move <= first || move >= record.points.size())
            continue;
        pieces.emplace_back(first, move);
        first = move;
    }
    if (first < record.points.size())
        pieces.emplace_back(first, record.points.size());
    return pieces;
}

OutRecord RecordOfPieces(std::string name,
                         std::span<const std::vector<mapdata::WorldPoint>> pieces) {
    OutRecord record;
    record.name = std::move(name);
    for (const auto& piece : pieces) {
        // An empty piece would otherwise add the same move twice.
        if (piece.empty())
            continue;
        if (!record.points.empty())
            record.moves.push_back(record.points.size());
        record.points.insert(record.points.end(), piece.begin(), piece.end());
    }
    return record;
}

bool WriteRecordFile(std::string_view path, mapdata::RecordType type,
                     std::span<const OutRecord> records, std::string& error) {
    platform::ReplacementFile file{path};
    if (!file.IsOpen()) {
        error = "cannot create " + std::string(path);
        return false;
    }
    mapdata::RecordBuffer buffer;
    std::vector<std::byte> bytes;
    for (const OutRecord& r : records) {
        buffer.name = r.name;
        buffer.texts = r.texts;
        buffer.map_code = r.link;
        // Points past the limit are not written.
        const std::size_t count = std::min<std::size_t>(r.points.size(), mapdata::kMaxRecordPoints);
        bytes.clear();
        mapdata::EncodeRecord(buffer, std::span(r.points.data(), count), type, bytes);
        // The point list ends 2 bytes before the record's end; a piece of its own starts with a
        // move instead of a line.
        const std::size_t list = bytes.size() - 2 - count * mapdata::kPointBytes;
        for (const std::size_t move : r.moves) {
            // Moves among the points left out have no tag in the list to change.
            if (move < count)
                bytes[list + move * mapdata::kPointBytes] = mapdata::kMoveTag;
        }
        if (file.file().Write(bytes) != static_cast<std::int64_t>(bytes.size())) {
            error = "cannot write " + std::string(path);
            return false;
        }
    }
    if (!file.Commit()) {
        error = "cannot replace " + std::string(path);
        return false;
    }
    return true;
}

}  // namespace tvx
