/*
 * Checks the guide's files and reads them into memory. A name written in a page goes first through
 * FileInFolder, which turns it into a path or a reason for refusing it; the path then goes to
 * ReadHelpPage or ReadBoundedFile, which answer with a FileRead. ReadHelpPage adds the nesting
 * scan to the bounded read, so the size bound also limits how much text is scanned. Nothing is
 * kept between calls, and a refusal travels as the end of a sentence that the caller begins with
 * the file's name.
 */
#include "platform/helpsource.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "platform/base/file.h"

namespace platform::help {
namespace {

// Picks the largest of the two binary units that fits at least once, otherwise plain bytes:
// 1572864 gives "1.5 MiB", while 1048575 stays "1048575 bytes".
std::string SizeText(std::int64_t bytes) {
    char text[32];
    if (bytes >= (std::int64_t{1} << 30))
        std::snprintf(text, sizeof text, "%.1f GiB", double(bytes) / double(std::int64_t{1} << 30));
    else if (bytes >= (std::int64_t{1} << 20))
        std::snprintf(text, sizeof text, "%.1f MiB", double(bytes) / double(std::int64_t{1} << 20));
    else
        std::snprintf(text, sizeof text, "%lld bytes", static_cast<long long>(bytes));
    return text;
}

FileRead Refused(std::string problem, bool missing = false) {
    return FileRead{{}, std::move(problem), missing};
}

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes of 0x80
// and above are where char is signed.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Elements without content, and those whose end tag the next element of their kind or their
// parent's end implies: they never make a page deeper.
bool NeverNests(std::string_view name) {
    // Names are compared exactly, so they must be in lower case here and in the caller;
    // NestingDepth lowers each name as it collects it.
    static constexpr std::array<std::string_view, 35> kNames{
        "area",   "base",     "br",       "col",     "embed", "hr",   "img",   "input", "link",
        "meta",   "param",    "source",   "track",   "wbr",   "html", "head",  "body",  "p",
        "li",     "dt",       "dd",       "tr",      "td",    "th",   "thead", "tbody", "tfoot",
        "option", "optgroup", "colgroup", "caption", "rb",    "rt",   "rtc",   "rp"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// Elements whose content is text up to their end tag, whatever it looks like.
bool HoldsRawText(std::string_view name) {
    return name == "script" || name == "style" || name == "textarea" || name == "title";
}

// The position just past the first `what` at or after `from` (case ignored), or the end.
std::size_t PastText(std::string_view html, std::size_t from, std::string_view what) {
    // The start is clamped because NestingDepth may pass one position past the end, after a tag
    // that is never closed.
    const auto found =
        std::search(html.begin() + std::ptrdiff_t(std::min(from, html.size())), html.end(),
                    what.begin(), what.end(), [](char a, char b) { return Lower(a) == Lower(b); });
    return found == html.end() ? html.size() : std::size_t(found - html.begin()) + what.size();
}

}  // namespace

FileRead ReadBoundedFile(const std::string& path, std::int64_t limit) {
    std::error_code error;
    // stat only: it never opens the file, so a named pipe cannot hold it.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A failing status call counts as missing too, whatever its cause, so such a file is reported
    // with the missing flag set.
    if (error || !std::filesystem::exists(status))
        return Refused("is not there", true);
    if (!std::filesystem::is_regular_file(status))
        return Refused("is not a regular file (it is a named pipe, a device or a folder)");
    // Opened without waiting and checked again: it may have been replaced since.
    std::optional<File> file = File::Open(path, FileMode::Read);
    if (!file)
        return Refused("cannot be opened as a regular file");
    // The length comes from the opened file, not from the path, so the bound is applied to the
    // very file that is read below.
    const std::int64_t length = file->Length();
    if (length < 0)
        return Refused("cannot be read");
    if (length > limit)
        return Refused("is " + SizeText(length) + ", more than the " + SizeText(limit) +
                       " the help window reads");
    std::string bytes(static_cast<std::size_t>(length), '\0');
    std::size_t done = 0;
    // A read may deliver less than asked for, so it is repeated for the remainder. The buffer
    // keeps the measured length, so a file that grows meanwhile is not read beyond it.
    while (done < bytes.size()) {
        const std::int64_t got =
            file->Read(std::as_writable_bytes(std::span(bytes.data() + done, bytes.size() - done)));
        if (got < 0)
            return Refused("cannot be read");
        if (got == 0)
            break;  // cut short since it was measured
        done += static_cast<std::size_t>(got);
    }
    // Drops the zero bytes left at the end when the file turned out shorter than measured.
    bytes.resize(done);
    return FileRead{std::move(bytes), {}, false};
}

FileRead ReadHelpPage(const std::string& path) {
    FileRead page = ReadBoundedFile(path, kMaxPageBytes);
    if (!page.problem.empty())
        return page;
    // The scan stops as soon as the depth passes the limit, so the result tells that the page is
    // too deep, not how deep it is.
    if (NestingDepth(page.bytes) > kMaxNesting)
        return Refused("nests its elements more than " + std::to_string(kMaxNesting) +
                       " deep, deeper than any guide needs");
    return page;
}

// Walks the text once, keeping the names of the open elements as a stack; its largest size is the
// result. For "<div><p><b>x</div>", div makes it 1, p is not counted, b makes it 2, and the end
// tag of div removes both, so the answer is 2.
int NestingDepth(std::string_view html, int limit) {
    std::vector<std::string> open;
    int deepest = 0;
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            ++i;
            continue;
        }
        if (html.substr(i, 4) == "<!--") {
            i = PastText(html, i + 4, "-->");
            continue;
        }
        if (i + 1 < html.size() && (html[i + 1] == '!' || html[i + 1] == '?')) {
            i = PastText(html, i + 2, ">");
            continue;
        }
        const bool closing = i + 1 < html.size() && html[i + 1] == '/';
        std::size_t at = i + (closing ? 2 : 1);
        std::string name;
        if (at < html.size() && std::isalpha(static_cast<unsigned char>(html[at])))
            while (at < html.size() && IsNameCharacter(html[at]))
                name += Lower(html[at++]);
        if (name.empty()) {
            ++i;  // a lone "<" in the text
            continue;
        }
        // The tag ends at the first ">" outside a quoted attribute value.
        char quote = 0;
        bool self_closing = false;
        for (; at < html.size(); ++at) {
            const char c = html[at];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // Looking one character back stays inside the text, since at least "<" and one
                // letter of the name come before this position.
                self_closing = html[at - 1] == '/';
                break;
            }
        }
        // If the text ended inside the tag, this is one past its size, which ends the loop.
        i = at + 1;
        if (closing) {
            // An end tag closes the nearest open element of its name and whatever was left open
            // inside it. The base of a reverse iterator points one past its element, hence the
            // step back before erasing. An end tag without a match changes nothing.
            const auto match = std::find(open.rbegin(), open.rend(), name);
            if (match != open.rend())
                open.erase(std::prev(match.base()), open.end());
            continue;
        }
        // The element is never pushed, so its end tag needs no handling: scanning resumes just
        // after "</script", and the ">" that follows passes as text.
        if (HoldsRawText(name)) {
            i = PastText(html, i, "</" + name);
            continue;
        }
        if (self_closing || NeverNests(name))
            continue;
        open.push_back(std::move(name));
        deepest = std::max(deepest, int(open.size()));
        // Stopping here also keeps the stack at no more than limit + 1 names, so the search for a
        // matching end tag stays short on any page.
        if (deepest > limit)
            return deepest;
    }
    return deepest;
}

