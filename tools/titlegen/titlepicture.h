#pragma once
// The title picture shown while Terravex starts: the program's name in a cartouche over a small
// imagined map with a river, a lake, roads, towns and a compass rose, and a line beneath the
// name (the motto for the sample maps' folder, a map's name in a folder tvx makes). The text
// is drawn by the window layer's text engine, which must have been started.

#include <string_view>

#include "platform/surface.h"

namespace tvx::titlegen {

// The size the title window draws the picture at.
inline constexpr int kTitleWidth = 470;
inline constexpr int kTitleHeight = 370;

inline constexpr std::string_view kTitleMotto = "roads \xC2\xB7 places \xC2\xB7 distances";

platform::Surface PaintTitlePicture(std::string_view subtitle);

}  // namespace tvx::titlegen
