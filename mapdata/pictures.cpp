/*
 * Keeps one shared set of map pictures, made on first call.
 */
#include "mapdata/pictures.h"

namespace mapdata {

MapPictures& Pictures() {
    static MapPictures pictures;
    return pictures;
}

}  // namespace mapdata
