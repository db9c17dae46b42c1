#pragma once
// The help file and its pictures read as hostile input: only regular files, opened without
// waiting on a pipe or a device, each within a size bound; pictures and pages only inside the
// guide's folder; a page nested deeper than any guide needs is refused. Each refusal comes with
// one sentence for the user.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::help {

// A guide is a page of text: a few hundred KiB. A picture is a screenshot or two.
inline constexpr std::int64_t kMaxPageBytes = std::int64_t{8} << 20;
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{16} << 20;
// Pixels of one picture: a side, and all of them.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{16} << 20;
// Elements that need an end tag, one inside another: a guide's tables and lists reach ten.
inline constexpr int kMaxNesting = 64;

// A file's bytes, or why they were not read: `problem` completes a sentence whose subject is
// the file ("is not a regular file ..."); `bytes` is then empty. `missing` is set when the
// file is not there at all.
struct FileRead {
    std::string bytes;
    std::string problem;
    bool missing = false;
};

// Reads the whole regular file at `path` when it holds at most `limit` bytes.
FileRead ReadBoundedFile(const std::string& path, std::int64_t limit);

// Reads a help page (the guide, or a page beside it): bounded, and refused when its elements
// nest deeper than kMaxNesting.
FileRead ReadHelpPage(const std::string& path);

// How deep the elements of the HTML text nest, counting those that need an end tag (not the
// empty ones such as <img>, nor those whose end the next one implies, such as <p> and <li>).
// Counting stops at `limit` + 1.
int NestingDepth(std::string_view html, int limit = kMaxNesting);

// The file that `name` (a picture's source or a link, as the page writes it) names inside the
// folder `folder` (a canonical path): a relative path without "..", a scheme, a drive or a
// control character, which also after following links stays inside the folder. nullopt for
// anything else, with the reason in `problem` (completing a sentence as FileRead's does).
std::optional<std::string> FileInFolder(const std::string& folder, std::string_view name,
                                        std::string& problem);

}  // namespace platform::help
