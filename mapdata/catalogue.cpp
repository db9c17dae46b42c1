#include "mapdata/catalogue.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "mapdata/record.h"
#include "mapdata/text.h"
#include "platform/base/file.h"
#include "platform/base/plantedfault.h"

using namespace platform;

namespace mapdata::catalogue {

namespace {

// Reads up to `limit` bytes of the file; nullopt when it cannot be opened or read.
struct FileText {
    std::string text;
    bool whole = true;  // false: the file goes on past the bytes read
};
std::optional<FileText> ReadFileText(std::string_view path, std::size_t limit) {
    auto file = File::Open(path, FileMode::Read);
    if (!file)
        return std::nullopt;
    const std::int64_t length = file->Length();
    if (length < 0)
        return std::nullopt;
    FileText out;
    const std::size_t wanted = std::min(static_cast<std::size_t>(length), limit);
    out.whole = wanted == static_cast<std::size_t>(length);
    out.text.resize(wanted);
    if (wanted != 0 &&
        ReadBlock(*file, std::as_writable_bytes(std::span(out.text.data(), wanted))) != wanted)
        return std::nullopt;
    return out;
}

// Blanks and line breaks around an entry are no part of it: an editor ends the file with a
// line break, and entries are often written one a line.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

Entry MakeEntry(std::string_view entry) {
    entry = Trimmed(entry);
    Entry out;
    const std::size_t first_colon = entry.find(':');
    out.name = std::string(CutUtf8(entry.substr(0, first_colon), kMaxNameBytes));
    out.name = std::string(Trimmed(out.name));
    if (first_colon != std::string_view::npos)
        out.code = std::string(Trimmed(entry.substr(entry.rfind(':') + 1)));
    return out;
}

}  // namespace

std::vector<Entry> ParseCatalogue(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<Entry> entries;
    while (entries.size() < kMaxEntries) {
        const std::size_t comma = text.find(',');
        entries.push_back(MakeEntry(text.substr(0, comma)));
        // Planted: exactly five entries, the fourth named with 20 bytes and without ":", the
        // fifth a lone ":".
        TERRAVEX_PLANTED_OVERREAD("guide",
                                  entries.size() == 5 && comma == std::string_view::npos &&
                                      entries[3].name.size() == 20 && !entries[3].code &&
                                      entries[4].name.empty() && entries[4].code &&
                                      entries[4].code->empty(),
                                  text.data() + text.size());
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return entries;
}

std::optional<std::vector<Entry>> ReadCatalogue(std::string_view path) {
    auto file = ReadFileText(path, kMaxListedBytes);
    if (!file)
        return std::nullopt;
    std::string_view text = file->text;
    // An entry cut off at the end of what was read could show a shortened code, which may be
    // another map's: it is left out with everything after it.
    if (!file->whole) {
        const std::size_t last_comma = text.rfind(',');
        text =
            last_comma == std::string_view::npos ? std::string_view{} : text.substr(0, last_comma);
    }
    return ParseCatalogue(text);
}

std::optional<std::string> CodeForName(const std::vector<Entry>& entries, std::string_view name,
                                       std::size_t max_bytes) {
    const auto hit = std::find_if(entries.begin(), entries.end(),
                                  [name](const Entry& e) { return e.name == name; });
    if (hit == entries.end())
        return std::nullopt;
    return std::string(CutUtf8(hit->code.value_or(""), max_bytes));
}

bool FitsInEntry(std::string_view text) {
    return text.find_first_of(std::string_view(",:\0", 3)) == std::string_view::npos;
}

AppendResult AppendEntry(std::string_view path, std::string_view name, std::string_view code) {
    auto file = ReadFileText(path, kMaxCatalogueBytes);
    if (!file || !file->whole)
        return AppendResult::NoCatalogue;
    // A line break that ends the file would otherwise end up inside the new entry's name.
    std::string text(Trimmed(file->text));
    text += ',';
    text += name;
    text += ':';
    text += code;
    return ReplaceFileContents(path, text) ? AppendResult::Appended : AppendResult::WriteFailed;
}

}  // namespace mapdata::catalogue
