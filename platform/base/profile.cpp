#include "platform/base/profile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>

#include "platform/base/file.h"
#include "platform/base/plantedfault.h"

namespace platform {

namespace {

enum class LineKind { Other, Section, Entry };

// One line of a settings file as it lies in the file, with what it means.
struct Line {
    std::string_view raw;     // the line without its line end
    std::string_view ending;  // "\n", "\r\n" or "" (last line without a line end)
    LineKind kind = LineKind::Other;
    std::string_view name;   // section name or key, trimmed
    std::string_view value;  // entry value, trimmed and unquoted
};

enum class LoadState { Missing, Loaded, Refused };

struct Loaded {
    LoadState state = LoadState::Missing;
    std::string bytes;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

Line Classify(std::string_view raw, std::string_view ending) {
    Line line;
    line.raw = raw;
    line.ending = ending;
    const std::string_view t = Trim(raw);
    if (t.empty() || t.front() == ';')
        return line;
    if (t.front() == '[') {
        const auto close = t.find(']');
        if (close == std::string_view::npos)
            return line;
        line.kind = LineKind::Section;
        line.name = Trim(t.substr(1, close - 1));
        return line;
    }
    const auto eq = t.find('=');
    if (eq == std::string_view::npos)
        return line;
    const std::string_view key = Trim(t.substr(0, eq));
    if (key.empty())
        return line;
    line.kind = LineKind::Entry;
    line.name = key;
    line.value = Unquote(Trim(t.substr(eq + 1)));
    return line;
}

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        // Planted: "[setup]" at once followed by an entry with an empty value and a further
        // line. The text is a string's: the first byte past its block follows the terminating
        // zero.
        TERRAVEX_PLANTED_OVERREAD(
            "settings",
            lines.size() >= 2 && lines[lines.size() - 2].kind == LineKind::Section &&
                SameName(lines[lines.size() - 2].name, "setup") &&
                lines.back().kind == LineKind::Entry && lines.back().value.empty(),
            text.data() + text.size() + 1);
        const auto nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        std::string_view ending;
        if (nl == std::string_view::npos) {
            text = {};
        } else {
            ending = text.substr(nl, 1);
            text.remove_prefix(nl + 1);
        }
        if (!raw.empty() && raw.back() == '\r') {
            // The CR belongs to the line end; `raw` and `ending` stay views into the same bytes.
            ending = std::string_view(raw.data() + raw.size() - 1, ending.size() + 1);
            raw.remove_suffix(1);
        }
        lines.push_back(Classify(raw, ending));
    }
    return lines;
}

Loaded Load(std::string_view path) {
    Loaded result;
    if (!FileExists(path))
        return result;
    auto file = File::Open(path, FileMode::Read);
    if (!file) {
        result.state = LoadState::Refused;
        return result;
    }
    const std::int64_t length = file->Length();
    if (length < 0 || static_cast<std::uint64_t>(length) > kMaxProfileBytes) {
        result.state = LoadState::Refused;
        return result;
    }
    // Only what the file holds is asked for: settings files are read many times a load.
    std::string bytes(static_cast<std::size_t>(length), '\0');
    const std::int64_t n =
        file->Read(std::as_writable_bytes(std::span(bytes.data(), bytes.size())));
    if (n < 0) {
        result.state = LoadState::Refused;
        return result;
    }
    bytes.resize(static_cast<std::size_t>(n));
    result.state = LoadState::Loaded;
    result.bytes = std::move(bytes);
    return result;
}

// Lines [first, last) of the first section named `section`; nullopt when there is none.
struct Extent {
    std::size_t header;
    std::size_t first;
    std::size_t last;
};

std::optional<Extent> FindSection(const std::vector<Line>& lines, std::string_view section) {
    const std::string_view wanted = Trim(section);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section || !SameName(lines[i].name, wanted))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != LineKind::Section)
            ++end;
        return Extent{i, i + 1, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, const Extent& extent,
                                   std::string_view key) {
    const std::string_view wanted = Trim(key);
    for (std::size_t i = extent.first; i < extent.last; ++i) {
        if (lines[i].kind == LineKind::Entry && SameName(lines[i].name, wanted))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> LookUp(std::string_view section, std::string_view key,
                                  std::string_view path) {
    const Loaded file = Load(path);
    if (file.state != LoadState::Loaded)
        return std::nullopt;
    const auto lines = SplitLines(file.bytes);
    const auto extent = FindSection(lines, section);
    if (!extent)
        return std::nullopt;
    const auto at = FindKey(lines, *extent, key);
    if (!at)
        return std::nullopt;
    return std::string(lines[*at].value);
}

// The line end for new lines: that of the file's first line, LF for a file without one.
std::string_view NewLineOf(const std::vector<Line>& lines) {
    for (const Line& l : lines) {
        if (!l.ending.empty())
            return l.ending.size() == 2 ? "\r\n" : "\n";
    }
    return "\n";
}

// An edit of the line list: the lines in order, some replaced or inserted as new text.
struct OutLine {
    std::string raw;
    std::string ending;
};

std::vector<OutLine> Copy(const std::vector<Line>& lines) {
    std::vector<OutLine> out;
    out.reserve(lines.size() + 3);
    for (const Line& l : lines)
        out.push_back({std::string(l.raw), std::string(l.ending)});
    return out;
}

std::string Join(std::vector<OutLine>& out, std::string_view newline) {
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A line that had no line end gets one as soon as another line follows it; so does a
        // line cut off after its CR, which the LF completes (otherwise the next line would
        // run on into its value).
        if (i + 1 < out.size()) {
            if (out[i].ending.empty())
                out[i].ending = newline;
            else if (out[i].ending == "\r")
                out[i].ending = "\r\n";
        }
        text += out[i].raw;
        text += out[i].ending;
    }
    return text;
}

// The user's own settings file may be a link into a folder of dotfiles and is rewritten where
// it points; every other settings file (a map's setup file in a folder someone else made)
// only through a link that stays in its folder.
LinkRule LinkRuleFor(std::string_view path) {
    return path == UserProfilePath() ? LinkRule::Anywhere : LinkRule::WithinFolder;
}

bool Store(std::string_view path, const std::string& old_text, const std::string& new_text) {
    const LinkRule links = LinkRuleFor(path);
    // A file the user may not write refuses every write, also one that changes nothing.
    if (!MayRewrite(path, links))
        return false;
    if (new_text == old_text && FileExists(path))
        return true;
    // A file grown past the bound would read as empty: every setting in it would be lost.
    if (new_text.size() > kMaxProfileBytes)
        return false;
    return ReplaceFileContents(path, std::string_view(new_text), links);
}

// Loads the file, lets `edit` change its lines (it leaves at least one) and stores the result;
// the last line gets a line end. A file that is no settings file refuses every edit.
template <typename Edit>
bool EditLines(std::string_view path, Edit edit) {
    const Loaded file = Load(path);
    if (file.state == LoadState::Refused)
        return false;
    const auto lines = SplitLines(file.bytes);
    const std::string_view newline = NewLineOf(lines);
    auto out = Copy(lines);
    edit(lines, out, newline);
    if (out.back().ending.empty())
        out.back().ending = std::string(newline);
    return Store(path, file.bytes, Join(out, newline));
}

// Lines [first, last) of a file.
struct LineRange {
    std::size_t first;
    std::size_t last;
};

// Removes the lines that `find` picks from the file and stores it; true without a change when
// there is no file or `find` picks none.
template <typename Find>
bool RemoveLines(std::string_view path, Find find) {
    const Loaded file = Load(path);
    if (file.state == LoadState::Missing)
        return true;
    if (file.state == LoadState::Refused)
        return false;
    const auto lines = SplitLines(file.bytes);
    const std::optional<LineRange> range = find(lines);
    if (!range)
        return true;
    auto out = Copy(lines);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(range->first),
              out.begin() + static_cast<std::ptrdiff_t>(range->last));
    return Store(path, file.bytes, Join(out, NewLineOf(lines)));
}

