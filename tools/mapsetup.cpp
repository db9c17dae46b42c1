/*
 * Works out the record type of each map database from the [dbtype] section of a setup file.
 * ReadDatabaseTypes takes the whole text from ReadText, cuts it into lines and, inside that
 * section, matches each key against type0, type1 and so on. The views it cuts all point into that
 * one string, so it must outlive the scan. A file that cannot be read counts as empty: the types
 * then stay SinglePoint, apart from database 0, which is MultiPoint whatever the file says.
 */
#include "tools/mapsetup.h"

#include <cctype>
#include <string>

#include "platform/base/file.h"

namespace {

// Setup files are a few kilobytes; anything past this is not read.
constexpr std::size_t kMaxSetupBytes = 1 << 20;

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// An integer from the value's leading digits, 0 when there are none.
long LeadingInteger(std::string_view value) {
    bool negative = false;
    if (!value.empty() && (value[0] == '-' || value[0] == '+')) {
        negative = value[0] == '-';
        value.remove_prefix(1);
    }
    long n = 0;
    for (const char c : value) {
        // Stopping once n passes 1000000 keeps it within 10000009, so a 32-bit long cannot
        // overflow; 12345678901 gives 1234567.
        if (c < '0' || c > '9' || n > 1000000)
            break;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

std::string ReadText(std::string_view path) {
    std::string text;
    auto file = platform::File::Open(path, platform::FileMode::Read);
    if (!file)
        return text;
    const std::int64_t length = file->Length();
    if (length <= 0)
        return text;
    text.resize(std::min(static_cast<std::size_t>(length), kMaxSetupBytes));
    const std::int64_t got = file->Read(std::as_writable_bytes(std::span(text)));
    // A short read drops the zero-filled tail, and a failed one gives empty text.
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

}  // namespace

std::array<mapdata::RecordType, kDatabaseCount> ReadDatabaseTypes(std::string_view path) {
    std::array<mapdata::RecordType, kDatabaseCount> types;
    types.fill(mapdata::RecordType::SinglePoint);
    const std::string text = ReadText(path);
    std::string_view rest(text);
    bool in_section = false;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        // On a last line without a newline, end + 1 would wrap to 0 and scan the same text
        // forever, hence the empty view.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.size() >= 2 && line.front() == '[') {
            const std::size_t close = line.find(']');
            in_section = close != std::string_view::npos &&
                         SameKey(Trim(line.substr(1, close - 1)), "dbtype");
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!in_section || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, equals));
        for (int db = 0; db < kDatabaseCount; ++db) {
            // The whole key has to match, so type1 does not also take a type10 line.
            if (SameKey(key, "type" + std::to_string(db))) {
                const long type = LeadingInteger(Trim(line.substr(equals + 1)));
                types[static_cast<std::size_t>(db)] =
                    mapdata::TypeOfDatabase(db, type != 0 ? 1 : 0);
            }
        }
    }
    // Set after the scan so that a type0 line cannot change it.
    types[0] = mapdata::RecordType::MultiPoint;
    return types;
}
