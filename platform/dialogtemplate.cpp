/*
 * Keeps the registered dialog templates in one process-wide map keyed by lower-cased name, so
 * registering and finding a template ignore case alike.
 */
#include "platform/dialogtemplate.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace platform {
namespace {

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::map<std::string, DialogTemplate>& Templates() {
    static std::map<std::string, DialogTemplate> templates;
    return templates;
}

}  // namespace

bool RegisterDialogResource(const DialogTemplate& dialog) {
    if (dialog.name.empty())
        return false;
    // emplace leaves an existing entry untouched and reports false, so the first registration of a
    // name wins.
    return Templates().emplace(Lowered(dialog.name), dialog).second;
}

const DialogTemplate* FindDialogResource(std::string_view name) {
    const auto it = Templates().find(Lowered(name));
    // The pointer stays valid through later registrations, because map nodes do not move and no
    // entry is removed here.
    return it == Templates().end() ? nullptr : &it->second;
}

}  // namespace platform