bool ValidSection(std::string_view section) {
    return section.find_first_of("]\r\n") == std::string_view::npos;
}

bool ValidKey(std::string_view key) {
    return !Trim(key).empty() && key.find_first_of("=\r\n") == std::string_view::npos &&
           Trim(key).front() != ';' && Trim(key).front() != '[';
}

std::string_view FirstLine(std::string_view value) {
    return value.substr(0, value.find_first_of("\r\n"));
}

std::string EntryLine(std::string_view key, std::string_view value) {
    return std::string(Trim(key)) + "=" + std::string(FirstLine(value));
}

// A new section's header at the end of the file, after a blank line when text comes before.
void StartSectionAtEnd(std::vector<OutLine>& out, std::string_view section,
                       std::string_view newline) {
    if (!out.empty() && !Trim(out.back().raw).empty())
        out.push_back({"", ""});
    std::string header(1, '[');
    header.append(Trim(section)).push_back(']');
    out.push_back({std::move(header), std::string(newline)});
}

bool EnsureParentFolder(std::string_view path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    return !ec;
}

}  // namespace

int ProfileIntFromText(std::string_view text, int fallback) {
    text = Trim(text);
    if (text.empty())
        return fallback;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = std::min(kLimit, value * 10 + (c - '0'));
    }
    if (negative)
        value = -value;
    value = std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max());
    return static_cast<int>(value);
}

