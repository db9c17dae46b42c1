#pragma once
// Settings files: the user settings file (WIN.INI) and private settings files named by path.
//
// The classic rules. A file is lines; "[name]" starts a section, "key=value" is an entry, a line
// starting with ";" is a comment, any other line is ignored. Section names and keys are matched
// without regard to (ASCII) case, with blanks around them ignored; a value loses the blanks
// around it and one pair of matching quotes ("..." or '...') around the whole of it. Lines may end
// in LF or CRLF; the last line needs no line end (or may end in a CR alone, which a line
// written after it completes to CRLF, so that every key written starts a line of its own). When a
// section name appears twice, only its first section counts, for reading and for writing; the first
// of two equal keys in a section counts likewise.
//
// Integers are read from the value's leading characters: an optional sign, then decimal digits,
// as far as they go ("12abc" is 12, "-7" is -7). A value with no leading digit ("abc", "+")
// reads as 0; a missing key, a missing section, a missing file and an empty value ("key=") read
// as the default. Values beyond the range of int are clamped to it.
//
// Writing changes only the line of the key; every other line (comments, order, blank lines,
// unknown keys and their line ends) is kept byte for byte. A missing key is added after the last
// entry of its section, a missing section at the end of the file. New lines take the line end
// of the file's first line (CRLF or LF). The whole file is written beside the old one and
// renamed over it. A value is written up to its first line break; a section name holding "]" or
// a line break, or a key holding "=" or a line break, or an empty key, cannot be read back and
// is refused.
//
// Files are read whole, up to 1 MiB. A larger file is not a settings file: it reads as empty and
// every write to it fails, leaving it untouched; so does a write that would make the file larger.
// Anything that is not a regular file (a named pipe, a device, a folder) reads as unreadable,
// without waiting on it, and every write to it fails; so does every write to a file the user
// may not write (no write permission bit), even one that would change nothing.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

inline constexpr std::size_t kMaxProfileBytes = 1024 * 1024;

struct ProfileEntry {
    std::string key;
    std::string value;
};

// The path of the user settings file: $TERRAVEX_WININI, else $XDG_CONFIG_HOME/terravex/win.ini,
// else ~/.config/terravex/win.ini.
std::string UserProfilePath();

// Private settings files, named by path.
// The value of `key` in `section`, or `fallback` when there is none.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::string_view path);
// The integer value of `key` in `section` (rules above), or `fallback`.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback,
                         std::string_view path);
// Sets `key` in `section` to `value`, creating the file, section or key as needed.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view path);
// Writes the whole first section of that name in one rewrite: the entries in their order in
// place of every line under its header (the header stays as spelled), or a new section at the
// end of the file. A reader never finds the section half written.
bool WritePrivateProfileSection(std::string_view section, std::span<const ProfileEntry> entries,
                                std::string_view path);
// Removes the key's line; true also when there was no such key.
bool DeletePrivateProfileKey(std::string_view section, std::string_view key, std::string_view path);
// Removes the first section of that name with its header and every line up to the next section.
bool DeletePrivateProfileSection(std::string_view section, std::string_view path);
// The names of the sections in file order, each name once (as first spelled).
std::vector<std::string> GetPrivateProfileSectionNames(std::string_view path);
// The keys of the first section of that name in file order, each key once.
std::vector<std::string> GetPrivateProfileKeys(std::string_view section, std::string_view path);
// The entries of the first section of that name, in file order, each key once (its first value).
std::vector<ProfileEntry> GetPrivateProfileSection(std::string_view section, std::string_view path);

// A settings file read once, for a reader that asks many keys of it (the map session asks about
// 170). It answers by the rules above, as the file was when it was read.
class ProfileSnapshot {
public:
    explicit ProfileSnapshot(std::string_view path);
    std::string String(std::string_view section, std::string_view key,
                       std::string_view fallback) const;
    int Int(std::string_view section, std::string_view key, int fallback) const;

private:
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    std::vector<std::pair<std::string, std::vector<ProfileEntry>>> sections_;
};

// The user settings file (its folder is created when it is written).
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view fallback);
int GetProfileInt(std::string_view section, std::string_view key, int fallback);
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

// The integer rule on its own: the value text as GetPrivateProfileInt reads it.
int ProfileIntFromText(std::string_view text, int fallback);

}  // namespace platform
