#pragma once
// The pictures of the map shown, made from its files while it is shown: a painted map's picture
// at the zoom factor and the thumbnail of the whole map for the mini view. The shell's map
// session load makes them (and a map switch or the main window's end drops them); the map
// window and the mini view draw them. They are kept beside the map session (mapdata/session.h),
// which holds only what the files say, so that the formats need no drawing.

#include <array>
#include <memory>
#include <optional>

#include "platform/base/file.h"
#include "platform/surface.h"

namespace mapdata {

class Dib;  // mapdata/dib.h

// A painted map's picture file as it was read, and the pictures made of it for the zoom
// factors shown since (index zoom - 1): a zoom change shows the picture it made before while
// the file keeps its identity, instead of reading and converting the file again.
struct PaintedPictures {
    platform::FileIdentity identity;  // the file when it was read
    std::shared_ptr<const Dib> file;
    std::array<std::shared_ptr<const platform::Surface>, 5> at_zoom;
};

struct MapPictures {
    // A painted map's picture at the zoom factor, one of painted.at_zoom.
    std::shared_ptr<const platform::Surface> map_bitmap;
    PaintedPictures painted;
    std::optional<platform::Surface> thumbnail;  // the whole map for the mini view
};

// The pictures of the map shown; one for the program.
MapPictures& Pictures();

}  // namespace mapdata