ProfileSnapshot::ProfileSnapshot(std::string_view path) {
    const Loaded file = Load(path);
    if (file.state != LoadState::Loaded)
        return;
    const auto lines = SplitLines(file.bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section)
            continue;
        // Only the first section of a name counts, and in it the first of equal keys.
        const bool seen = std::any_of(sections_.begin(), sections_.end(), [&](const auto& s) {
            return SameName(s.first, lines[i].name);
        });
        if (seen)
            continue;
        std::vector<ProfileEntry> entries;
        for (std::size_t k = i + 1; k < lines.size() && lines[k].kind != LineKind::Section; ++k) {
            const bool known = std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
                return SameName(e.key, lines[k].name);
            });
            if (lines[k].kind == LineKind::Entry && !known) {
                entries.push_back({std::string(lines[k].name), std::string(lines[k].value)});
            }
        }
        sections_.emplace_back(std::string(lines[i].name), std::move(entries));
    }
}

std::optional<std::string_view> ProfileSnapshot::Find(std::string_view section,
                                                      std::string_view key) const {
    const std::string_view wanted_section = Trim(section);
    const std::string_view wanted_key = Trim(key);
    for (const auto& [name, entries] : sections_) {
        if (!SameName(name, wanted_section))
            continue;
        for (const ProfileEntry& e : entries) {
            if (SameName(e.key, wanted_key))
                return std::string_view(e.value);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::string ProfileSnapshot::String(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    const auto value = Find(section, key);
    return std::string(value ? *value : fallback);
}

int ProfileSnapshot::Int(std::string_view section, std::string_view key, int fallback) const {
    const auto value = Find(section, key);
    return value ? ProfileIntFromText(*value, fallback) : fallback;
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::string_view path) {
    auto value = LookUp(section, key, path);
    return value ? std::move(*value) : std::string(fallback);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback,
                         std::string_view path) {
    const auto value = LookUp(section, key, path);
    return value ? ProfileIntFromText(*value, fallback) : fallback;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view path) {
    if (!ValidSection(section) || !ValidKey(key))
        return false;
    const std::string entry = EntryLine(key, value);
    return EditLines(path, [&](const std::vector<Line>& lines, std::vector<OutLine>& out,
                               std::string_view newline) {
        const auto extent = FindSection(lines, section);
        if (!extent) {
            StartSectionAtEnd(out, section, newline);
            out.push_back({entry, std::string(newline)});
        } else if (const auto at = FindKey(lines, *extent, key)) {
            out[*at].raw = entry;
        } else {
            std::size_t after = extent->header;
            for (std::size_t i = extent->first; i < extent->last; ++i) {
                if (lines[i].kind == LineKind::Entry)
                    after = i;
            }
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(after + 1),
                       OutLine{entry, std::string(newline)});
        }
    });
}

bool WritePrivateProfileSection(std::string_view section, std::span<const ProfileEntry> entries,
                                std::string_view path) {
    if (!ValidSection(section))
        return false;
    for (const ProfileEntry& e : entries) {
        if (!ValidKey(e.key))
            return false;
    }
    return EditLines(path, [&](const std::vector<Line>& lines, std::vector<OutLine>& out,
                               std::string_view newline) {
        std::vector<OutLine> written;
        for (const ProfileEntry& e : entries)
            written.push_back({EntryLine(e.key, e.value), std::string(newline)});
        if (const auto extent = FindSection(lines, section)) {
            const auto first = out.begin() + static_cast<std::ptrdiff_t>(extent->first);
            const auto last = out.begin() + static_cast<std::ptrdiff_t>(extent->last);
            out.insert(out.erase(first, last), written.begin(), written.end());
        } else {
            StartSectionAtEnd(out, section, newline);
            out.insert(out.end(), written.begin(), written.end());
        }
    });
}

bool DeletePrivateProfileKey(std::string_view section, std::string_view key,
                             std::string_view path) {
    return RemoveLines(path, [&](const std::vector<Line>& lines) -> std::optional<LineRange> {
        const auto extent = FindSection(lines, section);
        const auto at = extent ? FindKey(lines, *extent, key) : std::nullopt;
        if (!at)
            return std::nullopt;
        return LineRange{*at, *at + 1};
    });
}

bool DeletePrivateProfileSection(std::string_view section, std::string_view path) {
    return RemoveLines(path, [&](const std::vector<Line>& lines) -> std::optional<LineRange> {
        const auto extent = FindSection(lines, section);
        if (!extent)
            return std::nullopt;
        return LineRange{extent->header, extent->last};
    });
}

std::vector<std::string> GetPrivateProfileSectionNames(std::string_view path) {
    std::vector<std::string> names;
    const Loaded file = Load(path);
    if (file.state != LoadState::Loaded)
        return names;
    for (const Line& l : SplitLines(file.bytes)) {
        if (l.kind != LineKind::Section)
            continue;
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string& n) { return SameName(n, l.name); });
        if (!seen)
            names.emplace_back(l.name);
    }
    return names;
}

