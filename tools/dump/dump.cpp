// tvx dump FILE: one line per record of a record file, of the type its map gives it.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "mapdata/mapfiles.h"
#include "mapdata/record.h"
#include "tools/commands.h"
#include "tools/common/inputfile.h"
#include "tools/common/mapdir.h"
#include "tools/common/mapsetup.h"

namespace tvx {

namespace {

const char* const kDumpHelp =
    R"(usage: tvx dump FILE [--single|--multi] [--dir DIR]

Lists every record of the record file FILE, one line each: its offset, live or
deleted, the name, for single-point records the three texts and the linked map
code, and the points with their tags. Bytes at the end that make no whole
record are shown as "incomplete" and fail the command (status 1), as does a
file that is no record file at all. Bytes that are not printable UTF-8 are
shown as \xNN. A file named CODE<N>.fil is read as database N of the map CODE,
single-point or multi-point as the map setup file CODE.ini beside it says
(without one: multi-point); --single or --multi reads it as the type given.

Options:
  --single, --multi  the record type, whatever the setup file says
  --dir DIR          the folder FILE is in (default: the working directory)
)";

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8Sequence(std::span<const std::byte> text) {
    const auto lead = std::to_integer<unsigned>(text[0]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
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
        if (const std::size_t n = c >= 0x80 ? Utf8Sequence(field.subspan(i)) : 0; n > 0) {
            out.write(reinterpret_cast<const char*>(field.data() + i),
                      static_cast<std::streamsize>(n));
            i += n;
            continue;
        }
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
        if (tag >= 0x21 && tag < 0x7F) {
            out << static_cast<char>(tag);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", tag);
            out << hex;
        }
        out << '(' << p.point.x << ',' << p.point.y << ')';
    }
    if (const std::size_t stray = record.point_list.size() % mapdata::kPointBytes; stray != 0) {
        out << " +" << stray << " bytes";
    }
    out << '\n';
}

// The type of the record file at `path` as its map reads it: a file named CODE<N>.fil is
// database N of the map CODE, typed by CODE.ini beside it (a setup file that is no regular file
// is not read). A name of two readings ("ab12.fil": database 2 of ab1, or database 12 of ab)
// takes the one whose setup file is there, the one-digit number first. Without a setup file:
// multi-point.
mapdata::RecordType TypeFromSetup(const std::string& path) {
    const std::filesystem::path file(path);
    std::string stem = file.filename().string();
    if (stem.size() < 5 || stem.substr(stem.size() - 4) != ".fil")
        return mapdata::RecordType::MultiPoint;
    stem.resize(stem.size() - 4);
    for (std::size_t digits = 1; digits <= 2 && digits < stem.size(); ++digits) {
        const std::string code = stem.substr(0, stem.size() - digits);
        const std::string number = stem.substr(stem.size() - digits);
        int db = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), db);
        if (ec != std::errc() || end != number.data() + number.size() || number[0] == '-')
            break;
        if ((digits == 2 && number[0] == '0') || db >= mapdata::kDatabaseCount ||
            !mapdata::IsValidMapCode(code, mapdata::kMapCodeCapacity)) {
            continue;
        }
        const std::string setup = (file.parent_path() / mapdata::SetupFileName(code)).string();
        if (KindOf(setup) == PathKind::Regular)
            return ReadDatabaseTypes(setup)[static_cast<std::size_t>(db)];
    }
    return mapdata::RecordType::MultiPoint;
}

}  // namespace

int RunDump(Args args, std::ostream& out, std::ostream& err) {
    if (AsksForHelp(args)) {
        out << kDumpHelp;
        return 0;
    }
    std::string path;
    std::string dir = ".";
    std::optional<mapdata::RecordType> type;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--single") {
            type = mapdata::RecordType::SinglePoint;
        } else if (arg == "--multi") {
            type = mapdata::RecordType::MultiPoint;
        } else if (arg == "--dir" && i + 1 < args.size()) {
            dir = std::string(args[++i]);
        } else if (!path.empty() || arg.empty() || arg.starts_with("-")) {
            err << "tvx dump: unexpected " << arg << " (see tvx dump --help)\n";
            return 2;
        } else {
            path = std::string(arg);
        }
    }
    if (path.empty()) {
        err << "tvx dump: give FILE (see tvx dump --help)\n";
        return 2;
    }
    path = JoinPath(dir, path);
    std::string error;
    const auto bytes = ReadRecordFileBytes(path, error);
    if (!bytes) {
        err << "tvx dump: " << error << '\n';
        return 1;
    }
    const mapdata::RecordType read_as = type ? *type : TypeFromSetup(path);
    std::span<const std::byte> rest(*bytes);
    std::uint64_t offset = 0;
    while (!rest.empty()) {
        const mapdata::RecordLayout record = mapdata::SplitRecord(rest, read_as);
        if (!record.complete()) {
            // Bytes that end no record: a damaged record file, or no record file at all (a
            // picture, a setup file). The records before them are listed; the command fails.
            out << offset << " incomplete: " << rest.size()
                << " bytes after the last complete record\n";
            err << "tvx dump: " << path << ": the " << rest.size() << " bytes from offset "
                << offset << " make no whole record (a damaged record file, or no record file)\n";
            return 1;
        }
        DumpRecord(out, offset, record, read_as, rest[0] == mapdata::kDeletionMark);
        offset += record.length;
        rest = rest.subspan(record.length);
    }
    return 0;
}

}  // namespace tvx