std::optional<std::string> FileInFolder(const std::string& folder, std::string_view name,
                                        std::string& problem) {
    if (name.empty()) {
        problem = "has no name";
        return std::nullopt;
    }
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        problem = "has a control character in its name";
        return std::nullopt;
    }
    // Must be refused before the join below: appending an absolute path to a folder replaces the
    // folder.
    if (name.front() == '/' || name.front() == '\\') {
        problem = "lies outside the guide's folder, and help files are read only from there";
        return std::nullopt;
    }
    const std::size_t colon = name.find(':');
    if (colon != std::string_view::npos &&
        name.substr(0, colon).find_first_of("/\\") == std::string_view::npos) {
        problem = "names a place by a scheme or a drive (\"" + std::string(name.substr(0, colon)) +
                  ":\"), and help files are read only from the guide's folder";
        return std::nullopt;
    }
    // Compares whole components, split at either slash: "a/../b" is refused at its second one,
    // while "a..b" passes. The last component ends at the name's size, which then puts start past
    // it and ends the loop.
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..") {
            problem = "leads out of the guide's folder (\"..\")";
            return std::nullopt;
        }
        start = end + 1;
    }
    const std::filesystem::path full = std::filesystem::path(folder) / std::string(name);
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(full, error);
    if (error)
        return full.string();  // not there: its reading says so
    const std::string real_text = real.string();
    // The slash after the prefix is required, or a folder "/guide" would also accept
    // "/guide2/a.png". Both sides are canonical, so links are already resolved when they are
    // compared.
    if (real_text.size() <= folder.size() || real_text.compare(0, folder.size(), folder) != 0 ||
        real_text[folder.size()] != '/') {
        problem = "is a link that leads out of the guide's folder";
        return std::nullopt;
    }
    return real_text;
}

}  // namespace platform::help
