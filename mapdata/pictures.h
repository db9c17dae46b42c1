#pragma once
// The pictures of the map shown, made from its files while it is shown: a painted map's picture
// at the zoom factor and the thumbnail of the whole map for the mini view. The shell's map
// session load makes them (and a map switch or the main window's end drops them); the map
// window and the mini view draw them. They are kept beside the map session (mapdata/session.h),
// which holds only what the files say, so that the formats need no drawing.

#include <optional>

#include "platform/surface.h"

namespace mapdata {

struct MapPictures {
    std::optional<platform::Surface> map_bitmap;  // a painted map's picture at the zoom factor
    std::optional<platform::Surface> thumbnail;   // the whole map for the mini view
};

// The pictures of the map shown; one for the program.
MapPictures& Pictures();

}  // namespace mapdata
