/*
 * Turns raw file bytes into records and overlay entries, and checks the text of settings and
 * catalogue files. ReadRecords walks a record file from its first byte, and RecordAt then looks a
 * record up by the offset noted on that walk. EncodeEntries and DecodeEntries mirror each other
 * over a fixed entry of 11 bytes, low byte first. The two Problem functions stop at the first
 * breach and return it as text, so an empty result means that none was found.
 */
#include "tests/randomactions/filechecks.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace randomactions {

namespace {

std::string TextOf(std::span<const std::byte> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char above 0x7F can have.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // The carriage return is dropped only at the end, so lines ending in "\r\n" read the same as
    // those ending in "\n".
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Low byte first, whatever the machine's own order: 0x1234 becomes 34 12.
void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// The caller must make sure that `at + 1` is inside the bytes. Without the unsigned casts a byte
// above 0x7F could be sign-extended and spoil the upper half of the result.
std::uint16_t Get16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

}  // namespace

std::vector<StoredRecord> ReadRecords(std::string_view bytes, mapdata::RecordType type) {
    std::vector<StoredRecord> records;
    const std::span<const std::byte> all(reinterpret_cast<const std::byte*>(bytes.data()),
                                         bytes.size());
    for (std::size_t offset = 0; offset < all.size();) {
        const mapdata::RecordLayout layout = mapdata::SplitRecord(all.subspan(offset), type);
        // The next record's start is known only from this one's length, so nothing after an
        // incomplete record can be read.
        if (!layout.complete())
            break;
        StoredRecord r;
        r.offset = static_cast<std::uint32_t>(offset);
        // The mark is a '!' in the record's first byte. It stays in the name too, so a deleted
        // record's name differs from the live one's.
        r.deleted = bytes[offset] == '!';
        r.name = TextOf(layout.texts[0]);
        // In a single point record, text 0 is the name, 1 to 3 go to texts[0] to texts[2], and 4
        // is the link. For other types only text 0 is used.
        if (type == mapdata::RecordType::SinglePoint) {
            for (std::size_t i = 0; i < 3; ++i)
                r.texts[i] = TextOf(layout.texts[i + 1]);
            r.link = TextOf(layout.texts[4]);
        }
        for (std::size_t i = 0; i < layout.point_count(); ++i)
            r.points.push_back(mapdata::PointAt(layout.point_list, i).point);
        records.push_back(std::move(r));
        offset += layout.length;
    }
    return records;
}

// Only an exact start matches; an offset inside a record gives nullptr. The pointer refers into
// `records` and is good only while that vector lives unchanged.
const StoredRecord* RecordAt(const std::vector<StoredRecord>& records, std::uint32_t offset) {
    const auto at = std::find_if(records.begin(), records.end(),
                                 [offset](const StoredRecord& r) { return r.offset == offset; });
    return at == records.end() ? nullptr : &*at;
}

std::string EncodeEntries(std::span<const mapdata::SelectionEntry> entries) {
    std::string out;
    for (const mapdata::SelectionEntry& e : entries) {
        Put16(out, static_cast<std::uint16_t>(e.point.x));
        Put16(out, static_cast<std::uint16_t>(e.point.y));
        // The record offset goes out as two halves, low half first: 70000 is 0x11170, so 0x1170
        // and then 1, stored as 70 11 01 00.
        Put16(out, static_cast<std::uint16_t>(e.record & 0xFFFF));
        Put16(out, static_cast<std::uint16_t>(e.record >> 16));
        Put16(out, static_cast<std::uint16_t>(e.database));
        out += e.tag;
    }
    return out;
}

std::vector<mapdata::SelectionEntry> DecodeEntries(std::string_view bytes) {
    std::vector<mapdata::SelectionEntry> entries;
    // Five 16-bit values and the tag byte make 11. From 25 bytes this reads the entries at 0 and
    // 11 and stops at 22, where only 3 bytes are left.
    for (std::size_t at = 0; at + 11 <= bytes.size(); at += 11) {
        mapdata::SelectionEntry e;
        // Going through int16_t restores negative coordinates: -2 is stored as 0xFFFE and comes
        // back as -2.
        e.point = {static_cast<std::int16_t>(Get16(bytes, at)),
                   static_cast<std::int16_t>(Get16(bytes, at + 2))};
        e.record =
            std::uint32_t{Get16(bytes, at + 4)} | (std::uint32_t{Get16(bytes, at + 6)} << 16);
        e.database = static_cast<std::int16_t>(Get16(bytes, at + 8));
        e.tag = bytes[at + 10];
        entries.push_back(e);
    }
    return entries;
}

std::string SettingsProblem(std::string_view text) {
    std::set<std::string> sections;
    std::set<std::string> keys;  // of the section being read
    std::string section;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        // When no line break is left, find gives npos, the largest value, so min picks the end of
        // the text and the last line needs no break of its own.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        ++number;
        const std::string where =
            "line " + std::to_string(number) + " \"" + std::string(line) + "\"";
        // Tested before comments are skipped, so a zero byte in a comment is a breach as well.
        if (line.find('\0') != std::string_view::npos)
            return where + " holds a zero byte";
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                return where + " opens a section without closing it";
            section = Lower(line.substr(1, line.size() - 2));
            if (!sections.insert(section).second)
                return where + ": section [" + section + "] a second time";
            // Keys need to be unique only within their section, so the same key may return under
            // another one.
            keys.clear();
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)).empty())
            return where + " is no key=value line";
        if (section.empty())
            return where + " stands before any section";
        const std::string key = Lower(Trimmed(line.substr(0, equals)));
        if (!keys.insert(key).second)
            return where + ": key " + key + " a second time in [" + section + "]";
    }
    return {};
}

std::string CatalogueProblem(std::string_view text) {
    // The explicit length 3 keeps the zero byte in the set; built from the pointer alone, the view
    // would end before it.
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return "it holds a line break or a zero byte";
    // The `<=` gives a trailing comma one more, empty entry, which is then reported. An empty text
    // fails the same way, as its single entry has no colon.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string_view entry = text.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos || entry.find(':', colon + 1) != std::string_view::npos)
            return "entry \"" + std::string(entry) + "\" is not name:code";
        const std::string_view code = entry.substr(colon + 1);
        if (code.size() < 2 || code.size() > 3 ||
            code.find_first_of(" */\\.?") != std::string_view::npos)
            return "entry \"" + std::string(entry) + "\" has no map code";
        if (end == text.size())
            break;
    }
    return {};
}

}  // namespace randomactions