std::vector<ProfileEntry> GetPrivateProfileSection(std::string_view section,
                                                   std::string_view path) {
    std::vector<ProfileEntry> entries;
    const Loaded file = Load(path);
    if (file.state != LoadState::Loaded)
        return entries;
    const auto lines = SplitLines(file.bytes);
    const auto extent = FindSection(lines, section);
    if (!extent)
        return entries;
    for (std::size_t i = extent->first; i < extent->last; ++i) {
        if (lines[i].kind != LineKind::Entry)
            continue;
        const bool seen = std::any_of(entries.begin(), entries.end(), [&](const ProfileEntry& e) {
            return SameName(e.key, lines[i].name);
        });
        if (!seen)
            entries.push_back({std::string(lines[i].name), std::string(lines[i].value)});
    }
    return entries;
}

std::vector<std::string> GetPrivateProfileKeys(std::string_view section, std::string_view path) {
    std::vector<std::string> keys;
    for (auto& e : GetPrivateProfileSection(section, path))
        keys.push_back(std::move(e.key));
    return keys;
}

std::string UserProfilePath() {
    if (const char* explicit_path = std::getenv("TERRAVEX_WININI");
        explicit_path != nullptr && *explicit_path != '\0') {
        return explicit_path;
    }
    // A relative XDG_CONFIG_HOME is to be ignored, as the base-directory rules say.
    if (const char* config = std::getenv("XDG_CONFIG_HOME");
        config != nullptr && config[0] == '/') {
        return std::string(config) + "/terravex/win.ini";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config/terravex/win.ini";
}

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view fallback) {
    return GetPrivateProfileString(section, key, fallback, UserProfilePath());
}

int GetProfileInt(std::string_view section, std::string_view key, int fallback) {
    return GetPrivateProfileInt(section, key, fallback, UserProfilePath());
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string path = UserProfilePath();
    if (!EnsureParentFolder(path))
        return false;
    return WritePrivateProfileString(section, key, value, path);
}

}  // namespace platform
