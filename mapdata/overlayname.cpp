#include "mapdata/overlayname.h"

#include <cstddef>

#include "mapdata/mapfiles.h"
#include "mapdata/types.h"

namespace mapdata::overlay {
namespace {

// Characters, not bytes: a UTF-8 continuation byte starts no character.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    return count;
}

bool IsSafeFileName(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || name.find('.', dot + 1) != std::string_view::npos)
        return false;
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = name.substr(dot + 1);
    if (base.empty() || CharacterCount(base) > std::size_t{kMaxTypedName})
        return false;
    // The extension follows the rules of a map code: no separator, "..", or control character.
    return IsValidMapCode(base, base.size()) &&
           IsValidMapCode(extension, std::size_t{mapdata::kMapCodeCapacity});
}

}  // namespace

std::string CleanName(std::string_view box_text) {
    const std::size_t first = box_text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = box_text.find_last_not_of(' ');
    std::string name(box_text.substr(first, last - first + 1));
    for (char& c : name) {
        if (c == '?' || c == '*')
            c = '_';
    }
    return name;
}

std::optional<std::string> OverlayFileName(std::string_view box_text, std::string_view code,
                                           Extension extension) {
    std::string name = CleanName(box_text);
    if (extension == Extension::Always || name.find('.') == std::string::npos) {
        name.push_back('.');
        name.append(code);
    }
    // An overlay of this map carries its code as extension; any other name is some other file
    // (the road file "usc0.fil", the setup file "usc.ini"), which the overlay dialogs must
    // never read as an overlay, overwrite or delete.
    if (!IsSafeFileName(name) || name.substr(name.find('.') + 1) != code)
        return std::nullopt;
    return name;
}

}  // namespace mapdata::overlay
