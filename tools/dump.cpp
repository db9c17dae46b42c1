// tvx dump FILE [--single|--multi]: one line per record of a record file.
#include <cstdio>
#include <ostream>
#include <string>

#include "mapdata/record.h"
#include "tools/commands.h"

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8Sequence(std::span<const std::byte> text) {
    // Reads the first byte unchecked, so `text` must not be empty; the loop in Quoted ensures
    // that.
    const auto lead = std::to_integer<unsigned>(text[0]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    // A sequence cut off by the end of the field counts as none, so its lead byte is printed as
    // \xNN.
    if (length == 0 || length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((std::to_integer<unsigned>(text[i]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// A field in quotes: UTF-8 as it is, every other byte that is not printable as \xNN.
void Quoted(std::ostream& out, std::span<const std::byte> field) {
    out << '"';
    for (std::size_t i = 0; i < field.size();) {
        const auto c = std::to_integer<unsigned char>(field[i]);
        // When no sequence fits, just this one byte is escaped and the next is tried afresh: E2 41
        // prints as \xE2A.
        if (const std::size_t n = c >= 0x80 ? Utf8Sequence(field.subspan(i)) : 0; n > 0) {
            out.write(reinterpret_cast<const char*>(field.data() + i),
                      static_cast<std::streamsize>(n));
            i += n;
            continue;
        }
        // The backslash is doubled so that a literal \x41 in the data differs from an escaped
        // byte.
        if (c == '"' || c == '\\') {
            out << '\\' << static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out << static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out << hex;
        }
        ++i;
    }
    out << '"';
}

// Prints one line. texts[0] is the name for both types; the entries 1 to 4 are read for
// single-point records alone, the last of them as the link.
void DumpRecord(std::ostream& out, std::uint64_t offset, const mapdata::RecordLayout& record,
                mapdata::RecordType type, bool deleted) {
    out << offset << (deleted ? " deleted" : " live") << " name ";
    Quoted(out, record.texts[0]);
    if (type == mapdata::RecordType::SinglePoint) {
        out << " texts ";
        Quoted(out, record.texts[1]);
        out << ' ';
        Quoted(out, record.texts[2]);
        out << ' ';
        Quoted(out, record.texts[3]);
        out << " link ";
        Quoted(out, record.texts[4]);
    }
    const std::size_t count = record.point_count();
    out << " points " << count << (count == 0 ? "" : ":");
    for (std::size_t i = 0; i < count; ++i) {
        const mapdata::StoredPoint p = mapdata::PointAt(record.point_list, i);
        const auto tag = std::to_integer<unsigned char>(p.tag);
        out << ' ';
        // The range starts above the blank, so a blank tag shows as \x20 and does not vanish among
        // the separators.
        if (tag >= 0x21 && tag < 0x7F) {
            out << static_cast<char>(tag);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", tag);
            out << hex;
        }
        out << '(' << p.point.x << ',' << p.point.y << ')';
    }
    // Bytes too few for another point are reported at the end of the line: three left over give "
    // +3 bytes".
    if (const std::size_t stray = record.point_list.size() % mapdata::kPointBytes; stray != 0) {
        out << " +" << stray << " bytes";
    }
    out << '\n';
}

}  // namespace

// Returns 2 for unusable arguments and 1 for a file that cannot be read. The type is not detected
// from the data: it is multi-point unless an option says otherwise, and the last such option wins.
int RunDump(Args args, std::ostream& out, std::ostream& err) {
    std::string_view path;
    auto type = mapdata::RecordType::MultiPoint;
    bool usable = true;
    for (const std::string_view arg : args) {
        if (arg == "--single") {
            type = mapdata::RecordType::SinglePoint;
        } else if (arg == "--multi") {
            type = mapdata::RecordType::MultiPoint;
        } else {
            // Once false, `usable` stays false: a second path, an empty word or an unknown "--"
            // word spoils the command line even if later words are fine.
            usable = usable && path.empty() && !arg.empty() && !arg.starts_with("--");
            path = arg;
        }
    }
    if (!usable || path.empty()) {
        err << "usage: tvx dump FILE [--single|--multi]\n";
        return 2;
    }
    const mapdata::FileBytes file = mapdata::ReadWholeFile(path);
    if (file.error != mapdata::RecordError::None) {
        err << "tvx dump: " << path
            << (file.error == mapdata::RecordError::Memory ? ": too large to read\n"
                                                           : ": cannot be read\n");
        return 1;
    }
    std::span<const std::byte> rest(file.bytes);
    std::uint64_t offset = 0;
    while (!rest.empty()) {
        const mapdata::RecordLayout record = mapdata::SplitRecord(rest, type);
        // Without a complete record there is no length to step by, so the walk has to end here.
        if (!record.complete()) {
            out << offset << " incomplete: " << rest.size()
                << " bytes after the last complete record\n";
            break;
        }
        DumpRecord(out, offset, record, type, rest[0] == mapdata::kDeletionMark);
        // `offset` and `rest` must move together, as the offset printed is the file position of
        // rest[0]. After records of 40 and 60 bytes the next line starts with 100.
        offset += record.length;
        rest = rest.subspan(record.length);
    }
    return 0;
}
