/*
 * Hands out one shared, mutable set of links, built on the first call.
 */
#include "mapdata/draw.h"
#include "mapdata/recordops.h"

namespace mapdata {

DrawingLinks& Links() {
    static DrawingLinks links{
        [](int database, std::uint32_t offset) { return ReadRecord(database, offset); },
        [] {},
    };
    return links;
}

}  // namespace mapdata
