#pragma once
// Overlay names: the text of a dialog's name box made into the file name "<name>.<code>". The
// name comes from the user or a directory listing, so a name that could leave the working
// directory or does not fit an overlay's file name is refused.

#include <optional>
#include <string>
#include <string_view>

namespace mapdata::overlay {

// Characters the name box takes by typing; a name put there from the list may be longer.
inline constexpr int kMaxTypedName = 8;

// The box's whole text without leading and trailing blanks, every "?" and "*" made "_".
std::string CleanName(std::string_view box_text);

enum class Extension {
    WhenMissing,  // "." and the map code are appended when the name has no full stop
    Always,       // they are appended in every case
};

// The file that the box's text names on map `code`, by the rules above; nullopt when that file
// name is refused: empty before its full stop, more than one full stop, a base name of more
// than 8 characters, an extension other than the map code, a path separator, ".." or a control
// character.
std::optional<std::string> OverlayFileName(std::string_view box_text, std::string_view code,
                                           Extension extension);

}  // namespace mapdata::overlay
