/*
 * Forwards reports through one shared pointer to the reporter in force, which is not owned here.
 * Until another is set, a built-in reporter prints fatal errors and notices to stderr and drops
 * status lines. FatalError returns once the reporter does, so callers must still abandon their
 * work.
 */
#include "mapdata/report.h"

#include <cstdio>
#include <string>

#include "platform/base/file.h"

namespace mapdata {

namespace {

class StderrReporter final : public Reporter {
public:
    void Fatal(platform::HWND, std::string_view text) override {
        // The explicit length is needed because a string_view need not end in a zero byte.
        std::fprintf(stderr, "Terravex Fatal Error: %.*s\n", int(text.size()), text.data());
    }
    void Status(int, std::string_view) override {}
};

// The file's own name, without its folder: what a message names.
std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // "maps/a" gives "a"; a path without a slash is returned whole.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

StderrReporter g_default;
// Never null, since SetReporter swaps nullptr for the default; the functions below call through it
// unchecked.
Reporter* g_reporter = &g_default;

}  // namespace

void SetReporter(Reporter* reporter) {
    g_reporter = reporter ? reporter : &g_default;
}

Reporter& CurrentReporter() {
    return *g_reporter;
}

void FatalError(platform::HWND owner, std::string_view text) {
    g_reporter->Fatal(owner, text);
}

void FatalError(std::string_view text) {
    g_reporter->Fatal(g_reporter->DefaultOwner(), text);
}

void Reporter::Notice(platform::HWND, std::string_view text) {
    std::fprintf(stderr, "Terravex: %.*s\n", int(text.size()), text.data());
}

void Notice(std::string_view text) {
    g_reporter->Notice(g_reporter->DefaultOwner(), text);
}

bool RefuseLinkOutOfFolder(std::string_view path) {
    if (!platform::LinkLeadsOutOfFolder(path))
        return false;
    Notice(std::string(BaseName(path)) +
           " is a link that leads out of its folder: Terravex does not write through it.");
    return true;
}

void SetStatusLines(StatusText line1, StatusText line2, StatusText line3, StatusText line4) {
    // Tests presence, not length: an empty text is still passed on.
    if (line1)
        g_reporter->Status(1, *line1);
    if (line2)
        g_reporter->Status(2, *line2);
    if (line3)
        g_reporter->Status(3, *line3);
    if (line4)
        g_reporter->Status(4, *line4);
}

}  // namespace mapdata
