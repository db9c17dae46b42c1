#pragma once
// The map catalogue guide.ini: one run of text, entries "name:code" separated by ",", the first
// entry at the first byte. It comes from outside (it is typed by hand as often as written by
// the program), so its reader takes nothing on trust.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mapdata::catalogue {

inline constexpr std::string_view kCatalogueFile = "guide.ini";
// Entries read; further entries are ignored.
inline constexpr std::size_t kMaxEntries = 80;
// A map's name in the catalogue, in bytes (the name field of Initialize New Map).
inline constexpr std::size_t kMaxNameBytes = 39;
// The part of the file read for the list; entries ending past it are ignored.
inline constexpr std::size_t kMaxListedBytes = 64 * 1024;
// The largest catalogue that a new entry is added to: the file is written anew whole.
inline constexpr std::size_t kMaxCatalogueBytes = 1024 * 1024;

struct Entry {
    std::string name;                 // cut to kMaxNameBytes on a character boundary
    std::optional<std::string> code;  // the text after the entry's last ":"; none without ":"
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Splits catalogue text into its entries: text up to the first zero byte; "," ends an entry,
// the first ":" of an entry ends its name and the last one starts its code; blanks and line
// breaks around an entry, its name and its code are no part of them. At most
// kMaxEntries entries; an empty text is one entry with an empty name and no code.
std::vector<Entry> ParseCatalogue(std::string_view text);

// The entries of the catalogue file at `path`; nullopt when it cannot be opened or read. Of a
// file longer than kMaxListedBytes only the entries whose "," lies within them are read.
std::optional<std::vector<Entry>> ReadCatalogue(std::string_view path);

// The code of the first entry whose name equals `name` (case counts), cut to `max_bytes` on a
// character boundary; nullopt when no entry has that name. An entry without a code gives "".
std::optional<std::string> CodeForName(const std::vector<Entry>& entries, std::string_view name,
                                       std::size_t max_bytes);

// True when `text` can stand in an entry without changing how the file splits: it holds
// neither "," nor ":" nor a zero byte.
bool FitsInEntry(std::string_view text);

enum class AppendResult { Appended, NoCatalogue, WriteFailed };

// Adds "," name ":" code at the end of the catalogue at `path` (after any blanks and line
// breaks that ended it, which go). The file is read whole and
// written anew beside the old one, so a failure leaves the old catalogue as it was. NoCatalogue
// when the file is missing, unreadable or larger than kMaxCatalogueBytes.
AppendResult AppendEntry(std::string_view path, std::string_view name, std::string_view code);

}  // namespace mapdata::catalogue
